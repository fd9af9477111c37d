/*
 * Connects the inventory screen's buttons to the grid, the UI hub and the clothing panel, once, on
 * Awake. The handlers look their target up again at each click, so a click does nothing when the
 * target is gone.
 */
#include "ui/inventory/InventoryScreenButtons.h"

#include "ui/canvas/CanvasUIManager.h"
#include "ui/inventory/UIClothingManager.h"
#include "ui/storage/InventoryManager.h"

void InventoryScreenButtons::Awake()
{
    const Engine::Ref<InventoryManager> target = grid;
    // A button that is not set is skipped. The member function pointer lets one lambda serve all
    // five grid actions, and target is a copied reference, so the listener does not read this
    // object's grid field later.
    auto bind = [this, target](const Engine::Ref<Engine::Button>& button, void (InventoryManager::*handler)()) {
        if (Engine::Button* b = button.Get())
            b->onClick.AddListener([target, handler] {
                if (InventoryManager* g = target.Get()) (g->*handler)();
            }, this);
    };
    bind(equip, &InventoryManager::EquipItem);
    bind(place, &InventoryManager::PlaceItem);
    bind(scrap, &InventoryManager::ScrapItem);
    bind(drop, &InventoryManager::DropItem);
    bind(playerInfo, &InventoryManager::OpenPlayerStats);
    if (Engine::Button* b = close.Get())
        b->onClick.AddListener([] {
            // Through the hub, so the screen also leaves the open-screen stack.
            if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->OpenInventory();
        }, this);
    const Engine::Ref<UIClothingManager> panel = clothing;
    if (Engine::Button* b = unequip.Get())
        b->onClick.AddListener([panel] {
            if (UIClothingManager* p = panel.Get()) p->UnequipItem();
        }, this);
}
