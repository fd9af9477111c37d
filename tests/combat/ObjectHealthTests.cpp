/*
 * Checks how building parts, trees and creatures take damage, break and leave things behind. Tests
 * that need a world build their objects, let a short Step pass so that components can start,
 * strike through ReceiveDamage and then read health, counters or the number of objects by name.
 * Instantiated prefabs are counted under their name plus (Clone). ReceiveDamage answers whether
 * the target is dead after the hit, so a blow on something already broken still gives true.
 */
#include "combat/HealthTestWorld.h"

#include "combat/ai/AIMovement.h"
#include "combat/ai/AISetup.h"
#include "combat/health/AIHealth.h"
#include "combat/health/Health_Destroyable.h"
#include "content/CatalogContent.h"
#include "content/DatabaseContent.h"
#include "content/ItemContent.h"
#include "core/data/ItemDatabase.h"
#include "game/startup/GameplayManager.h"
#include "world/building/BuildingDescription.h"
#include "world/spawn/LootDropManager.h"

#include <gtest/gtest.h>

using TestSupport::HealthTestWorld;

namespace {

class ObjectHealthTest : public HealthTestWorld {
protected:
    void SetUp() override
    {
        // The base world comes first, and the databases must exist before Part asks
        // ItemDatabase::Instance for an item.
        HealthTestWorld::SetUp();
        Content::RegisterItemContent();
        Content::RegisterCatalogContent();
        Content::AddGameDatabases(GameObject::Create("Databases"));
        GameObject::Create("Loot")->AddComponent<LootDropManager>();
    }

    // Builds a part as if it had been placed in the given state. One name serves for both prefab
    // and item, and the cast leaves a null description if the item is not a BuildingItem. The
    // health gets the same description, so that state and item can be reached when the part
    // breaks.
    GameObject* Part(const std::string& name, BuildingDescription::BuildingState state)
    {
        GameObject* part = Engine::Instantiate(Engine::Resources::Load<GameObject>("ItemBuildingPrefab/" + name));
        auto* building = part->GetComponent<BuildingDescription>();
        building->buildingState = state;
        building->itemDescription =
            std::dynamic_pointer_cast<BuildingItem>(ItemDatabase::Instance->GetItem(std::string_view(name)));
        part->GetComponent<Health_Destroyable>()->buildingDesc = building;
        return part;
    }
};

TEST_F(ObjectHealthTest, Refund_ThreeQuartersRoundedHalfToEven)
{
    // Halves go to the even neighbour: 6 gives 4.5 and so 4, while 10 gives 7.5 and so 8.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {6, 4}, {10, 8}};
    for (const auto& [required, refunded] : cases) EXPECT_EQ(Health_Destroyable::RefundAmount(required), refunded) << required;
}

TEST_F(ObjectHealthTest, BrokenParts_RefundByStateAndTreesGiveWood)
{
    using State = BuildingDescription::BuildingState;
    struct Case {
        State state;
        int planks;
    };
    // Only the None state pays: 5 planks times 0.75 is 3.75, which rounds to 4.
    for (const Case c : {Case{State::None, 4}, Case{State::Generated, 0}, Case{State::Loaded, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        GameObject* wall = Part("Wall_Wood", c.state);
        Seconds(Step);
        auto* health = wall->GetComponent<Health_Destroyable>();
        EXPECT_TRUE(health->ReceiveDamage(10000, Effect::None));
        EXPECT_TRUE(health->ReceiveDamage(1, Effect::None)) << "a broken part answers dead";
        EXPECT_EQ(CountObjects("Plank(Clone)"), c.planks) << "a wall of 5 planks";
        Seconds(6.0f);
        EXPECT_EQ(CountObjects("Wall_Wood(Clone)"), 0) << "gone after toppling";
        // The planks outlast the wall, so without this the four from the first case would be
        // counted in the next, which expects 0.
        for (GameObject* go : Engine::Runtime::AllObjects())
            if (go->name == "Plank(Clone)") Engine::Destroy(go);
        Seconds(Step);
    }
    GameObject* tree = Engine::Instantiate(Engine::Resources::Load<GameObject>(Content::TreeTemplatePath));
    Seconds(Step);
    tree->GetComponent<Health_Destroyable>()->ReceiveDamage(1000, Effect::None);
    EXPECT_EQ(CountObjects("Wood(Clone)"), 4);
}

TEST_F(ObjectHealthTest, SharedHealth_PassesHitsAndRefusesACircle)
{
    auto* a = GameObject::Create("A")->AddComponent<Health_Destroyable>();
    auto* b = GameObject::Create("B")->AddComponent<Health_Destroyable>();
    auto* c = GameObject::Create("C")->AddComponent<Health_Destroyable>();
    a->shareHealth = true;
    a->healthReceiver = c;
    b->shareHealth = true;
    b->healthReceiver = c;
    c->shareHealth = true;
    c->healthReceiver = b;  // a circle between b and c
    Seconds(Step);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Shared health"));
    // Every part that leads into the circle keeps its own health.
    a->ReceiveDamage(30, Effect::None);
    b->ReceiveDamage(20, Effect::None);
    // From 100 each, 70 and 80 show that the hits stayed where they landed. The full 100 on c
    // shows that a, though outside the circle itself, passed nothing on.
    EXPECT_EQ(a->CurrentHealth(), 70);
    EXPECT_EQ(b->CurrentHealth(), 80);
    EXPECT_EQ(c->CurrentHealth(), 100);

    auto* wall = GameObject::Create("Wall")->AddComponent<Health_Destroyable>();
    auto* pillar = GameObject::Create("Pillar")->AddComponent<Health_Destroyable>();
    wall->shareHealth = true;
    wall->healthReceiver = pillar;
    Seconds(Step);
    EXPECT_FALSE(wall->ReceiveDamage(40, Effect::None));
    EXPECT_EQ(wall->CurrentHealth(), 100);
    EXPECT_EQ(pillar->CurrentHealth(), 60) << "the receiver holds the shared health";
}

TEST_F(ObjectHealthTest, Creature_HearsEveryHitAndDiesOnce)
{
    auto* game = GameObject::Create("Game")->AddComponent<GameplayManager>();
    GameObject* zombie = Engine::Instantiate(Engine::Resources::Load<GameObject>("ZombiesPrefab/Zombie_Runner"));
    Seconds(Step);
    auto* health = zombie->GetComponent<AIHealth>();
    auto* brain = zombie->GetComponent<AIMovement>();
    EXPECT_EQ(health->CurrentHealth(), 80);
    health->ImmuneToEffects = {Effect::Fire};
    EXPECT_FALSE(health->ReceiveDamage(10, IHealth::KnockBack::Light, Effect::Fire));
    EXPECT_EQ(brain->NoisesHeard, 1) << "a refused hit is heard too";
    // Read just before the lethal hits, so that two blows of 500 must add exactly one kill and one
    // payment of experience.
    const int kills = game->zombieKills;
    EXPECT_TRUE(health->ReceiveDamage(500, IHealth::KnockBack::None, Effect::None));
    EXPECT_TRUE(health->ReceiveDamage(500, IHealth::KnockBack::None, Effect::None));
    EXPECT_EQ(game->zombieKills, kills + 1);
    EXPECT_EQ(stats->currentExperiencePoints, 2) << "a runner pays 2";
    Seconds(Step);
    EXPECT_EQ(CountObjects("Zombie_Runner(Clone)"), 0);
    EXPECT_EQ(CountObjects("Ragdoll(Clone)"), 1);
    Seconds(10.5f);
    EXPECT_EQ(CountObjects("Ragdoll(Clone)"), 0);
}

} // namespace
