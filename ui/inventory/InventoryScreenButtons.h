#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

class InventoryManager;
class UIClothingManager;

// Binds the buttons of an inventory screen to their handlers when the screen is made (a copied
// template keeps no click listeners).
class InventoryScreenButtons : public Engine::MonoBehaviour {
    QV_COMPONENT(InventoryScreenButtons)

public:
    Engine::Ref<InventoryManager> grid;
    Engine::Ref<UIClothingManager> clothing;
    Engine::Ref<Engine::Button> equip, place, scrap, drop, playerInfo, close, unequip;

    void Awake() override;
};
