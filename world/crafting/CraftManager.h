#pragma once

#include "world/crafting/CraftingScreen.h"

// The crafting panel of the inventory screen: the item catalogue's recipes.
class CraftManager : public CraftingScreen {
    QV_COMPONENT(CraftManager)

public:
    static Engine::Ref<CraftManager> Instance;

    void Awake() override;
    // The panel recolours its slots every time it is shown.
    void OnEnable() override;
    // A magazine recipe is listed only while the player owns such a magazine.
    bool DisplayItemCrafting(const ItemCraft& _itemCraft) const;

protected:
    const std::vector<ItemCraft>* Recipes() const override;
    bool Listed(const ItemCraft& recipe) const override { return DisplayItemCrafting(recipe); }
    bool AddsResultFirst() const override { return false; }
    bool ShowsIcon() const override { return true; }
    const char* ScreenName() const override { return "Crafting"; }
};
