/*
 * Toggles a container's screen and links it to the data. Start caches the canvas hub and the
 * storage on this object; opening creates the screen under the canvas, tells the hub which storage
 * is open, then gives the player's inventory and this storage to the screen's two grids.
 */
#include "ui/storage/StorageClickManager.h"

#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/Lifetime.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/storage/StorageManagerSetup.h"

void StorageClickManager::Start()
{
    canvasUIManager = CanvasUIManager::Instance.Get();
    UiPrefabParent = canvasUIManager.Get() != nullptr ? canvasUIManager->SceneCanvas.Get() : nullptr;
    _storage = GetComponent<StorageDatabaseBase>();
}

void StorageClickManager::InstantiateScreenPrefab()
{
    if (Engine::GameObject* open = _instantiatedObject.Get()) {
        Engine::Destroy(open);
        // Destruction waits for the frame's end; resetting the reference makes IsScreenOpen false
        // at once.
        _instantiatedObject.Reset();
        return;
    }
    // Interaction may come before this object's first frame.
    if (canvasUIManager.Get() == nullptr) Start();
    const Engine::GameObject* prefab = StorageScreenPrefab.Get();
    if (prefab == nullptr) return;
    Engine::GameObject* screen = Engine::Instantiate(prefab, UiPrefabParent.Get(), false);
    screen->transform()->SetLocalScale({1, 1, 1});
    screen->transform()->SetLocalPosition({0, 0, 0});
    _instantiatedObject = screen;
    // Set before the grids are initialized, so code they run can already find the open storage in
    // the hub.
    if (CanvasUIManager* hub = canvasUIManager.Get()) hub->currentStorageItemDatabase = _storage.Get();
    if (StorageManagerSetup* setup = screen->GetComponent<StorageManagerSetup>()) {
        setup->InitializeManager(CanvasItemSlotType::Inventory, PlayerItemsDatabase::Instance.Get());
        setup->InitializeManager(CanvasItemSlotType::Storage, _storage.Get());
    }
}
