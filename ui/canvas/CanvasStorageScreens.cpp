/*
 * Closes the open container screen and ties a new inventory screen to the player's items, doing
 * nothing when the manager or setup component is absent.
 */
#include "ui/canvas/CanvasStorageScreens.h"

#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "ui/storage/StorageManager.h"
#include "ui/storage/StorageManagerSetup.h"

namespace CanvasStorageScreens {

void CloseContainerScreen()
{
    StorageManager* container = StorageManager::Instance.Get();
    if (container == nullptr) return;
    Engine::GameObject* parent = container->gameObject()->Parent();
    // The canvas is recognised by its name; destroying it would take the other screens under it
    // along.
    Engine::Destroy(parent != nullptr && parent->name != "Canvas" ? parent : container->gameObject());
}

void BindInventoryScreen(Engine::GameObject* screen)
{
    if (screen == nullptr) return;
    if (StorageManagerSetup* setup = screen->GetComponent<StorageManagerSetup>())
        setup->InitializeManager(CanvasItemSlotType::Inventory, PlayerItemsDatabase::Instance.Get());
}

} // namespace CanvasStorageScreens
