/*
 * Gives a freshly spawned player the starting items of an occupation and compares the whole
 * inventory with the expected amounts. Each case makes its own player from the template, hands the
 * occupation to the manager, counts what arrived by item name and destroys the player again.
 * PlayerItemsDatabase::Instance links the two sides, so it has to belong to the current player
 * before the items are given. Comparing complete maps means an extra item fails just as a missing
 * one does.
 */
#include "game/startup/StartupTestSupport.h"

#include "combat/health/PlayerHealth.h"
#include "content/DatabaseContent.h"
#include "content/PlayerContent.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "game/startup/GameplayManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace Engine;

class OccupationItemsTest : public StartupTests::StartupFixture {
protected:
    GameplayManager* Manager() { return GameObject::Create("GameManager")->AddComponent<GameplayManager>(); }
};

using ItemCounts = std::map<std::string, int>;

ItemCounts InventoryCounts()
{
    // Several slots may hold the same item, so amounts are summed by name; empty slots are
    // skipped. Without an inventory the result is an empty map.
    ItemCounts counts;
    if (PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get())
        for (const auto& item : inventory->CurrentItems())
            if (item && item->itemType != IItem::ItemType::None) counts[item->itemName] += item->currentAmount;
    return counts;
}

// Takes the map by value and adds to it, so an occupation that already holds a common item would
// get both amounts. The common part is eight single items and two walls, 10 in all.
ItemCounts WithCommonItems(ItemCounts counts)
{
    for (const char* name : {"FlashLight", "Map", "Floor_Wood", "WallDoor_Wood", "Door_Wood", "Window_Wood",
                             "WallWindow_Wood", "Roof_Wood"})
        counts[name] += 1;
    counts["Wall_Wood"] += 2;
    return counts;
}

// The game's own catalogue and the player template's 20-slot inventory.
TEST_F(OccupationItemsTest, OccupationItems_MatchTheNameIgnoringCaseAndEveryoneGetsTheCommonSet)
{
    Content::AddGameDatabases(GameObject::Create("Databases"));
    GameplayManager* game = Manager();
    // Baker, "Farmer " with a trailing space and the empty name match nothing and get the common
    // set alone; case is ignored but spaces are not.
    const struct {
        const char* occupation;
        ItemCounts expected;
    } cases[] = {
        {"Farmer", WithCommonItems({{"Axe", 1}, {"BottledWater", 1}, {"Corn", 1}, {"CraftingTable", 1}, {"Wood", 5}})},
        {"fARMER", WithCommonItems({{"Axe", 1}, {"BottledWater", 1}, {"Corn", 1}, {"CraftingTable", 1}, {"Wood", 5}})},
        {"police", WithCommonItems({{"Pistol_10mm", 1}, {"Ammunition_Light", 2}, {"Baton", 1}, {"Grenade", 3}})},
        {"MECHANIC",
         WithCommonItems({{"Hammer", 1}, {"CraftingTable", 1}, {"BlowTorch", 1}, {"FuelCanister", 2}})},
        {"Nurse", WithCommonItems(
                      {{"KitchenKnife", 1}, {"Bandage", 5}, {"MedKit", 5}, {"Apple", 3}, {"BottledWater", 3}})},
        {"Military", WithCommonItems({{"MP5", 1},
                                      {"Ammunition_Light", 2},
                                      {"KitchenKnife", 1},
                                      {"Grenade", 2},
                                      {"BottledWater", 3}})},
        {"Baker", WithCommonItems({})},
        {"Farmer ", WithCommonItems({})},
        {"", WithCommonItems({})},
    };
    const GameObject* prefab = Resources::Load<GameObject>(Content::PlayerTemplatePath);
    ASSERT_NE(prefab, nullptr);
    for (const auto& c : cases) {
        GameObject* player = Instantiate(prefab);
        ASSERT_EQ(PlayerItemsDatabase::Instance.Get(), player->GetComponentInChildren<PlayerItemsDatabase>());
        game->CharacterOccupationLoaded = c.occupation;
        game->GetCharacterOccupationItems();
        EXPECT_EQ(InventoryCounts(), c.expected) << "occupation \"" << c.occupation << "\"";
        // A new character must not start slowed down by its own kit.
        const PlayerHealth* health = player->GetComponentInChildren<PlayerHealth>();
        ASSERT_NE(health, nullptr);
        EXPECT_LE(PlayerItemsDatabase::Instance->GetTotalContentWeight(), health->MaxCarryWeight)
            << "occupation \"" << c.occupation << "\" starts over-encumbered";
        // The player goes and a frame passes before the next one is made, so that the next
        // inventory can become the instance.
        Destroy(player);
        Step();
    }
}

} // namespace
