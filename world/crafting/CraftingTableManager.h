/*
 * Fills in the choices that CraftingScreen leaves open, for the crafting table.
 */
#pragma once

#include "world/crafting/CraftingScreen.h"

// The crafting-table screen: the crafting table's recipes.
class CraftingTableManager : public CraftingScreen {
    QV_COMPONENT(CraftingTableManager)

public:
    static Engine::Ref<CraftingTableManager> Instance;

    void Awake() override;
    void Start() override;

protected:
    const std::vector<ItemCraft>* Recipes() const override;
    // CraftNow reads this to choose its order; here a failed add ends the craft before materials
    // are taken.
    bool AddsResultFirst() const override { return true; }
    const char* ScreenName() const override { return "Crafting table"; }
};
