/*
 * Tests planting from the seed in the bag to the picked crop, and the saving of plants in between.
 * The fixture puts a player with a farming mode on a flat field beside a rock, with a clock at a
 * known day and time. A test starts planting, aims the eye at a spot so that the preview snaps
 * there, and plants. It then runs a frame before it looks at the plants in the scene. Age and
 * growth follow from the clock and the stamps a plant got when it was sown, so tests move time by
 * writing to the clock.
 */
#include "../GameWorldFixture.h"

#include "content/CatalogContent.h"
#include "core/data/FarmingDatabase.h"
#include "core/items/PlantItem.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "game/camera/PlayerCamera.h"
#include "world/time/DayTimeManager.h"
#include "world/farming/FarmingMode.h"
#include "world/farming/PlantDescription.h"
#include "world/farming/PlantHandler.h"
#include "world/farming/PlantsSaver.h"
#include "world/spawn/ItemsDescription.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace WorldTests {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// The pointers are to objects of the scene, which owns them; they are set anew in SetUp for each
// test.
class PlantingTest : public GameWorldFixture {
protected:
    void SetUp() override
    {
        GameWorldFixture::SetUp();
        Content::RegisterCatalogContent();
        plants = GameObject::Create("Plants")->AddComponent<FarmingDatabase>();
        // The farming mode and the camera are added and linked to the player before StartPlayer,
        // so both are in place when the player starts; Initialize then ties the mode to that
        // player.
        farming = playerObject->AddComponent<FarmingMode>();
        farming->plantableMat = std::make_shared<Engine::Material>();
        farming->nonplantableMat = std::make_shared<Engine::Material>();
        player->CharacterFarmingMode = farming;
        camera = playerObject->AddComponent<PlayerCamera>();
        player->CharacterCam = camera;
        eye = GameObject::Create("Eye")->transform();
        camera->camTrfm = eye;
        StartPlayer();
        farming->Initialize(player);

        GameObject* ground = GameObject::Create("Field");
        ground->tag = "Terrain";
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and spots on the field
        // can be given with a height of zero.
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
        rock = GameObject::Create("Rock");
        // Centred at 0.5 with a height of 1, the rock stands on the field and its top is at y = 1.
        // Unlike the field it gets no Terrain tag, which makes it a target that refuses plants.
        rock->transform()->SetPosition({-3.0f, 0.5f, 0.0f});
        rock->AddComponent<Engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});

        clock = GameObject::Create("Clock")->AddComponent<DayTimeManager>();
        // Day 3 at 120 is the stamp that plants sown in these tests are expected to carry.
        clock->WorldData->TotalDays = 3;
        clock->CurrentTime = 120.0f;
        Frames(1);
    }

    // Looks from the player's eyes 45 degrees down towards a point.
    void AimAt(const Vector3& ground)
    {
        // 1.5 up and 1.5 back gives the 45 degrees and keeps the eye about 2.1 from the spot.
        // SnapPlant must follow the turn, because it is what moves the preview to the new target.
        const Vector3 from = ground + Vector3(0.0f, 1.5f, -1.5f);
        eye->SetPosition(from);
        eye->LookAt(ground);
        farming->SnapPlant();
    }
    // Points the eye almost straight up, where there is nothing to hit, and lets the preview react
    // to having no target.
    void AimAtSky()
    {
        eye->SetPosition({0.0f, 1.6f, 0.0f});
        eye->LookAt(Vector3(0.0f, 50.0f, 1.0f));
        farming->SnapPlant();
    }

    Farming Carrot() const { return plants->GetPlant_ByName("Carrot"); }
    // Tells whether a message containing the text was reported at any time in this test; earlier
    // messages are not cleared, so use texts that are specific enough.
    bool Reported(const std::string& text) const
    {
        for (const auto& m : reports.messages)
            if (m.content.find(text) != std::string::npos) return true;
        return false;
    }
    // Puts the seeds in slot 0 and returns the bag's item for them, the one that planting draws
    // from.
    std::shared_ptr<IItem> Seeds(int amount)
    {
        Put(0, "Carrot_seed", amount);
        return inventory->CurrentItems()[0];
    }
    // Collects the plants in the scene by looking through the untagged objects for a
    // PlantDescription. Plants already marked for destruction are left out, though they exist
    // until the frame ends. A preview that is still up is not counted, as the tests that plant
    // with seeds left rely on.
    static std::vector<PlantDescription*> Planted()
    {
        std::vector<PlantDescription*> found;
        for (GameObject* go : Engine::GameObject::FindGameObjectsWithTag("Untagged")) {
            if (auto* desc = go->GetComponent<PlantDescription>(); desc && !go->IsMarkedForDestroy()) found.push_back(desc);
        }
        return found;
    }

    FarmingDatabase* plants = nullptr;
    FarmingMode* farming = nullptr;
    PlayerCamera* camera = nullptr;
    Engine::Transform* eye = nullptr;
    GameObject* rock = nullptr;
    DayTimeManager* clock = nullptr;
};

// Planting goes on only while at least two seeds remain afterwards: from 5 seeds the plants leave
// 4, 3, 2 and 1, so it ends after four with one seed over. With 2 seeds it ends after the first
// plant, and a single seed can still be planted.
TEST_F(PlantingTest, PlantingARow_UsesOneSeedPerPlantAndEndsBelowTwoSeeds)
{
    const struct {
        int seeds;
        int plants;
        int left;
    } cases[] = {{1, 1, 0}, {2, 1, 1}, {5, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seeds);
        for (PlantDescription* p : Planted()) Engine::Destroy(p->gameObject());
        for (int i = 0; i < 10; ++i) inventory->RemoveItemOnIndex(i);
        Frames(1);
        farming->StartFarming(Carrot(), Seeds(c.seeds));
        int made = 0;
        // The limit of 10 ends the loop should planting never stop by itself; made would then
        // differ from the expected count. Each plant gets its own spot, one unit further along x.
        for (int i = 0; i < 10 && farming->isPlanting; ++i) {
            AimAt({static_cast<float>(i), 0.0f, 3.0f});
            farming->PlantNow();
            ++made;
        }
        Frames(1);
        EXPECT_EQ(made, c.plants);
        EXPECT_EQ(static_cast<int>(Planted().size()), c.plants);
        EXPECT_EQ(Owned("Carrot_seed"), c.left);
        EXPECT_FALSE(farming->isPlanting);
        EXPECT_FALSE(farming->currPlantGo);
    }
}

TEST_F(PlantingTest, Plant_IsStampedWithDayAndTimeAndAgesByTheClock)
{
    farming->StartFarming(Carrot(), Seeds(3));
    AimAt({2.0f, 0.0f, 4.0f});
    farming->PlantNow();
    Frames(1);
    ASSERT_EQ(Planted().size(), 1u);
    PlantDescription* plant = Planted()[0];
    EXPECT_EQ(plant->Plant_Description.PlantName, "Carrot");
    EXPECT_EQ(plant->Plant_Description.DayPlanted, 3);
    EXPECT_FLOAT_EQ(plant->Plant_Description.TimePlanted, 120.0f);
    EXPECT_LT(Vector3::Distance(plant->transform()->position(), {2.0f, 0.0f, 4.0f}), 0.05f);
    clock->WorldData->TotalDays = 4;
    clock->CurrentTime = 300.0f;
    // From day 3 at 120 to day 4 at 300 is one day and 180 more on the clock, which counts as half
    // a day. Get_Age also writes the result into the description, as the next check shows.
    EXPECT_FLOAT_EQ(plant->Get_Age(), 1.5f);
    EXPECT_FLOAT_EQ(plant->Plant_Description.Age, 1.5f);
    // Planting goes on with a fresh preview.
    EXPECT_TRUE(farming->isPlanting);
    EXPECT_TRUE(farming->currPlantGo);
}

// Follows one preview over rock, field and sky. The seed count shows whether PlantNow really
// planted: it stays at 5 over the rock and the sky and drops to 4 only over the field.
TEST_F(PlantingTest, Preview_TintsByTargetFacesThePlayerAndOnlyTerrainPlants)
{
    farming->StartFarming(Carrot(), Seeds(5));
    ASSERT_TRUE(farming->currPlantMesh);
    EXPECT_EQ(farming->currPlantGo->layer, 2);

    AimAt({-3.0f, 1.0f, 0.0f});  // the rock's top
    EXPECT_EQ(farming->currTarget.Get(), rock->transform());
    EXPECT_EQ(farming->currPlantMesh->sharedMaterial(), farming->nonplantableMat);
    farming->PlantNow();
    EXPECT_EQ(Owned("Carrot_seed"), 5);

    const Vector3 spot{4.0f, 0.0f, 2.0f};
    AimAt(spot);
    EXPECT_TRUE(farming->targetIsBuildable);
    EXPECT_EQ(farming->currPlantMesh->sharedMaterial(), farming->plantableMat);
    EXPECT_LT(Vector3::Distance(farming->currPlantTrfm->position(), spot), 0.05f);
    // The preview should turn to the player without tilting, so the height difference is dropped
    // before comparing directions. A dot product above 0.999 allows less than 3 degrees of error.
    const Vector3 toPlayer = playerObject->transform()->position() - spot;
    const Vector3 facing = farming->currPlantTrfm->forward();
    EXPECT_NEAR(facing.y, 0.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(facing, Vector3(toPlayer.x, 0.0f, toPlayer.z).normalized()), 0.999f);

    // Looking away keeps the preview and its tint, but nothing is planted there.
    AimAtSky();
    EXPECT_LT(Vector3::Distance(farming->currPlantTrfm->position(), spot), 0.05f);
    EXPECT_EQ(farming->currPlantMesh->sharedMaterial(), farming->plantableMat);
    farming->PlantNow();
    EXPECT_EQ(Owned("Carrot_seed"), 5);
    AimAt(spot);
    farming->PlantNow();
    EXPECT_EQ(Owned("Carrot_seed"), 4);
}

// A kind with nothing but a name has no templates to show or plant, so the mode must stay off and
// tell the player through a tooltip.
TEST_F(PlantingTest, PlantKindWithoutTemplates_DoesNotStartPlanting)
{
    Farming ghost;
    ghost.PlantName = "Ghost";
    farming->StartFarming(ghost, Seeds(2));
    EXPECT_FALSE(farming->isPlanting);
    EXPECT_EQ(tooltips->LastTitle(), "[Beta Version]");
}

TEST_F(PlantingTest, SeedInHand_StartsPlantingThroughItsHandler)
{
    auto seed = catalogue->GetItem("Carrot_seed");
    // The cast fails if copying an item out of the catalogue reduced it to its base type.
    ASSERT_TRUE(std::dynamic_pointer_cast<PlantItem>(seed)) << "the catalogue copy of a seed is still a seed";
    GameObject* model = GameObject::Create("SeedInHand");
    GameObject::Create("Shape")->transform()->SetParent(model->transform(), false);
    auto* handler = model->AddComponent<PlantHandler>();
    // The handler needs both the kind of plant and the bag's seeds before InitializeAsEquipped,
    // which passes them on to the farming mode.
    handler->plantDesc = Carrot();
    handler->SetItemDescription(Seeds(3));
    handler->InitializeAsEquipped(player);
    EXPECT_TRUE(handler->setupDone);
    EXPECT_TRUE(farming->isPlanting);
    EXPECT_EQ(farming->CurrPlant->PlantName, "Carrot");
    EXPECT_EQ(farming->itemDescription, inventory->CurrentItems()[0]);
    farming->StopFarming();
    EXPECT_FALSE(farming->isPlanting);
    EXPECT_FALSE(farming->CurrPlant);
}


// The plant as the player meets it: the catalogue's seed taken in hand sows with the attack
// button, grows with the world clock and is picked as its crop.
TEST_F(PlantingTest, SeedInHand_SowsOnAttackGrowsByTheClockAndIsPickedAsItsCrop)
{
    Seeds(3);
    equipment->EquipItem(inventory->CurrentItems()[0]);
    ASSERT_TRUE(farming->isPlanting) << "the seed's in-hand template carries its planting handler";
    // Equipping creates the handler, so it is fetched from the equipment rather than made by the
    // test.
    auto* handler = dynamic_cast<PlantHandler*>(equipment->currEquipment.Get());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->plantDesc.PlantName, "Carrot");

    AimAt({2.0f, 0.0f, 4.0f});
    handler->StartAttack();
    handler->StopAttack();
    Frames(1);
    ASSERT_EQ(Planted().size(), 1u);
    EXPECT_EQ(Owned("Carrot_seed"), 2);
    EXPECT_TRUE(Reported("Planted Carrot on day 3 at 120.0"));
    PlantDescription* plant = Planted()[0];
    EXPECT_EQ(plant->Plant_Description.CurrentState, PlantDescription::SeedStage);

    // Day 3 at 120, two growing days: half-way a day later, ready two days later.
    const struct {
        int day;
        float time;
        int stage;
    } clockSteps[] = {{3, 300.0f, 0}, {4, 119.0f, 0}, {4, 120.0f, 1}, {5, 119.0f, 1}, {5, 120.0f, 2}, {4, 0.0f, 2}};
    for (const auto& step : clockSteps) {
        SCOPED_TRACE(std::to_string(step.day) + " " + std::to_string(step.time));
        clock->WorldData->TotalDays = step.day;
        clock->CurrentTime = step.time;
        Frames(2, 0.6f);
        ASSERT_EQ(Planted().size(), 1u) << "growing replaces the plant, never doubles it";
        // Fetched again in each step, because growing puts a new object in the plant's place and
        // the old pointer would no longer be valid.
        plant = Planted()[0];
        EXPECT_EQ(plant->Plant_Description.CurrentState, step.stage) << "a plant never grows back";
        EXPECT_EQ(plant->Plant_Description.DayPlanted, 3);
        EXPECT_FLOAT_EQ(plant->Plant_Description.TimePlanted, 120.0f);
        EXPECT_LT(Vector3::Distance(plant->transform()->position(), {2.0f, 0.0f, 4.0f}), 0.05f);
    }
    EXPECT_TRUE(Reported("Carrot planted on day 3 at 120.0 is ready on day 5"));

    ASSERT_GT(plant->transform()->childCount(), 0u);
    auto* crop = plant->transform()->GetChild(0)->GetComponent<ItemsDescription>();
    ASSERT_NE(crop, nullptr) << "the ready plant's first child is its crop";
    ASSERT_TRUE(crop->ItemDescription);
    EXPECT_EQ(crop->ItemDescription->itemName, "Carrot");
    // Picking takes two steps: AddItem puts the crop in the bag and sets added, and GetItem then
    // tells the crop how much was taken, which removes the plant.
    int added = 0;
    ASSERT_TRUE(inventory->AddItem(crop->ItemDescription, true, added, true));
    crop->GetItem(added);
    Frames(1);
    EXPECT_EQ(Owned("Carrot"), 1);
    EXPECT_TRUE(Planted().empty()) << "picking the crop harvests the plant";
}

// Corn seeds exist as an item, but no Corn can be planted. Equipping them shows the same tooltip
// as a kind without templates and must not use up a seed.
TEST_F(PlantingTest, SeedOfAKindNotGrown_InHandShowsThePlantDoesNotExist)
{
    Put(0, "Corn_seed", 5);
    equipment->EquipItem(inventory->CurrentItems()[0]);
    EXPECT_FALSE(farming->isPlanting);
    EXPECT_EQ(tooltips->LastTitle(), "[Beta Version]");
    EXPECT_EQ(Owned("Corn_seed"), 5);
}

// Saved plants come back as they were; a record of a kind this game lacks is kept, not dropped.
TEST_F(PlantingTest, PlantsSaver_RestoresKindStageStampsAndPoseAndKeepsUnknownKinds)
{
    farming->StartFarming(Carrot(), Seeds(5));
    for (float x : {1.0f, 3.0f}) {
        AimAt({x, 0.0f, 4.0f});
        farming->PlantNow();
    }
    // The clock moves on after sowing, so a restore that stamped plants with the current time
    // would give day 4 at 200 instead of day 3 at 120.
    clock->WorldData->TotalDays = 4;
    clock->CurrentTime = 200.0f;
    Frames(1);
    ASSERT_EQ(Planted().size(), 2u);
    // Grows one of the two plants by hand, so the records hold two different stages and a mix-up
    // between them would show.
    Planted()[0]->Grow();
    farming->StopFarming();
    Frames(1);

    auto* saver = GameObject::Create("Savers")->AddComponent<PlantsSaver>();
    nlohmann::json records = saver->Records();
    ASSERT_EQ(records.size(), 2u);
    // A record for a kind that cannot be grown here. It yields no plant, yet the saver has to hold
    // on to it for the next save.
    records.push_back({{"PlantName", "Corn"}, {"CurrentState", 1}, {"DayPlanted", 2}, {"TimePlanted", 10.0f}});
    for (PlantDescription* p : Planted()) Engine::Destroy(p->gameObject());
    Frames(1);
    ASSERT_TRUE(Planted().empty());

    saver->Restore(records);
    Frames(1);
    ASSERT_EQ(Planted().size(), 2u);
    std::vector<std::pair<float, int>> restored;
    for (PlantDescription* p : Planted()) {
        EXPECT_EQ(p->Plant_Description.PlantName, "Carrot");
        EXPECT_EQ(p->Plant_Description.DayPlanted, 3);
        EXPECT_FLOAT_EQ(p->Plant_Description.TimePlanted, 120.0f);
        EXPECT_NEAR(p->transform()->position().z, 4.0f, 0.05f);
        // The position is rounded because aiming hits the spot only nearly. Sorting the pairs
        // below makes the check independent of the order in which plants are found.
        restored.emplace_back(std::round(p->transform()->position().x), p->Plant_Description.CurrentState);
    }
    std::sort(restored.begin(), restored.end());
    EXPECT_EQ(restored, (std::vector<std::pair<float, int>>{{1.0f, 1}, {3.0f, 0}}));
    const nlohmann::json again = saver->Records();
    // Two living plants and the kept record, which comes after them.
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[2].value("PlantName", ""), "Corn") << "the unknown kind is written back";
}

} // namespace
} // namespace WorldTests
