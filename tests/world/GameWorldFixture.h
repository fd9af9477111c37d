/*
 * Builds a small world in code, with no scene file. SetUp registers the item content before
 * creating the catalogue, then adds the loot manager, the tooltips and a player whose parts are
 * wired but not started. A test adds its own player parts next and calls StartPlayer, which also
 * creates the inventory. Put, Owned and FillBag work on that inventory, so they need StartPlayer
 * first; Copy needs only the catalogue.
 */
#pragma once

#include "../core/items/ItemTestSupport.h"
#include "combat/equipment/PlayerEquipment.h"
#include "content/ItemContent.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/storage/StorageDatabaseBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerSetup.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/spawn/LootDropManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace WorldTests {

// A headless world with the game's item catalogue, tooltips, a loot manager and a player with
// an inventory, holding the bare hands.
class GameWorldFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Content::RegisterItemContent();
        catalogue = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>();
        loot = Engine::GameObject::Create("Loot")->AddComponent<LootDropManager>();
        tooltips = Engine::GameObject::Create("Canvas")->AddComponent<ToolTipManager>();
        playerObject = Engine::GameObject::Create("Player");
        player = playerObject->AddComponent<PlayerSetup>();
        equipment = playerObject->AddComponent<PlayerEquipment>();
        // Assigned here because StartPlayer's UnequipItem call comes later and leaves the player
        // with the bare hands.
        equipment->PunchItem = ItemTests::MakeBat(-2);
        player->CharacterEquipment = equipment;
        player->CharacterTransform = playerObject->transform();
    }

    // After the test's own player parts are on.
    void StartPlayer()
    {
        player->Initialize();
        equipment->UnequipItem();
        inventory = playerObject->AddComponent<PlayerItemsDatabase>();
    }

    std::shared_ptr<IItem> Copy(const std::string& name, int amount) const
    {
        // An unknown name records a non-fatal failure and gives null. The amount is set as given,
        // without a check against maxStack.
        auto item = catalogue->GetItem(name);
        EXPECT_TRUE(item) << name;
        if (item) item->currentAmount = amount;
        return item;
    }
    // Puts a stack straight into a slot.
    void Put(int slot, const std::string& name, int amount) { inventory->AddItem(Copy(name, amount), slot); }
    int Owned(const std::string& name) { return inventory->GetCurrentAmount(name); }
    // Fills every slot with full stacks of `name`.
    void FillBag(const std::string& name)
    {
        // `name` must be in the catalogue, as maxStack is read straight from the lookup. With 20
        // slots and a maxStack of 5, Owned would then count 100.
        const int slots = static_cast<int>(inventory->CurrentItems().size());
        for (int i = 0; i < slots; ++i) Put(i, name, catalogue->GetItem(name)->maxStack);
    }

    TestSupport::GameMessageCapture reports;
    ItemDatabase* catalogue = nullptr;
    LootDropManager* loot = nullptr;
    ToolTipManager* tooltips = nullptr;
    Engine::GameObject* playerObject = nullptr;
    PlayerSetup* player = nullptr;
    PlayerEquipment* equipment = nullptr;
    // Null until StartPlayer.
    PlayerItemsDatabase* inventory = nullptr;
};

} // namespace WorldTests
