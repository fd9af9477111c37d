#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The crafting screen. So far its presence, which the inventory closes.
class CraftingTableManager : public Engine::MonoBehaviour {
    QV_COMPONENT(CraftingTableManager)

public:
    static Engine::Ref<CraftingTableManager> Instance;

    void Awake() override;
};
