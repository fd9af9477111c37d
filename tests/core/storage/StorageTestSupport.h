/*
 * Builds the small headless world in which the storage tests run, and gives them helpers to fill a
 * storage and check it. SetUp creates the catalogue, tooltip and player objects in turn and keeps
 * plain pointers to their components for the tests. A test then makes a storage with MakeStorage,
 * fills it through Put, and can call ExpectInvariants after each change. World items are traced by
 * name: SetUp derives each prefab's name from its item, and Dropped searches for that name with
 * the clone suffix.
 */
#pragma once

#include "../items/ItemTestSupport.h"

#include "combat/equipment/PlayerEquipment.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/StorageDatabaseBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerSetup.h"
#include "support/EngineFixture.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/spawn/ItemsDescription.h"
#include "world/spawn/LootDropManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace StorageTests {

using namespace ItemTests;
using FullType = Global::Types::ItemStorageType::StorageFullType;

// Catalogue ids of the fixture's catalogue.
enum Id : int { Wood = 0, AmmoBox = 1, Pistol = 2, Chips = 3, Backpack = 4, Jacket = 5, Anvil = 6, Dust = 7 };

// A headless world with a catalogue, a tooltip service and a player holding the bare hands.
// The loot manager is added by the tests that need it.
class StorageFixture : public TestSupport::EngineFixture {
protected:
    // The base SetUp must run first, since everything after it creates game objects. Entries are
    // listed in Id order, so each one's position equals its id.
    void SetUp() override
    {
        EngineFixture::SetUp();
        auto* databases = Engine::GameObject::Create("Databases");
        catalogue = databases->AddComponent<ItemDatabase>(std::filesystem::path{});
        catalogue->items = {
            MaterialItem::CreateInstance(Wood, "Wood", "Wood", "", 3, 0.5f, 1, 10, true, false, IT::Material, AT::None),
            FillerItem::CreateInstance(AmmoBox, "Ammunition_Light", "Light Ammo", "", 3, 0.4f, 1, 1, false, false,
                                       IT::Filler, AT::None, 20, 30, false),
            MakePistol(Pistol),
            MakeFood(Chips),
            ClothingItem::CreateInstance(Backpack, "Backpack", "Backpack", "", 3, 1.0f, 1, 1, false, true,
                                         IT::Clothing, AT::None, ClothingItem::ClothingSet::None, {},
                                         ClothingItem::GarmentType::Backpack, ClothingItem::PartsToCover::None, 6,
                                         0, 0, 0),
            MakeJacket(Jacket),
            MaterialItem::CreateInstance(Anvil, "Anvil", "Anvil", "", 3, 50.0f, 1, 1, false, false, IT::Material,
                                         AT::None),
            // Fits nowhere.
            MaterialItem::CreateInstance(Dust, "Dust", "Dust", "", 3, 0.1f, 1, 0, true, false, IT::Material, AT::None),
        };
        // The template takes the item's own name, which is what lets Dropped("Wood") search for
        // "Wood(Clone)".
        for (const auto& item : catalogue->items) {
            item->name = item->itemName;
            item->itemPrefab = WorldTemplate(item->itemName);
        }

        tooltips = Engine::GameObject::Create("Canvas")->AddComponent<ToolTipManager>();

        auto* playerObject = Engine::GameObject::Create("Player");
        player = playerObject->AddComponent<PlayerSetup>();
        equipment = playerObject->AddComponent<PlayerEquipment>();
        // The bare-hands record and the player's links to equipment and transform are assigned
        // before Initialize and UnequipItem, so both calls find them in place.
        equipment->PunchItem = MakeBat(-2);
        player->CharacterEquipment = equipment;
        player->CharacterTransform = playerObject->transform();
        player->Initialize();
        equipment->UnequipItem();
    }

    // A world item as the editor makes them: a root whose first child names the record.
    static Engine::GameObject* WorldTemplate(const std::string& name)
    {
        auto* root = Engine::GameObject::CreateTemplate(name);
        auto* child = Engine::GameObject::CreateTemplate(name + "_Desc");
        child->AddComponent<ItemsDescription>();
        // Dropped reads the record from child 0, so the description child has to stay the first
        // one under the root.
        child->transform()->SetParent(root->transform(), false);
        return root;
    }

    LootDropManager* AddLootManager()
    {
        return Engine::GameObject::Create("Loot")->AddComponent<LootDropManager>();
    }

    // The record carried by the one world item made from the template of `name`.
    static ItemsDescription* Dropped(const std::string& name)
    {
        // Gives null both when no copy exists in the world and when the copy has no child, so a
        // test can also use it to assert that nothing was dropped.
        auto* root = Engine::GameObject::Find(name + "(Clone)");
        if (root == nullptr || root->transform()->childCount() == 0) return nullptr;
        return root->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>();
    }

    std::shared_ptr<IItem> Copy(int id, int amount) const
    {
        auto item = catalogue->GetItem(id);
        item->currentAmount = amount;
        return item;
    }

    // Puts a copy of `id` with `amount` units straight into the slot.
    void Put(StorageDatabaseBase& storage, int slot, int id, int amount) const
    {
        storage.AddItem(Copy(id, amount), slot);
    }

    // T must be a component offering StorageSpace and InitializeItemPlaceholders. The space is
    // assigned before the placeholders are set up, so that the call works with the requested size.
    template <class T = StorageDatabaseBase>
    T* MakeStorage(const std::string& name = "Crate", int space = 10)
    {
        auto* storage = Engine::GameObject::Create(name)->AddComponent<T>();
        storage->StorageSpace = space;
        storage->InitializeItemPlaceholders();
        return storage;
    }

    // Every slot holds a record numbered with its slot, each record in one slot only.
    static void ExpectInvariants(StorageDatabaseBase& storage)
    {
        const ItemList& slots = storage.CurrentItems();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // A null slot ends this helper before the dereference below, but the calling test
            // carries on. Starting j at i + 1 compares each pair once: 10 slots take 45
            // comparisons.
            ASSERT_TRUE(slots[i]) << "slot " << i;
            EXPECT_EQ(slots[i]->indexOnInventory, static_cast<int>(i)) << "slot " << i;
            for (std::size_t j = i + 1; j < slots.size(); ++j) EXPECT_NE(slots[i], slots[j]) << i << " and " << j;
        }
    }

    bool Reported(Level level, std::string_view title, std::string_view content = {}) const
    {
        // The qualification is needed: inside the class, the plain name finds this member and
        // hides the namespace function.
        return ItemTests::Reported(reports, level, title, content);
    }

    // As a member it is constructed before SetUp runs, so it already exists while the world is
    // being built.
    TestSupport::GameMessageCapture reports;
    ItemDatabase* catalogue = nullptr;
    ToolTipManager* tooltips = nullptr;
    PlayerSetup* player = nullptr;
    PlayerEquipment* equipment = nullptr;
};

} // namespace StorageTests
