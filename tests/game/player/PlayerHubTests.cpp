/*
 * Checks PlayerSetup as the centre of the player object: wiring the rig, choosing a spawn
 * position, dying and respawning. It also covers the lookups of CharacterInfo. The fixture
 * instantiates the player template and initialises it, while each test first adds the beds,
 * respawn points or databases that its scenario needs, because the player looks for them when it
 * is placed or dies. The CharacterInfo tests at the end mostly work on plain values and need no
 * fixture.
 */
#include "game/startup/StartupTestSupport.h"

#include "content/DatabaseContent.h"
#include "content/PlayerContent.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/math/Bounds.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/player/CharacterInfo.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "world/building/Interactable_Bed.h"
#include "world/spawn/LootDropManager.h"
#include "world/spawn/PlayerSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <limits>

namespace {

using namespace Engine;

class PlayerHubTest : public StartupTests::StartupFixture {
protected:
    // Returns an initialised player that has not been placed yet; tests call Spawn or set the
    // position themselves. The null check is an EXPECT because gtest's ASSERT macros return
    // without a value and would not compile in a function that returns a pointer.
    PlayerSetup* SpawnPlayer()
    {
        const GameObject* prefab = Resources::Load<GameObject>(Content::PlayerTemplatePath);
        EXPECT_NE(prefab, nullptr);
        PlayerSetup* player = Instantiate(prefab)->GetComponent<PlayerSetup>();
        player->Initialize();
        return player;
    }
    // Without a call to this the fixture adds no respawn points, which is the situation of the
    // NoRespawnPoints case.
    void RespawnPoints(std::vector<Vector3> points)
    {
        auto* spawner = GameObject::Create("Spawner")->AddComponent<PlayerSpawner>();
        spawner->positions = std::move(points);
    }
    Interactable_Bed* Bed(const Vector3& at)
    {
        GameObject* bed = GameObject::Create("Bed");
        // The bed is moved before its component is added, so the component finds the object at its
        // final place from the start.
        bed->transform()->SetPosition(at);
        return bed->AddComponent<Interactable_Bed>();
    }
};

// Comparisons such as x < limit are false for NaN, so a plain range check would let it through;
// the spawn cases therefore try it explicitly.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct SpawnCase {
    const char* name;
    Vector3 stored;
    int beds;          // 0, 1 or 2 beds at (50, 20, 50) then (70, 20, 70)
    bool respawnPoint; // one respawn point at (200, 13, 200)
    Vector3 expected;  // (-1, -1, -1): stays where it was
};

class SpawnTest : public PlayerHubTest, public ::testing::WithParamInterface<SpawnCase> {};

// Shows the order of preference: a usable stored position wins over beds, a bed wins over a
// respawn point, and with none of them the player stays put. The respawn point exists in both bed
// cases, so they prove the bed is preferred.
TEST_P(SpawnTest, PlacesAtTheStoredPositionOrTheLastBedOrARespawnPoint)
{
    const SpawnCase& c = GetParam();
    if (c.respawnPoint) RespawnPoints({{200.0f, 13.0f, 200.0f}});
    // Creation order matters: with two beds the later one at (70, 20, 70) is expected, and the
    // player arrives one unit off on each axis, at (71, 21, 71).
    if (c.beds >= 1) Bed({50.0f, 20.0f, 50.0f});
    if (c.beds >= 2) Bed({70.0f, 20.0f, 70.0f});
    PlayerSetup* player = SpawnPlayer();
    // An unusual starting point, so staying put can be told apart from being sent to the origin.
    player->transform()->SetPosition({3.0f, 4.0f, 5.0f});
    player->Spawn(c.stored, {0.0f, 90.0f, 0.0f});
    // The marker is recognised by a negative x alone, so a real expected position must not have
    // one.
    const Vector3 expected = c.expected.x < 0 ? Vector3{3.0f, 4.0f, 5.0f} : c.expected;
    // A NaN position fails here as well, since its distance is NaN and the comparison is false.
    EXPECT_LT((player->transform()->position() - expected).magnitude(), 0.001f);
}

// SmallX and SmallZ each spoil one coordinate with 5 and keep 500 in the other, so both axes must
// be checked on their own. The row names become test name suffixes: gtest needs them unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Positions, SpawnTest,
    ::testing::Values(SpawnCase{"Valid", {500, 20, 500}, 2, true, {500, 20, 500}},
                      SpawnCase{"SmallX", {5, 20, 500}, 0, true, {200, 13, 200}},
                      SpawnCase{"SmallZ", {500, 20, 5}, 0, true, {200, 13, 200}},
                      SpawnCase{"NaN", {NaN, 20, 500}, 0, true, {200, 13, 200}},
                      SpawnCase{"Infinite", {std::numeric_limits<float>::infinity(), 20, 500}, 0, true, {200, 13, 200}},
                      SpawnCase{"TwoBeds", {0, 0, 0}, 2, true, {71, 21, 71}},
                      SpawnCase{"OneBed", {0, 0, 0}, 1, true, {51, 21, 51}},
                      SpawnCase{"NoRespawnPoints", {0, 0, 0}, 0, false, {-1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerHubTest, FixLocation_MovesAPlayerWithin50MetresOfTheOriginOnly)
{
    RespawnPoints({{200.0f, 13.0f, 200.0f}});
    PlayerSetup* player = SpawnPlayer();
    // 50 is the limit itself and still counts as too close to the origin; 51 below is the first
    // tested distance that is left alone.
    player->transform()->SetPosition({50.0f, 0.0f, 0.0f});
    player->FixLocation();
    EXPECT_LT((player->transform()->position() - Vector3(200, 13, 200)).magnitude(), 0.001f);
    player->transform()->SetPosition({51.0f, 0.0f, 0.0f});
    player->FixLocation();
    EXPECT_LT((player->transform()->position() - Vector3(51, 0, 0)).magnitude(), 0.001f);
}

// The stand-in parts are drawn at their bones: together they must make one figure standing on
// the root (the feet), with no part floating apart.
TEST_F(PlayerHubTest, Template_BodyPartsStackFromTheFeetToTheHeadWithoutGaps)
{
    PlayerSetup* player = SpawnPlayer();
    // The body's origin is its capsule's centre, 0.8 m above the feet.
    player->transform()->SetPosition({100.0f, 12.5f + 0.8f, 100.0f});
    // Lowest and highest point of each part, measured from the ground at 12.5, so the feet are at
    // 0.
    std::vector<std::pair<float, float>> spans;
    for (const SkinnedMeshRenderer* part :
         {player->CharacterHeadMesh.Get(), player->CharacterUpperBodyMesh.Get(), player->CharacterLowerBodyMesh.Get(),
          player->CharacterClothingUpperBodyMesh.Get(), player->CharacterClothingLowerBodyMesh.Get()}) {
        ASSERT_NE(part, nullptr);
        const Bounds b = part->bounds();
        spans.emplace_back(b.min().y - 12.5f, b.max().y - 12.5f);
    }
    // Pairs sort by their lower end, which the single upward sweep below relies on. Spans of 0 to
    // 0.9 and 0.85 to 1.5 pass: 0.85 is not above 0.91, and top then rises to 1.5.
    std::sort(spans.begin(), spans.end());
    EXPECT_LT(spans.front().first, 0.1f) << "the lowest part reaches down to the feet";
    EXPECT_GE(spans.front().first, 0.0f) << "and not through the ground";
    float top = spans.front().second;
    for (const auto& [low, high] : spans) {
        EXPECT_LE(low, top + 0.01f) << "a gap below the part starting at " << low << " m";
        // A short part can end inside a taller one, as with clothing over a body part. Taking high
        // directly would lower top and report a gap that is not there.
        top = std::max(top, high);
    }
    EXPECT_NEAR(top, 1.75f, 0.1f) << "the head tops the figure at about its height";
}

TEST_F(PlayerHubTest, Initialize_MovesTheHoldersOntoTheRigBones)
{
    PlayerSetup* player = SpawnPlayer();
    EXPECT_EQ(PlayerSetup::Instance.Get(), player);
    EXPECT_TRUE(player->isLocalPlayer);
    // Asserted because the next line goes through the pointer.
    ASSERT_NE(player->SpineBone(), nullptr);
    EXPECT_EQ(player->SpineBone()->gameObject()->name, "Spine");
    EXPECT_EQ(player->CharacterWeaponHolder_R->parent()->gameObject()->name, "Hand_R");
    EXPECT_EQ(player->CharacterWeaponHolder_L->parent()->gameObject()->name, "Hand_L");
    EXPECT_EQ(player->CharacterWeaponHolsterHolder1->parent(), player->CharacterUpperBody.Get());
    EXPECT_EQ(player->CharacterWeaponHolsterHolder2->parent(), player->CharacterRoot.Get());
    EXPECT_EQ(player->CharacterAimNoScope->parent(), player->SpineBone());
    // State between Initialize and Spawn: the spawn checker is running and the player cannot be
    // hurt yet.
    EXPECT_TRUE(player->CharacterSpawnChecker->enabled());
    EXPECT_TRUE(player->CharacterHealth->IsInvincible());
}

// Uses a bare object with one holder and no bones, so the rig lookup has to fail without stopping
// the rest of Initialize.
TEST_F(PlayerHubTest, Initialize_WithAModelOfAnotherShape_ReportsOnceAndGoesOn)
{
    GameObject* root = GameObject::Create("Player");
    GameObject* holder = GameObject::Create("WeaponHolder_R");
    holder->transform()->SetParent(root->transform(), false);
    auto* player = root->AddComponent<PlayerSetup>();
    player->CharacterWeaponHolder_R = holder->transform();
    player->Initialize();
    // The second call meets the same missing bones and must not add another report.
    player->Initialize();
    int reportsOfRig = 0;
    for (const auto& m : reports.messages) reportsOfRig += m.title == "Player rig" ? 1 : 0;
    EXPECT_EQ(reportsOfRig, 1);
    EXPECT_EQ(holder->transform()->parent(), root->transform()) << "the holder stays where it was";
    EXPECT_EQ(PlayerSetup::Instance.Get(), player);
}

TEST_F(PlayerHubTest, Died_WithoutASaveHub_ParksTheBodyAndShowsTheWindow)
{
    PlayerSetup* player = SpawnPlayer();
    player->Died();
    EXPECT_TRUE(player->CharacterRigidbody->isKinematic());
    EXPECT_TRUE(player->_respawnWindow);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Player died"));
    player->Died();
    // Runs a step before counting, so that a window destroyed by the second death has left the
    // object list.
    Step();
    int windows = 0;
    for (GameObject* go : Runtime::AllObjects()) windows += go->name == "RespawnWindow(Clone)" ? 1 : 0;
    EXPECT_EQ(windows, 1) << "the old window goes when the player dies again";
}

TEST_F(PlayerHubTest, Died_DropsTheInventoryUnlessTheDifficultyKeepsItems)
{
    using Difficulty = DifficultyManager::DifficultyLevel;
    // Needed before the loop, which looks items up by name through ItemDatabase::Instance.
    Content::AddGameDatabases(GameObject::Create("Databases"));
    GameObject::Create("LootDropManager")->AddComponent<LootDropManager>();
    auto* game = GameObject::Create("GameManager")->AddComponent<GameplayManager>();
    const struct {
        Difficulty difficulty;
        bool drops;
    } cases[] = {{Difficulty::Easy1, false}, {Difficulty::Normal, true}, {Difficulty::Hard1, true}, {Difficulty::Hard2, true}};
    for (const auto& c : cases) {
        // Set before the death, because that is when the difficulty decides what happens to the
        // inventory.
        game->GameDifficulty.SetDifficulty(c.difficulty);
        PlayerSetup* player = SpawnPlayer();
        PlayerItemsDatabase* inventory = player->itemDatabase();
        ASSERT_NE(inventory, nullptr);
        inventory->AddItem(ItemDatabase::Instance->GetItemID("Axe"));
        inventory->AddItem(ItemDatabase::Instance->GetItemID("Bandage"), 3);
        player->Died();
        // Sums amounts rather than slots: one Axe and three Bandages make the 4 expected when
        // items are kept. Empty slots can be null or of type None, and both are skipped.
        int kept = 0;
        for (const auto& item : inventory->CurrentItems())
            if (item && item->itemType != IItem::ItemType::None) kept += item->currentAmount;
        EXPECT_EQ(kept, c.drops ? 0 : 4) << "difficulty " << static_cast<int>(c.difficulty);
        EXPECT_TRUE(player->CharacterRigidbody->isKinematic()) << "the body is parked either way";
        // Removes the player and its inventory before the next difficulty creates its own.
        Destroy(player->gameObject());
        Step();
    }
}

TEST_F(PlayerHubTest, Respawn_RefillsAndPlacesThePlayerAgain)
{
    RespawnPoints({{200.0f, 13.0f, 200.0f}});
    PlayerSetup* player = SpawnPlayer();
    player->Died();
    player->Respawn();
    EXPECT_FALSE(player->CharacterRigidbody->isKinematic());
    EXPECT_TRUE(player->CharacterMovement->CanMove());
    // Once from SpawnPlayer and once more over the death and respawn.
    EXPECT_EQ(player->CharacterHealth->TimesInitialized(), 2);
    EXPECT_LT((player->transform()->position() - Vector3(200, 13, 200)).magnitude(), 0.001f);
}

TEST_F(PlayerHubTest, CharacterInfo_IsCreatedOnFirstReadAndDressesWhenSet)
{
    PlayerSetup* player = SpawnPlayer();
    // Nothing has been set yet, so this read has to supply a record by itself, with -1 for no
    // garment.
    EXPECT_EQ(player->GetCharacterInfo().Clothing_Head, -1);
    CharacterInfo info;
    info.Name = "Ada";
    player->SetCharacterInfo(info);
    EXPECT_EQ(player->GetCharacterInfo().Name, "Ada");
    // A count of 1 after two reads and one set shows that reading does not dress the character.
    EXPECT_EQ(player->CharacterClothing->TimesDressed(), 1);
}

TEST(CharacterInfoTest, GarmentTypes_AnswerTheirWornIds)
{
    using G = ClothingItem::GarmentType;
    const CharacterInfo fresh;
    // The last six arguments are the garment ids. They all differ, so two swapped fields would
    // show up in the table below.
    const CharacterInfo worn("A", 1, "Hair", "Eyes", "Brows", "FF0000", "00ff00", "Nurse", 1, 2, 3, 4, 5, 6);
    const struct {
        G type;
        int expected;
    } cases[] = {{G::Backpack, 1}, {G::Head, 2}, {G::Body, 3}, {G::Pants, 4}, {G::EyeGear, 5}, {G::LowerFace, 6},
                 {G::Hair, -1},    {G::None, -1}, {G::Face, -1}, {G::Eyes, -1}, {G::Eyebrows, -1}};
    // Types without a worn id answer -1, the same as a slot with nothing in it, so callers cannot
    // tell the two apart.
    for (const auto& c : cases) {
        EXPECT_EQ(worn.GetClothingIDByGarmentType(c.type), c.expected) << static_cast<int>(c.type);
        EXPECT_EQ(fresh.GetClothingIDByGarmentType(c.type), -1) << static_cast<int>(c.type);
    }
}

TEST(CharacterInfoTest, Colours_ParseOnlySixHexDigits)
{
    // Six hex digits in either case give an opaque colour: in 00ff80 the last pair is 128, so blue
    // is 128/255, about 0.502. The short form, an added alpha pair, a leading # and non-hex
    // letters all fall back to white.
    const struct {
        const char* text;
        Color expected;
    } cases[] = {{"FF0000", {1, 0, 0, 1}}, {"00ff80", {0, 1, 128.0f / 255.0f, 1}}, {"", {1, 1, 1, 1}},
                 {"F00", {1, 1, 1, 1}},     {"FF0000FF", {1, 1, 1, 1}},            {"GG0000", {1, 1, 1, 1}},
                 {"#FF0000", {1, 1, 1, 1}}};
    for (const auto& c : cases) {
        CharacterInfo info;
        info.HairColor = c.text;
        info.SkinColor = c.text;
        // Hair and skin follow the same rule, so each text is checked through both getters.
        for (const Color& got : {info.GetHairColor(), info.GetSkinColor()}) {
            EXPECT_NEAR(got.r, c.expected.r, 0.01f) << c.text;
            EXPECT_NEAR(got.g, c.expected.g, 0.01f) << c.text;
            EXPECT_NEAR(got.b, c.expected.b, 0.01f) << c.text;
            EXPECT_NEAR(got.a, c.expected.a, 0.01f) << c.text;
        }
    }
}

TEST(CharacterInfoTest, Gender_IsMaleOnlyForZero)
{
    // The value 2 shows that the answer depends on being nonzero, not on being 1. std::pair turns
    // the literals into const char*, which gives the three elements one type despite their
    // different lengths.
    for (const auto& [gender, text] : {std::pair{0, "Male"}, std::pair{1, "Female"}, std::pair{2, "Female"}}) {
        CharacterInfo info;
        info.Gender = gender;
        EXPECT_EQ(info.GetGender(), text) << gender;
    }
}

} // namespace
