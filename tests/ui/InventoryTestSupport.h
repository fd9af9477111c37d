/*
 * Builds the scene the inventory tests share and gives them helpers to fill storage, send pointer
 * events straight to icons and slots, and count items wherever they have gone. Setup runs in order
 * of dependence: databases before the catalogue is read, canvas before its hub, player parts
 * before the player is initialised, and one frame before the hotkey bar is fetched. The raw
 * pointers refer to objects in the engine's scene, so they are good only from setup to teardown.
 * Comparing the item count before and after an action shows whether anything was lost or doubled.
 */
#pragma once

#include "HudTestSupport.h"

#include "combat/equipment/PlayerEquipment.h"
#include "content/CatalogContent.h"
#include "content/DatabaseContent.h"
#include "content/InventoryContent.h"
#include "content/ItemContent.h"
#include "core/data/ItemClothingDatabase.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/storage/StorageItemDatabase.h"
#include "engine/core/GameObject.h"
#include "game/clothing/PlayerClothing.h"
#include "game/player/PlayerSetup.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"
#include "ui/items/InventoryItemDesc.h"
#include "ui/items/ItemSlotBase.h"
#include "ui/storage/InventoryManager.h"
#include "ui/storage/StorageClickManager.h"
#include "ui/storage/StorageManager.h"
#include "world/spawn/ItemsDescription.h"
#include "world/spawn/LootDropManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace InventoryTests {

using Kind = CanvasItemSlotType;
// Units per item name.
using Units = std::map<std::string, int>;

// The game canvas with its hotkey bar, the game's catalogue and clothing, a world to drop into,
// a player with a 10-slot inventory and a crate of 24 slots.
class InventoryFixture : public HudTests::HudFixture {
public:
    void SetUp() override
    {
        HudFixture::SetUp();
        Content::RegisterItemContent();
        Content::RegisterCatalogContent();
        Content::AddGameDatabases(Engine::GameObject::Create("Databases"));
        // The instance exists only once the databases object has been made.
        catalogue = ItemDatabase::Instance.Get();
        Engine::GameObject::Create("Loot")->AddComponent<LootDropManager>();
        canvas = Make(Content::HudPaths::GameCanvas);
        hub = CanvasUIManager::Instance.Get();

        Engine::GameObject* body = Engine::GameObject::Create("Player");
        inventory = body->AddComponent<PlayerItemsDatabase>();
        inventory->WeightCap = 30.0f;
        player = body->AddComponent<PlayerSetup>();
        equipment = body->AddComponent<PlayerEquipment>();
        clothing = body->AddComponent<PlayerClothing>();
        // The player gets its equipment, clothing and transform before Initialize, so that they
        // are there when it runs.
        player->CharacterEquipment = equipment;
        player->CharacterClothing = clothing;
        player->CharacterTransform = body->transform();
        player->Initialize();

        crateObject = Engine::GameObject::Create("Crate");
        crate = crateObject->AddComponent<StorageItemDatabase>();
        crate->StorageSpace = 24;
        // Places are made from StorageSpace, so the space has to be set first.
        crate->InitializeItemPlaceholders();
        Content::AddStorageScreen(crateObject);
        Frames(1);   // hotkey slots register, the crate finds the hub
        bar = InventoryHotKeysManager::Instance.Get();
    }

    void TearDown() override { HudFixture::TearDown(); }

    // An unknown name fails the test with that name but does not stop it; the caller then gets
    // null.
    std::shared_ptr<IItem> Item(const std::string& name, int amount = 1) const
    {
        std::shared_ptr<IItem> item = catalogue->GetItem(name);
        EXPECT_TRUE(item) << name;
        if (item) item->currentAmount = amount;
        return item;
    }
    // Returns the same pointer that was given to the storage, so a test can later ask whether this
    // very stack is in a slot.
    std::shared_ptr<IItem> Put(StorageDatabaseBase& storage, int slot, const std::string& name, int amount = 1)
    {
        auto item = Item(name, amount);
        storage.AddItem(item, slot);
        return item;
    }
    // The index is not checked and must be below the storage's size. An empty place holds an item
    // whose IsNull is true, so emptiness is tested with that and not with a null pointer.
    static const std::shared_ptr<IItem>& At(StorageDatabaseBase& storage, int slot)
    {
        return storage.CurrentItems()[static_cast<std::size_t>(slot)];
    }

    void OpenInventory() { hub->OpenInventory(); }
    void OpenCrate() { crateObject->GetComponent<StorageClickManager>()->InstantiateScreenPrefab(); }

    static Engine::Transform* SlotOf(StorageManagerBase* grid, int index) { return grid->Slot(index); }
    // Looks at direct children only and returns the first active icon. Inactive ones are passed
    // over, so a switched-off icon does not make a slot look filled. A null slot gives null.
    static InventoryItemDesc* IconIn(Engine::Transform* slot)
    {
        for (std::size_t i = 0; slot != nullptr && i < slot->childCount(); ++i) {
            Engine::GameObject* child = slot->GetChild(i)->gameObject();
            if (!child->activeSelf()) continue;
            if (auto* icon = child->GetComponent<InventoryItemDesc>()) return icon;
        }
        return nullptr;
    }
    static InventoryItemDesc* Icon(StorageManagerBase* grid, int index) { return IconIn(SlotOf(grid, index)); }
    static ItemSlotBase* SlotBase(Engine::Transform* t) { return t ? t->gameObject()->GetComponent<ItemSlotBase>() : nullptr; }

    // Press, enter and release share the default id of -1, so together they read as one pointer;
    // pass another id to play a second one.
    Engine::PointerEventData Pointer(int id = -1)
    {
        Engine::PointerEventData e;
        e.pointerId = id;
        return e;
    }
    // Each helper builds a fresh event, so nothing but the pointer id links a press to its
    // release. What is being dragged has to be remembered by the screen's own code.
    void Press(InventoryItemDesc* icon, int pointer = -1)
    {
        auto e = Pointer(pointer);
        icon->OnPointerDown(e);
    }
    void Enter(ItemSlotBase* slot, int pointer = -1)
    {
        auto e = Pointer(pointer);
        slot->OnPointerEnter(e);
    }
    void Enter(InventoryItemDesc* icon, int pointer = -1)
    {
        auto e = Pointer(pointer);
        icon->OnPointerEnter(e);
    }
    void Release(InventoryItemDesc* icon, int pointer = -1)
    {
        auto e = Pointer(pointer);
        icon->OnPointerUp(e);
    }

    // Units of every item across inventory, crate, worn garments and the world.
    Units Count()
    {
        Units units;
        // The casts give both storages one common type, which the list in the loop needs. Empty
        // places are left out so that they add no entry to the map.
        for (StorageDatabaseBase* storage : {static_cast<StorageDatabaseBase*>(inventory), static_cast<StorageDatabaseBase*>(crate)})
            for (const auto& item : storage->CurrentItems())
                if (item && !item->IsNull()) units[item->itemName] += item->currentAmount;
        const CharacterInfo& info = player->GetCharacterInfo();
        // A worn garment is known by its catalogue id and counts as one unit; a negative id means
        // nothing is worn there.
        for (int id : {info.Clothing_Bag, info.Clothing_Head, info.Clothing_Shirt, info.Clothing_Pants,
                       info.Clothing_Eyes, info.Clothing_LowerFace})
            if (auto worn = id >= 0 ? catalogue->GetItem(id) : nullptr) units[worn->itemName] += 1;
        for (const auto& [name, n] : WorldUnits()) units[name] += n;
        return units;
    }
    // Items lying in the world, found by their templates' clone names.
    Units WorldUnits()
    {
        Units units;
        for (const auto& item : catalogue->items) {
            const Engine::GameObject* prefab = item && item->itemPrefab ? item->itemPrefab.Get() : nullptr;
            if (prefab == nullptr) continue;
            // Instances carry their template's name with this suffix, so a template named Nails is
            // searched for as "Nails(Clone)".
            const std::string clone = prefab->name + "(Clone)";
            std::vector<Engine::GameObject*> seen;
            while (Engine::GameObject* found = Engine::GameObject::Find(clone)) {
                // Find returns one object per name, so each one found is renamed to take it out of
                // the next search. Without this the loop would find the same object for ever.
                found->name += "#";
                seen.push_back(found);
                // The description is read from the first child. An object without children adds
                // nothing, but it is already in the list and gets its name back.
                if (found->transform()->childCount() == 0) continue;
                auto* desc = found->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>();
                if (desc != nullptr && desc->ItemDescription) units[desc->ItemDescription->itemName] += desc->ItemDescription->currentAmount;
            }
            // Names are restored only when the search is over; done earlier, the object would be
            // found again. The next count relies on them.
            for (Engine::GameObject* go : seen) go->name = clone;
        }
        return units;
    }

    ItemDatabase* catalogue = nullptr;
    Engine::GameObject* canvas = nullptr;
    CanvasUIManager* hub = nullptr;
    PlayerItemsDatabase* inventory = nullptr;
    PlayerSetup* player = nullptr;
    PlayerEquipment* equipment = nullptr;
    PlayerClothing* clothing = nullptr;
    Engine::GameObject* crateObject = nullptr;
    StorageItemDatabase* crate = nullptr;
    InventoryHotKeysManager* bar = nullptr;
};

} // namespace InventoryTests
