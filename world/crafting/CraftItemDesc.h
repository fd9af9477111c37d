#pragma once

#include "core/data/ItemCraft.h"
#include "engine/core/Behaviour.h"

// One recipe slot of a crafting screen.
class CraftItemDesc : public Engine::MonoBehaviour {
    QV_COMPONENT(CraftItemDesc)

public:
    ItemCraft CraftDescription;

    // Binds the slot's own button (clicks are not copied with a template).
    void Awake() override;

    // The slot's button: the inventory panel takes the selection first, else the table screen.
    void CraftThisItem();
};
