/*
 * Builds a player inventory and a crate with their screens, then plays pointer events on the icons
 * as a user would. Build must run first: it makes both grids and leaves one icon pressed and in
 * mid-drag, which Drag then moves. Drop is independent of that icon and carries an item back and
 * forth between the grids. The dragged icon and the direction of the next drop are kept between
 * calls.
 */
#include "InventoryBenchScene.h"

#include "content/CatalogContent.h"
#include "content/DatabaseContent.h"
#include "content/InventoryContent.h"
#include "content/ItemContent.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/storage/StorageItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/player/PlayerSetup.h"
#include "ui/items/InventoryItemDesc.h"
#include "ui/items/ItemSlotBase.h"
#include "ui/storage/InventoryManager.h"
#include "ui/storage/StorageClickManager.h"
#include "ui/storage/StorageManager.h"

#include <cmath>

namespace InventoryBench {

namespace {

using namespace Engine;

// Held as a Ref and looked up at each use, so Drag does nothing once the icon is gone.
Ref<InventoryItemDesc> s_Dragged;
bool s_ToCrate = true;

// Finds the first active child of the slot that carries an icon. Inactive children are passed
// over, and a missing or empty slot gives null.
InventoryItemDesc* IconIn(StorageManagerBase* grid, int slot)
{
    Transform* t = grid->Slot(slot);
    for (std::size_t i = 0; t != nullptr && i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->activeSelf())
            if (auto* icon = t->GetChild(i)->gameObject()->GetComponent<InventoryItemDesc>()) return icon;
    return nullptr;
}

} // namespace

void Build()
{
    Content::RegisterItemContent();
    Content::RegisterCatalogContent();
    Content::AddGameDatabases(GameObject::Create("Databases"));
    GameObject* body = GameObject::Create("Player");
    auto* inventory = body->AddComponent<PlayerItemsDatabase>();
    inventory->StorageSpace = 40;
    inventory->UpdateInventorySpace({}, false);
    body->AddComponent<PlayerSetup>()->Initialize();
    GameObject* crateObject = GameObject::Create("Crate");
    auto* crate = crateObject->AddComponent<StorageItemDatabase>();
    crate->StorageSpace = 40;
    crate->InitializeItemPlaceholders();
    const ItemDatabase* catalogue = ItemDatabase::Instance.Get();
    for (int i = 0; i < 40; ++i) {
        // The player's items are counted back from the catalogue's end and the crate's forward
        // from its start, at most 20 and 14 of them; a number that yields no item is skipped.
        auto a = catalogue->GetItem(static_cast<int>(catalogue->items.size() - 1) - i);
        auto b = catalogue->GetItem(i);
        if (a && i % 2 == 0) inventory->AddItem(a, i);
        if (b && i % 3 == 0) crate->AddItem(b, i);
    }
    Content::AddStorageScreen(crateObject);
    Runtime::Step(1.0f / 60.0f);
    crateObject->GetComponent<StorageClickManager>()->InstantiateScreenPrefab();
    // A frame between opening the screen and looking for icons lets the new objects start.
    Runtime::Step(1.0f / 60.0f);
    InventoryItemDesc* icon = IconIn(InventoryManager::Instance.Get(), 0);
    PointerEventData e;
    icon->OnPointerDown(e);
    icon->OnBeginDrag(e);
    s_Dragged = icon;
}

void Drag(float t)
{
    if (InventoryItemDesc* icon = s_Dragged.Get()) {
        PointerEventData e;
        // An ellipse around the middle of a 1280x720 screen: t = 0 gives (640, 460).
        e.position = {640.0f + 200.0f * std::sin(t), 360.0f + 100.0f * std::cos(t)};
        icon->OnDrag(e);
    }
}

void Drop()
{
    InventoryManager* grid = InventoryManager::Instance.Get();
    StorageManager* box = StorageManager::Instance.Get();
    StorageManagerBase* from = s_ToCrate ? static_cast<StorageManagerBase*>(grid) : box;
    StorageManagerBase* to = s_ToCrate ? static_cast<StorageManagerBase*>(box) : grid;
    InventoryItemDesc* icon = IconIn(from, 1);
    // Nothing to carry from this side: turn round, so that the next call tries the other grid.
    if (icon == nullptr) {
        s_ToCrate = !s_ToCrate;
        return;
    }
    PointerEventData e;
    icon->OnPointerDown(e);
    // The order counts: press, enter, release. Entering the slot is the only call that names the
    // destination.
    to->Slot(1)->gameObject()->GetComponent<ItemSlotBase>()->OnPointerEnter(e);
    icon->OnPointerUp(e);
    s_ToCrate = !s_ToCrate;
}

} // namespace InventoryBench
