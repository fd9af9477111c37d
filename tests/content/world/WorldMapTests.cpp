/*
 * Tests the map list, the map files with their heightmaps and pictures, and the scenes built from
 * them. The first groups work on files alone and compare stored data with freshly generated data.
 * The broken-map fixture writes small maps into a temporary folder and checks that bad entries are
 * reported while the sound ones are built. The scene fixture loads the game's own maps and tries
 * them out with rays, walking bodies, dropped items and navigation paths. Reports are captured in
 * a message list, and beds are kept in a static list, so both are cleared where a later check
 * would otherwise see old entries.
 */
#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "content/HealthContent.h"
#include "content/world/MapFile.h"
#include "content/world/MapPictures.h"
#include "content/world/MapTerrain.h"
#include "content/world/WorldMaps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Random.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "core/data/ItemDatabase.h"
#include "core/data/ItemSpawnDatabase.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "menus/world/MapList.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "tools/MapCommands.h"
#include "world/building/BuildingDescription.h"
#include "world/building/Interactable_Bed.h"
#include "world/building/Interactable_Hinge.h"
#include "world/building/Interactable_Slide.h"
#include "world/scenery/VegetationMainSpawner.h"
#include "world/scenery/WaterAnimation.h"
#include "world/spawn/AISpawner.h"
#include "world/spawn/AnimalSpawner.h"
#include "world/spawn/ItemSpawner.h"
#include "world/spawn/LootDropManager.h"
#include "world/spawn/PlayerSpawner.h"
#include "world/vehicles/CarControlListener.h"
#include "world/vehicles/MapCarPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <unistd.h>

namespace {

using namespace Engine;
using namespace Content::World;
using Global::Debugging;

// The index is used without a range check, so callers stay within the full list. The test ground
// has an empty file name, which would give the maps folder itself.
std::filesystem::path MapFile(int map)
{
    return MapList::MapsFolder() / MapList::AllMaps()[static_cast<std::size_t>(map)].File;
}

// This is a substring search over the messages captured so far. Once a text has been reported it
// keeps answering true, so loops that check one case after another clear the messages in between.
bool Reported(const TestSupport::GameMessageCapture& reports, const std::string& text)
{
    for (const auto& m : reports.messages)
        if (m.content.find(text) != std::string::npos) return true;
    return false;
}

// ---- The list of maps -------------------------------------------------------------------

TEST(WorldMapList, PlayableMapsComeFirstAndTheTestGroundIsListedButNotOffered)
{
    // The two counts differ by the test ground: indices 0 to 2 are offered, and index 3 exists
    // only in the full list.
    ASSERT_EQ(MapList::Count(), 3);
    ASSERT_EQ(MapList::AllCount(), 4);
    EXPECT_EQ(MapList::TestGroundIndex(), 3);
    EXPECT_TRUE(MapList::AllMaps()[3].File.empty());
    for (int map = 0; map < MapList::Count(); ++map) {
        EXPECT_TRUE(MapList::Maps()[static_cast<std::size_t>(map)].Offered);
        EXPECT_FALSE(MapList::Maps()[static_cast<std::size_t>(map)].File.empty()) << map;
    }
    // Menus offer only the playable maps; a world on the test ground still reads back.
    EXPECT_EQ(MapList::ReadWorldPlace("3"), 3);
    // A map's index and its scene number are different things: index 3 is scene 6.
    EXPECT_EQ(MapList::SceneOf(MapList::TestGroundIndex()), 6);
}

TEST(WorldMapList, AnIndexNamingNoMapIsReportedAndReadAsZero)
{
    TestSupport::GameMessageCapture reports;
    // The pairs sit on both sides of the limits: 3 is the last index that names a map, 4 is one
    // past it and -1 one before the first. An unusable index falls back to map 0.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}, {1000, 0}};
    for (const auto& [index, usable] : cases) EXPECT_EQ(MapList::Usable(index), usable) << index;
    EXPECT_TRUE(Reported(reports, "The map index 4 names no map"));
    EXPECT_TRUE(Reported(reports, "The map index -1 names no map"));
}

TEST(WorldMapList, AnOfferedMapAfterAHiddenOneIsNotOffered)
{
    TestSupport::GameMessageCapture reports;
    const auto folder = std::filesystem::temp_directory_path() / "qv-maplist";
    std::filesystem::create_directories(folder);
    // Neither A nor B says whether it is offered. A is offered by default, while B loses the
    // default because it stands after the hidden T, which keeps the offered maps in one unbroken
    // run at the front of the list.
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / "maps.json",
                                               R"({"Maps": [{"Name": "A"}, {"Name": "T", "Offered": false}, {"Name": "B"}]})"));
    const auto maps = MapList::Read(folder / "maps.json");
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_TRUE(maps[0].Offered);
    EXPECT_FALSE(maps[1].Offered);
    EXPECT_FALSE(maps[2].Offered);
    EXPECT_TRUE(Reported(reports, "\"B\" follows a map the menus do not offer"));
    std::filesystem::remove_all(folder);
}

// ---- Map files and heightmaps ------------------------------------------------------------

TEST(WorldMapFiles, EveryMapOfTheListHasAFileAndAFreshHeightmapOfItsSize)
{
    // The sizes are in the order of the map list, so a map added to the list needs an entry here
    // too.
    const float sizes[] = {1024.0f, 512.0f, 512.0f};
    for (int map = 0; map < MapList::Count(); ++map) {
        SCOPED_TRACE(MapFile(map).string());
        std::string why;
        const auto data = ReadMapFile(MapFile(map), why);
        ASSERT_TRUE(data) << why;
        EXPECT_EQ(data->terrain.size, sizes[map]);
        int resolution = 0;
        const auto stored = ReadHeightmap(data->HeightmapPath(), resolution, why);
        ASSERT_TRUE(stored) << why;
        // Equal resolutions are asserted before the heights are compared, since the loop below
        // uses one index for both grids.
        ASSERT_EQ(resolution, data->terrain.resolution);
        // The checked-in picture is what the tool makes from the file's seed and shapes.
        const auto fresh = GenerateHeights(data->terrain);
        int stale = 0;
        // One step of the 16-bit picture is HeightmapRange / 65535. A difference of up to one and
        // a half steps is accepted as rounding, while one of two steps counts as stale.
        for (std::size_t i = 0; i < fresh.size(); ++i) stale += std::fabs(fresh[i] - (*stored)[i]) > HeightmapRange / 65535.0f * 1.5f;
        EXPECT_EQ(stale, 0) << "run quorvale-tools make-heightmap";
    }
    // The tool writes to the streams it is given, so temporary files keep its output out of the
    // test log. Exit code 0 means its own check agrees with the comparison above.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(Tools::MakeHeightmap({"--check"}, out, err), 0);
    std::fclose(out);
    std::fclose(err);
}

TEST(WorldMapFiles, DryLandStaysAboveTheSwimmingHeightOutsideTheLakes)
{
    for (int map = 0; map < MapList::Count(); ++map) {
        SCOPED_TRACE(MapFile(map).string());
        std::string why;
        const auto data = ReadMapFile(MapFile(map), why);
        ASSERT_TRUE(data) << why;
        int resolution = 0;
        const auto heights = ReadHeightmap(data->HeightmapPath(), resolution, why);
        ASSERT_TRUE(heights) << why;
        // A row of n samples has n - 1 gaps. A map of 128 m with 33 samples, for instance, has one
        // every 128 / 32 = 4 m.
        const float step = data->terrain.size / static_cast<float>(resolution - 1);
        int low = 0, lakes = 0;
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x) {
                // The grid is stored row by row along x, with z choosing the row.
                const float h = (*heights)[static_cast<std::size_t>(z * resolution + x)];
                const bool lake = InLake(data->terrain, static_cast<float>(x) * step, static_cast<float>(z) * step);
                // Booleans are added as 0 or 1. A sample inside a lake that lies at or above the
                // water surface, such as a shore, counts as neither a lake sample nor a low one.
                lakes += lake && h < LakeSurface;
                low += !lake && h <= LowestDryGround;
            }
        EXPECT_EQ(low, 0);
        // This guards the check before it: if InLake never matched, or no lake reached below the
        // surface, the map would lack the water it needs.
        EXPECT_GT(lakes, 0) << "each map has a lake below the surface";
    }
}

TEST(WorldMapFiles, HeightmapsRoundTripThroughSixteenBitsAndRefuseBadImages)
{
    TerrainRecipe recipe;
    // 64 m over 17 samples gives 4 m between them, so the lake's middle at (32, 32) falls exactly
    // on grid point (8, 8).
    recipe.size = 64.0f;
    recipe.resolution = 17;
    recipe.shapes.push_back({TerrainShape::Kind::Lake, 32.0f, 32.0f, 12.0f, 3.0f, 30.0f});
    const auto heights = GenerateHeights(recipe);
    const auto png = EncodeHeightmap(heights, recipe.resolution);
    int resolution = 0;
    std::string why;
    const auto back = DecodeHeightmap(png, resolution, why);
    ASSERT_TRUE(back) << why;
    ASSERT_EQ(resolution, 17);
    // Encoding rounds a height to a 16-bit step, so a height may come back up to one step off.
    for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR((*back)[i], heights[i], HeightmapRange / 65535.0f);
    // Row 0 of the grid is z = 0: the lake's middle is low, the map's corners high.
    EXPECT_LT((*back)[8 * 17 + 8], LakeSurface);
    // Index 8 * 17 + 8 = 144 is the middle sample and index 0 is the corner at the origin. A
    // picture read back upside down would still pass these two, since the lake is central.
    EXPECT_GT((*back)[0], LowestDryGround);

    const std::vector<std::uint8_t> junk = {1, 2, 3};
    EXPECT_FALSE(DecodeHeightmap(junk, resolution, why));
    // A grid of 2 by 2 needs four heights. With two given, the encoder answers with an empty
    // picture.
    EXPECT_TRUE(EncodeHeightmap({1.0f, 2.0f}, 2).empty()) << "too few heights for the grid";
}

TEST(WorldMapFiles, EachMapsPictureShowsItsLakeAndLand)
{
    for (int map = 0; map < MapList::Count(); ++map) {
        SCOPED_TRACE(MapFile(map).string());
        const auto picture = MapPicture(MapFile(map), 64);
        ASSERT_TRUE(picture && picture->texture);
        std::string why;
        const auto data = ReadMapFile(MapFile(map), why);
        ASSERT_TRUE(data) << why;
        // Red, green and blue are packed into one number so that a set can count the distinct
        // colours; alpha is left out.
        std::set<std::uint32_t> colours;
        for (const Color32& c : picture->texture->GetPixels32())
            colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
        // More than twenty colours rule out a blank or evenly filled picture.
        EXPECT_GT(colours.size(), 20u);
        // The lake's middle is water blue; the map's first place is a building's brown.
        for (const TerrainShape& s : data->terrain.shapes) {
            if (s.kind != TerrainShape::Kind::Lake) continue;
            // Metres become pixels by the share of the map's size: a lake at x = 512 on a map of
            // 1024 m lies at 512 / 1024 * 64 = pixel 32.
            const Color32 c = picture->texture->GetPixel32(static_cast<int>(s.x / data->terrain.size * 64.0f),
                                                           static_cast<int>(s.z / data->terrain.size * 64.0f));
            EXPECT_GT(c.b, c.g);
            EXPECT_GT(c.b, c.r);
        }
    }
    // A map that cannot be read has no picture, and the caller gets null instead of a placeholder.
    EXPECT_EQ(MapPicture(MapList::MapsFolder() / "no-such-map.json"), nullptr);
}

// ---- A small broken map ------------------------------------------------------------------

class BrokenMapTest : public TestSupport::EngineFixture {
protected:
    // The process id in the folder name keeps test processes running at the same time from writing
    // into each other's maps.
    void SetUp() override
    {
        EngineFixture::SetUp();
        Content::RegisterAll();
        folder = std::filesystem::temp_directory_path() / ("qv-broken-map-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    // The folder goes first, then the base fixture, so the written maps do not outlast the test.
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        EngineFixture::TearDown();
    }
    void Write(const std::string& name, const std::string& text) const
    {
        ASSERT_TRUE(FileSystem::WriteAllTextAtomic(folder / name, text));
    }
    // The map file has to be written before this is called: its terrain recipe is read back to
    // generate the heights, and it also names the path the picture goes to.
    void WriteHeightmap(const std::string& mapName)
    {
        std::string why;
        const auto data = ReadMapFile(folder / mapName, why);
        ASSERT_TRUE(data) << why;
        const auto png = EncodeHeightmap(GenerateHeights(data->terrain), data->terrain.resolution);
        ASSERT_TRUE(FileSystem::WriteAllBytesAtomic(data->HeightmapPath(), png));
    }
    // Only direct children of the root are counted, by the start of their name, so numbered copies
    // are included. A missing root counts as zero.
    static int Count(const char* root, const char* name)
    {
        int n = 0;
        const GameObject* holder = GameObject::Find(root);
        for (std::size_t i = 0; holder != nullptr && i < holder->transform()->childCount(); ++i)
            n += holder->transform()->GetChild(i)->gameObject()->name.rfind(name, 0) == 0;
        return n;
    }

    std::filesystem::path folder;
    TestSupport::GameMessageCapture reports;
};

// Sound and bad entries are mixed on purpose, and reports name an entry by its position in its
// list, bad ones included. Inserting or moving an entry shifts the numbers expected by the test
// below. The lake around (90, 90) with a radius of 16 is what puts the entries at (90, 90) and
// (90, 92) in the water.
constexpr const char* BrokenMap = R"({
  "Size": 128, "Resolution": 33, "Patches": 1, "Seed": 3, "Ground": 16, "Roughness": 1,
  "Heightmap": "broken.png",
  "Shapes": [
    { "Kind": "Lake", "At": [90, 90], "Radius": 16, "Depth": 3 },
    { "Kind": "Volcano", "At": [20, 20], "Radius": 5, "Height": 3 },
    { "Kind": "Hill", "Radius": 5, "Height": 3 }
  ],
  "Places": [
    { "Kind": "Cabin", "At": [60, 40] },
    { "Kind": "Castle", "At": [40, 80] },
    { "Kind": "House", "At": [300, 40] }
  ],
  "Roads": [ { "Points": [[60, 60], [120, 60]], "Width": 5 }, { "Points": [[60, 60]], "Width": 5 } ],
  "Spawns": [
    { "Kind": "Loot", "Set": "Food_Random_1", "At": [70, 70] },
    { "Kind": "Loot", "Set": "Gold_Bars_1", "At": [70, 72] },
    { "Kind": "Car", "Set": "spaceCar", "At": [70, 74] },
    { "Kind": "Animal", "Set": "Sea", "At": [70, 76] },
    { "Kind": "Zombie", "At": [90, 90] },
    { "Kind": "Zombie", "At": [140, 60] },
    { "Kind": "Zombie", "At": [30, 30] },
    { "Kind": "Zombie", "At": [5, 100] },
    { "Kind": "Part", "Set": "Throne_Gold", "At": [80, 30] },
    { "Kind": "Part", "Set": "Table_Wood", "At": [84, 30] },
    { "Kind": "Ghost", "At": [70, 80] },
    { "Kind": "MapCar", "Set": "SpaceJeep", "At": [70, 82] },
    { "Kind": "MapAnimal", "Set": "Dragon", "At": [70, 84] },
    { "Kind": "MapAnimal", "At": [70, 86] },
    { "Kind": "MapAnimal", "Set": "Cow", "At": [90, 92] },
    { "Kind": "MapAnimal", "Set": "Cow", "At": [70, 88] }
  ],
  "PlayerPoints": [[64, 64], [90, 92]]
})";

TEST_F(BrokenMapTest, EachBadEntryIsReportedWithItsFileAndEntryAndTheRestBuilds)
{
    Write("broken.json", BrokenMap);
    // The heightmap is made from the map file just written and must exist before the build, or the
    // map would fall back to flat ground and the entries would not be tested on it.
    WriteHeightmap("broken.json");
    BuildMapScene(folder / "broken.json");
    Frames(1);

    const struct {
        const char* entry;
        const char* why;
    } cases[] = {
        {"Shapes[1] (Volcano)", "no known kind"},
        {"Shapes[2] (Hill)", "\"At\""},
        {"Places[1] (Castle)", "no kind of place"},
        {"Places[2] (House)", "off the map"},
        {"Roads[1]", "two \"Points\""},
        {"Spawns[1] (Loot Gold_Bars_1)", "no loot table"},
        {"Spawns[2] (Car spaceCar)", "no car set"},
        {"Spawns[3] (Animal Sea)", "no animal set"},
        {"Spawns[4] (Zombie)", "in the water"},
        {"Spawns[5] (Zombie)", "off the map"},
        {"Spawns[6] (Zombie)", "sees no position"},
        {"Spawns[7] (Zombie)", "sees no position"},
        {"Spawns[8] (Part Throne_Gold) part Throne_Gold", "no building-part template"},
        {"Spawns[10] (Ghost)", "no kind of spawn"},
        {"Spawns[11] (MapCar SpaceJeep)", "no car"},
        {"Spawns[12] (MapAnimal Dragon)", "no animal"},
        {"Spawns[13] (MapAnimal)", "no animal"},
        {"Spawns[14] (MapAnimal Cow)", "in the water"},
        {"PlayerPoints[1]", "in the water"},
    };
    // A report begins with the file name and the entry's label, for example "broken.json:
    // Shapes[1] (Volcano) is left out: ", so somebody editing a map can find the entry.
    for (const auto& c : cases)
        EXPECT_TRUE(Reported(reports, std::string("broken.json: ") + c.entry + " is left out: ") &&
                    Reported(reports, c.why))
            << c.entry;

    // What is sound still stands.
    ASSERT_NE(GameObject::Find("Cabin"), nullptr);
    // The map lists no bed itself; the one bed comes with the cabin, which shows that the place
    // was built with its furniture.
    EXPECT_EQ(Interactable_Bed::AllBeds.size(), 1u);
    // The first road runs from (60, 60) to (120, 60). 60 / 8 = 7.5 is rounded up to 8 pieces, and
    // the second road adds none because it has a single point.
    EXPECT_EQ(Count("Roads", "TerrainRoad"), 8) << "60 m of road in pieces of 8 m at most";
    EXPECT_EQ(Count("SpawnPoints", "LootPoint"), 2) << "the map's own and the cabin table's";
    // Entry 15 is the sound cow at (70, 88), the last in the list. It shows that the bad entries
    // before it do not stop the reading.
    EXPECT_FALSE(Reported(reports, "Spawns[15]"));
    EXPECT_EQ(Count("SpawnPoints", "MapAnimalPoint"), 2) << "the map's own cow and the cabin pen's chicken";
    ASSERT_NE(PlayerSpawner::Instance.Get(), nullptr);
    // Of the two player points, (90, 92) lies in the lake and is dropped, leaving (64, 64).
    EXPECT_EQ(PlayerSpawner::Instance->positions.size(), 1u);
    // The list of beds is static, so this map's bed is taken out before another test counts beds.
    Interactable_Bed::AllBeds.clear();
}

// A loot point may stand above the ground (an upper floor); a bad height leaves it out.
TEST_F(BrokenMapTest, ALootPointStandsItsHeightAboveTheGroundAndABadHeightIsReported)
{
    Write("upstairs.json", R"({
  "Size": 128, "Resolution": 33, "Patches": 1, "Seed": 3, "Ground": 16, "Roughness": 1,
  "Heightmap": "upstairs.png",
  "Spawns": [
    { "Kind": "Loot", "Set": "Food_Random_1", "At": [70, 70], "Up": 3.4 },
    { "Kind": "Loot", "Set": "Food_Random_1", "At": [74, 70] },
    { "Kind": "Loot", "Set": "Food_Random_1", "At": [78, 70], "Up": -1 },
    { "Kind": "Loot", "Set": "Food_Random_1", "At": [82, 70], "Up": 500 },
    { "Kind": "Loot", "Set": "Food_Random_1", "At": [86, 70], "Up": "upstairs" },
    { "Kind": "Zombie", "At": [90, 70], "Up": 3 }
  ],
  "PlayerPoints": [[64, 64]]
})");
    WriteHeightmap("upstairs.json");
    BuildMapScene(folder / "upstairs.json");
    Frames(1);
    Physics::SyncTransforms();

    // Entries 2, 3 and 4 hold a negative height, one far too large and a text. All three get the
    // same report, which says what the value means.
    for (const char* entry : {"Spawns[2] (Loot Food_Random_1)", "Spawns[3] (Loot Food_Random_1)", "Spawns[4] (Loot Food_Random_1)"})
        EXPECT_TRUE(Reported(reports, std::string("upstairs.json: ") + entry + " is left out: \"Up\" is metres above the ground"))
            << entry;
    EXPECT_TRUE(Reported(reports, "upstairs.json: Spawns[5] (Zombie) is left out: only a loot point takes \"Up\""));
    // The zombie entry is left out as a whole because of its "Up"; it is not placed on the ground
    // with the height ignored.
    EXPECT_EQ(Count("SpawnPoints", "ZombiePoint"), 0);

    // The cabin-less map holds the two sound points: one 3.4 m up, one at the usual metre.
    std::map<float, float> heights;
    const GameObject* points = GameObject::Find("SpawnPoints");
    ASSERT_NE(points, nullptr);
    for (std::size_t i = 0; i < points->transform()->childCount(); ++i) {
        const Transform* t = points->transform()->GetChild(i);
        // Other kinds of spawn point under the same root are passed over, since the heights below
        // are those of loot points.
        if (t->gameObject()->GetComponent<ItemSpawner>() == nullptr) continue;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(t->position(), Vector3::down(), hit, 20.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
        // The map is keyed by the point's x, which tells the two sound points apart: 70 and 74 are
        // whole numbers and so are exact as float keys.
        heights[t->position().x] = t->position().y - hit.point.y;
    }
    // The size is checked before the lookups because operator[] would add a zero for a missing
    // key.
    ASSERT_EQ(heights.size(), 2u);
    // "Up" is added to the usual metre, so 3.4 becomes 1.0 + 3.4 = 4.4 m above the ground.
    EXPECT_NEAR(heights[70.0f], 4.4f, 0.01f);
    EXPECT_NEAR(heights[74.0f], 1.0f, 0.01f);
}

TEST_F(BrokenMapTest, AMissingOrUnreadableFileGivesFlatGroundAtTwentyMetres)
{
    Write("nopicture.json", R"({"Size": 256, "Resolution": 33, "Heightmap": "absent.png"})");
    Write("garbage.json", "{ this is not json");
    // The three files fail at different stages: one is absent, one is not JSON, and one is a
    // readable map whose heightmap is absent.
    const char* files[] = {"absent.json", "garbage.json", "nopicture.json"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // Scene number 40 is registered anew for each file, and loading it replaces the scene of
        // the file before. The file name is captured by value because the builder runs later,
        // inside the load.
        SceneManager::RegisterScene(40, "Broken", [this, file] { BuildMapScene(folder / file); });
        SceneManager::LoadSceneImmediate(40);
        Frames(1);
        Physics::SyncTransforms();
        RaycastHit hit;
        // The ray starts at 60 m and reaches down 100 m, so it meets ground at 20 m after 40 m and
        // would also find ground that lies too low.
        ASSERT_TRUE(Physics::Raycast({100.0f, 60.0f, 100.0f}, Vector3::down(), hit, 100.0f, Physics::AllLayers,
                                     QueryTriggerInteraction::Ignore));
        EXPECT_NEAR(hit.point.y, 20.0f, 0.01f);
        EXPECT_TRUE(hit.collider->gameObject()->CompareTag("Terrain"));
        ASSERT_NE(PlayerSpawner::Instance.Get(), nullptr);
        // No map file gave a player point here, yet the spawner must still offer a place above the
        // fallback ground.
        EXPECT_GT(PlayerSpawner::Instance->RandomRespawnPoint().y, 20.0f);
        EXPECT_TRUE(Reported(reports, "the map is flat ground at 20 m"));
        // Each file has to produce the report by itself, so the messages of the one before are
        // removed.
        reports.messages.clear();
    }
}

// ---- The playable maps, built ------------------------------------------------------------

class WorldMapSceneTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Content::RegisterAll();
    }
    // Beds register in a static list that outlives the scene, and several tests expect exactly
    // one.
    void TearDown() override
    {
        Interactable_Bed::AllBeds.clear();
        EngineFixture::TearDown();
    }
    // The frames let the scene's components start. The sync then brings the colliders up to date,
    // so rays cast right after this call meet the map as it stands.
    void Load(int map)
    {
        SceneManager::LoadSceneImmediate(MapList::SceneOf(map));
        Frames(2);
        Physics::SyncTransforms();
    }
    // Inactive objects are included. A missing root gives an empty list, over which a loop would
    // pass without checking anything, so callers also assert on how much they found.
    static std::vector<GameObject*> Under(const char* rootName)
    {
        std::vector<GameObject*> out;
        GameObject* root = GameObject::Find(rootName);
        if (root == nullptr) return out;
        for (Transform* t : root->GetComponentsInChildren<Transform>(true)) out.push_back(t->gameObject());
        return out;
    }
    TestSupport::GameMessageCapture reports;
};

TEST_F(WorldMapSceneTest, TerrainColliderAndPatchMeshesAgreeAndThePatchesHaveTheirLevels)
{
    Load(0);
    GameObject* terrain = GameObject::Find("Terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_TRUE(terrain->CompareTag("Terrain"));
    EXPECT_EQ(terrain->layer, 10);
    const auto* collider = terrain->GetComponent<TerrainCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->size().x, 1024.0f);

    int patches = 0, shared = 0;
    // The largest differences are kept instead of checking each vertex, so a faulty mesh gives one
    // failure with the worst value.
    float worst = 0.0f, seamGap = 0.0f;
    std::map<std::pair<long, long>, float> seam;
    for (Transform* t : terrain->GetComponentsInChildren<Transform>(true)) {
        // The patches are named "Terrain (" and so on. The bracket tells them from the root
        // "Terrain" and from the levels "Terrain_LOD_0" to "Terrain_LOD_2".
        if (t->gameObject()->name.rfind("Terrain (", 0) != 0) continue;
        ++patches;
        const auto* lod = t->gameObject()->GetComponent<LODGroup>();
        ASSERT_NE(lod, nullptr) << t->gameObject()->name;
        EXPECT_EQ(lod->lodCount(), 3);
        ASSERT_EQ(t->childCount(), 3u);
        for (std::size_t l = 0; l < 3; ++l) {
            EXPECT_EQ(t->GetChild(l)->gameObject()->name, "Terrain_LOD_" + std::to_string(l));
            const auto* filter = t->GetChild(l)->gameObject()->GetComponent<MeshFilter>();
            ASSERT_TRUE(filter && filter->sharedMesh());
            const Matrix4x4 toWorld = t->GetChild(l)->localToWorldMatrix();
            const auto& vertices = filter->sharedMesh()->vertices;
            // Every seventh vertex is sampled, which covers the mesh at a fraction of the cost.
            // The seam check below needs each vertex and so has its own loop.
            for (std::size_t v = 0; v < vertices.size(); v += 7) {
                const Vector3 w = toWorld.MultiplyPoint3x4(vertices[v]);
                // Walking uses the collider and drawing uses the mesh, so a gap between the two
                // would show as feet sunk in the ground or floating above it.
                worst = std::max(worst, std::fabs(collider->SampleHeight(w) - w.y));
            }
            // Seams: where the finest levels of two patches share a vertex, they share its height.
            if (l == 0)
                for (const Vector3& v : vertices) {
                    const Vector3 w = toWorld.MultiplyPoint3x4(v);
                    // Positions are rounded to whole centimetres so that tiny float differences
                    // between patches still give the same key: 256.001 m becomes 25600, as does
                    // 256 m.
                    const auto key = std::make_pair(std::lround(w.x * 100.0f), std::lround(w.z * 100.0f));
                    // emplace keeps the height stored first. When the key is already there, the
                    // vertex belongs to a seam and its height is compared with the stored one.
                    const auto [it, added] = seam.emplace(key, w.y);
                    if (!added) {
                        ++shared;
                        seamGap = std::max(seamGap, std::fabs(it->second - w.y));
                    }
                }
        }
    }
    EXPECT_EQ(patches, 16);
    EXPECT_LT(worst, 0.05f);
    // If no vertices were shared, the gap would stay 0 and the seam check would pass without
    // having compared anything.
    EXPECT_GT(shared, 1000) << "neighbouring patches meet on shared vertices";
    EXPECT_LT(seamGap, 0.001f);
    EXPECT_FALSE(reports.Has(Debugging::MessageLevel::Warning, "World map")) << "the build's terrain file is used";
}

TEST_F(WorldMapSceneTest, AConvertedFileThatDoesNotMatchTheHeightsIsReportedAndTheTerrainConvertedAtLoad)
{
    // The converted terrain files lie in a maps folder beside the built application, not in the
    // folder the map files come from.
    const auto built = std::filesystem::path(QUORVALE_APP_PATH).parent_path() / "maps";
    const auto garbage = std::filesystem::temp_directory_path() / "qv-garbage.qvterrain";
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(garbage, "not a terrain"));
    std::string why;
    const auto frost = ReadMapFile(MapList::MapsFolder() / "frost-lake.json", why);
    ASSERT_TRUE(frost) << why;
    int resolution = 0;
    const auto heights = ReadHeightmap(frost->HeightmapPath(), resolution, why);
    ASSERT_TRUE(heights) << why;
    // The heights are those of frost-lake in all four cases. Its own file is accepted, another
    // map's file does not match, the text file cannot be read, and an empty path means that no
    // converted file was given.
    const struct {
        std::filesystem::path file;
        const char* report;
    } cases[] = {{built / "frost-lake.qvterrain", nullptr},
                 {built / "red-canyon.qvterrain", "is older than its heightmap"},
                 {garbage, "cannot be read"},
                 {{}, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        GameObject* terrain = BuildTerrain(*heights, resolution, frost->terrain.size, frost->patchesPerRow, c.file);
        // With an expected report its text must appear. Without one, "converted at load" must not
        // appear, so neither a matching file nor an empty path causes a complaint.
        EXPECT_EQ(c.report != nullptr, Reported(reports, c.report ? c.report : "converted at load"));
        const auto* collider = terrain->GetComponent<TerrainCollider>();
        int patches = 0;
        for (Transform* t : terrain->GetComponentsInChildren<Transform>(true)) {
            if (t->gameObject()->name.rfind("Terrain (", 0) != 0) continue;
            ++patches;
            const auto& vertices = t->GetChild(0)->gameObject()->GetComponent<MeshFilter>()->sharedMesh()->vertices;
            // Whatever the source of the meshes, they must fit the collider. The middle vertex is
            // passed on untransformed, which works as long as the patch meshes are laid out in the
            // terrain's own coordinates and the terrain stands at the origin.
            EXPECT_NEAR(collider->SampleHeight(vertices[vertices.size() / 2]), vertices[vertices.size() / 2].y, 0.05f);
        }
        EXPECT_EQ(patches, 4);
        // The terrain is destroyed, with a frame for it to go, before the next case builds its own
        // in the same place.
        Engine::Destroy(terrain);
        Frames(1);
        reports.messages.clear();
    }
    std::filesystem::remove(garbage);
}

TEST_F(WorldMapSceneTest, PlacesAreGeneratedPartsOnTheGridWithWorkingDoorsAndOneBed)
{
    Load(0);
    int parts = 0, offGrid = 0, saved = 0;
    std::vector<Interactable_Hinge*> doors;
    for (GameObject* go : Under("Places")) {
        if (auto* d = go->GetComponent<BuildingDescription>()) {
            ++parts;
            // The count is of parts in a state other than Generated, so a single part marked
            // differently makes the check below fail.
            saved += d->buildingState != BuildingDescription::BuildingState::Generated;
            const std::string& name = go->name;
            if (name.rfind("Floor_Wood", 0) == 0 || name.rfind("Roof_Wood", 0) == 0) {
                const Vector3 p = go->transform()->position();
                // std::remainder measures to the nearest multiple of 4, on either side: 7.995
                // gives -0.005 and is on the grid, where fmod would give 3.995.
                offGrid += std::fabs(std::remainder(p.x, 4.0f)) > 0.01f || std::fabs(std::remainder(p.z, 4.0f)) > 0.01f;
            }
        }
        if (auto* hinge = go->GetComponent<Interactable_Hinge>()) doors.push_back(hinge);
    }
    EXPECT_GT(parts, 300);
    EXPECT_EQ(saved, 0) << "map parts are never saved";
    EXPECT_EQ(offGrid, 0);
    ASSERT_GT(doors.size(), 12u);
    EXPECT_EQ(Interactable_Bed::AllBeds.size(), 1u) << "the cabin's bed is the map's one bed";
    ASSERT_NE(GameObject::Find("FuelPump"), nullptr);
    EXPECT_TRUE(GameObject::Find("FuelPump")->CompareTag("FuelTank"));

    std::vector<float> before;
    for (auto* door : doors) {
        // The angles are taken before the toggle because houses face different ways, so a closed
        // door has no fixed angle.
        before.push_back(door->transform()->localEulerAngles().y);
        door->ToggleState();
    }
    Frames(150);
    for (std::size_t i = 0; i < doors.size(); ++i) {
        // DeltaAngle takes the short way round the circle: a door that goes from 350 to 80 degrees
        // has turned 90, not 270.
        const float turned = std::fabs(Mathf::DeltaAngle(before[i], doors[i]->transform()->localEulerAngles().y));
        EXPECT_GT(turned, 60.0f) << doors[i]->transform()->parent()->gameObject()->name << " at "
                                 << doors[i]->transform()->position().x << ", " << doors[i]->transform()->position().z;
    }
}

TEST_F(WorldMapSceneTest, EveryWindowOfTheMapSlidesOpen)
{
    Load(0);
    std::vector<Interactable_Slide*> windows;
    for (GameObject* go : Under("Places"))
        if (auto* slide = go->GetComponent<Interactable_Slide>()) windows.push_back(slide);
    // Every house has three below and four above, the other places their own.
    ASSERT_GE(windows.size(), 79u);
    std::vector<Vector3> before;
    for (auto* window : windows) {
        // Local positions are compared, so the way a house faces does not matter to the distance a
        // window has moved.
        before.push_back(window->transform()->localPosition());
        window->ToggleState();
    }
    Frames(150);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Vector3 p = windows[i]->transform()->position();
        // A window blocked by its frame or by a neighbouring part would stop short of 0.8 m, and
        // the failure text says which one it is.
        EXPECT_GT((windows[i]->transform()->localPosition() - before[i]).magnitude(), 0.8f)
            << windows[i]->transform()->parent()->gameObject()->name << " at " << p.x << ", " << p.y << ", " << p.z;
    }
}

// The building part a ray met (its pieces are children of the part).
std::string PartName(const RaycastHit& hit)
{
    const Collider* collider = hit.collider.Get();
    // A hit without a collider, or on something outside a building part, gives a name that matches
    // no part, so callers can compare names without testing for null.
    const auto* part = collider != nullptr ? collider->gameObject()->GetComponentInParent<BuildingDescription>() : nullptr;
    return part != nullptr ? part->gameObject()->name : "<no part>";
}

// A body of the player's size walked by its velocity, as the movement drives it, towards each
// point in turn; answers where it ends.
Vector3 Walk(const Vector3& start, const std::vector<Vector3>& points, int frames, const std::function<void(int)>& run)
{
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition(start);
    auto* body = walker->AddComponent<Rigidbody>();
    body->SetMass(10.0f);
    // Without frozen rotation the capsule would tip over at the first step it meets.
    body->SetFreezeRotation(true);
    auto* capsule = walker->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    // At 1.6 m tall the body's centre is 0.8 m above whatever it stands on, which is the 0.8 added
    // to floor heights in the tests below.
    capsule->SetHeight(1.6f);
    std::size_t next = 0;
    // The walk ends when the points are used up or the frames run out. A body held by a railing
    // therefore uses all its frames and stops there, without an error of its own.
    for (int i = 0; i < frames && next < points.size(); ++i) {
        const Vector3 p = walker->transform()->position();
        Vector3 to = points[next] - p;
        // Height is ignored, so a target is reached by its place on the plan; a target's y has no
        // influence on the walk.
        to.y = 0.0f;
        // At 2.5 m/s and 60 frames a second the body moves about 0.04 m a frame, so it cannot step
        // over a circle of 0.25 m around the point.
        if (to.magnitude() < 0.25f) {
            ++next;
            continue;
        }
        const Vector3 v = to.normalized() * 2.5f;
        // The vertical speed is carried over from the physics. Setting it to zero each frame would
        // cancel gravity and the lift the steps give.
        body->SetVelocity({v.x, body->velocity().y, v.z});
        run(1);
    }
    // Thirty more frames let the body settle on the surface before its position is read.
    run(30);
    const Vector3 end = walker->transform()->position();
    Engine::Destroy(walker);
    // A frame after the destruction removes the capsule, so rays cast by the caller do not meet
    // it.
    run(1);
    return end;
}

TEST_F(WorldMapSceneTest, EveryHouseHasStairsABodyWalksUpToTheUpperFloor)
{
    Load(0);
    std::vector<Transform*> stairs;
    for (GameObject* go : Under("Places"))
        if (go->name.rfind("Stairs_Wood", 0) == 0) stairs.push_back(go->transform());
    ASSERT_GE(stairs.size(), 10u) << "the town's houses";

    // From the floor in front of the foot, up the flight, then a step onto the upper floor.
    for (Transform* flight : {stairs.front(), stairs.back()}) {
        SCOPED_TRACE(flight->parent()->gameObject()->name);
        // The points are in the flight's own space, so they hold whichever way the house faces.
        // The flight runs from z = -3 to 3: the body starts 1 m in front of the foot, heads for a
        // point just short of the top and then 1.5 m beyond it.
        const Vector3 start = flight->TransformPoint({0.0f, 0.85f, -4.0f});
        const Vector3 top = flight->TransformPoint({0.0f, 4.0f, 2.9f});
        const Vector3 upstairs = flight->TransformPoint({0.0f, 4.0f, 4.5f});
        // 900 frames at 1/60 s are 15 s, enough for 37.5 m at walking speed, while the way is 8.5
        // m. Running out of frames therefore means that the body got stuck.
        const Vector3 end = Walk(start, {top, upstairs}, 900, [this](int n) { Frames(n, 1.0f / 60.0f); });
        // A storey is 3.2 m. For stairs at a height of 18 m, the upper floor is at 21.2 and the
        // body's centre is expected at 22.0.
        const float upperFloor = flight->position().y + 3.2f;
        EXPECT_NEAR(end.y, upperFloor + 0.8f, 0.15f) << "standing on the upper floor";
        EXPECT_LT((Vector3(end.x, 0.0f, end.z) - Vector3(upstairs.x, 0.0f, upstairs.z)).magnitude(), 0.5f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(end, Vector3::down(), hit, 2.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
        // The upper floor is laid with the part also used for roofs, so that is the name the ray
        // must meet. Any other name means the body stands on a step or on furniture.
        EXPECT_EQ(PartName(hit).rfind("Roof_Wood", 0), 0u) << "the upper floor's slab, not " << PartName(hit);
    }
}

TEST_F(WorldMapSceneTest, BothStairsTemplatesLeadABodyUpOneStoreyOntoTheNextFloor)
{
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 m high with its centre at -0.5, so its top is at exactly 0 and heights below
    // can be read as metres above the ground.
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    // The two templates differ in length, and the slab and the walking points are placed from this
    // half length.
    const struct {
        const char* name;
        float halfLength;
    } cases[] = {{"Stairs_Wood", 3.0f}, {"Stairs2_Wood", 3.6f}};
    // The two set-ups stand 8 m apart along x, so the parts of the first are out of the way of the
    // second.
    float x = -8.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameObject* prefab = Resources::Load<GameObject>(std::string("ItemBuildingPrefab/") + c.name);
        ASSERT_NE(prefab, nullptr);
        Instantiate(prefab, Vector3(x, 0.0f, 0.0f), Quaternion::identity());
        // The next floor's slab, its top 3.2 m up, from the stairs' top end on.
        const GameObject* slab = Resources::Load<GameObject>("ItemBuildingPrefab/Roof_Wood");
        // The slab's origin is at 3.0 for a top at 3.2. For the 3.0 half length its centre is at z
        // = 5, which leaves neither a gap nor an overlap at the top step.
        Instantiate(slab, Vector3(x, 3.0f, c.halfLength + 2.0f), Quaternion::identity());
        Frames(1);
        Physics::SyncTransforms();
        // The body starts 1 m before the foot, is led to 0.1 m short of the top end so that it
        // climbs the flight straight, and then goes 1.5 m onto the slab.
        const Vector3 end = Walk({x, 0.85f, -c.halfLength - 1.0f}, {{x, 0.0f, c.halfLength - 0.1f}, {x, 0.0f, c.halfLength + 1.5f}},
                                 900, [this](int n) { Frames(n, 1.0f / 60.0f); });
        EXPECT_NEAR(end.y, 3.2f + 0.8f, 0.15f);
        EXPECT_NEAR(end.z, c.halfLength + 1.5f, 0.5f);
        x += 8.0f;
    }
}

// Both stair templates carry railings on both sides: a body half-way up (on the flight, or the
// landing of the two-flight stairs) walking off sideways stays on it.
TEST_F(WorldMapSceneTest, BothStairsTemplatesHoldABodyWalkingOffTheirSides)
{
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    float x = -8.0f;
    for (const char* name : {"Stairs_Wood", "Stairs2_Wood"}) {
        const GameObject* prefab = Resources::Load<GameObject>(std::string("ItemBuildingPrefab/") + name);
        ASSERT_NE(prefab, nullptr);
        Instantiate(prefab, Vector3(x, 0.0f, 0.0f), Quaternion::identity());
        Frames(1);
        Physics::SyncTransforms();
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(std::string(name) + (side < 0.0f ? " left" : " right"));
            // Half a storey is 1.6 m and the body's half height 0.8, so a start at 1.6 + 0.95 lets
            // it drop onto the step from a small height. The target 3 m to the side is not meant
            // to be reached: the body pushes against the railing for all 240 frames, which is 4 s.
            const Vector3 end = Walk({x, 1.6f + 0.95f, 0.0f}, {{x + side * 3.0f, 0.0f, 0.0f}}, 240,
                                     [this](int n) { Frames(n, 1.0f / 60.0f); });
            EXPECT_LT(std::fabs(end.x - x), 0.6f) << "within the steps' width";
            // On the ground the centre would be at 0.8. Staying above 2.0 means that the feet are
            // still more than 1.2 m up.
            EXPECT_GT(end.y, 1.2f + 0.8f) << "still up on the stairs, not on the ground";
        }
        x += 8.0f;
    }
}

// The stairwell's railings: a body walking on the upper floor towards the opening stops at them
// and stays upstairs, from each open side (the house's own metres: the opening spans x 2..6,
// z 2..6, the stairs arrive at z 2 over x 4.6..5.8).
TEST_F(WorldMapSceneTest, ABodyWalkingOnTheUpperFloorTowardsTheStairwellIsStoppedByItsRailing)
{
    Load(0);
    std::vector<Transform*> stairs;
    for (GameObject* go : Under("Places"))
        if (go->name.rfind("Stairs_Wood", 0) == 0) stairs.push_back(go->transform());
    ASSERT_GE(stairs.size(), 10u);
    // The flight stands at (5.2, 5.0) turned half round: the house's (x, z) is its (5.2 - x, 5.0 - z).
    auto at = [](Transform* flight, float x, float z) { return flight->TransformPoint({5.2f - x, 4.05f, 5.0f - z}); };
    // Each target lies inside the opening, so without a railing the walk would end in a fall down
    // the stairwell.
    const struct {
        const char* side;
        float fromX, fromZ, toX, toZ;
    } cases[] = {
        {"left, over the front room", 0.0f, 4.0f, 4.0f, 4.0f},
        {"back, over the kitchen", 3.5f, 8.5f, 3.5f, 4.0f},
        {"front, beside the stairs' top", 3.0f, 0.0f, 3.0f, 4.0f},
    };
    for (Transform* flight : {stairs.front(), stairs.back()}) {
        const float upperFloor = flight->position().y + 3.2f;
        for (const auto& c : cases) {
            SCOPED_TRACE(flight->parent()->gameObject()->name + " " + c.side);
            // 300 frames allow 12.5 m of walking and the longest way here is 4.5 m, so the body
            // has plenty of time to get through if nothing stops it.
            const Vector3 end = Walk(at(flight, c.fromX, c.fromZ), {at(flight, c.toX, c.toZ)}, 300,
                                     [this](int n) { Frames(n, 1.0f / 60.0f); });
            EXPECT_NEAR(end.y, upperFloor + 0.8f, 0.15f) << "still on the upper floor";
            const Vector3 local = flight->InverseTransformPoint(end);
            // This reverses the helper above and gives the end position on the house's plan again,
            // where the opening's limits are known.
            const float x = 5.2f - local.x, z = 5.0f - local.z;
            EXPECT_FALSE(x > 1.9f && x < 6.0f && z > 1.9f && z < 6.1f) << "at " << x << ", " << z << ": inside the stairwell";
        }
    }
}

// Upper-floor loot points roll their item onto the upper floor: it lies there, storeys above
// the ground under the house.
TEST_F(WorldMapSceneTest, LootPointsOnTheUpperFloorsDropTheirItemsOntoTheUpperFloor)
{
    Load(0);
    std::vector<ItemSpawner*> upstairs;
    for (GameObject* go : Under("SpawnPoints")) {
        auto* point = go->GetComponent<ItemSpawner>();
        if (point == nullptr) continue;
        const Vector3 p = go->transform()->position();
        // The terrain's own height under the point, not the house's floors.
        RaycastHit hit;
        // A single ray would stop at the floor below the point. All hits are gone through and the
        // one on the terrain is kept; if there is none, the hit stays empty and the assertion
        // below reports it.
        for (const RaycastHit& h : Physics::RaycastAll(p, Vector3::down(), 30.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore))
            if (h.collider && h.collider->gameObject()->CompareTag("Terrain")) hit = h;
        ASSERT_TRUE(hit.collider) << go->name << " has no ground below";
        // A loot point normally stands 1 m above the ground, so more than 3 m picks out those on
        // an upper floor.
        if (p.y - hit.point.y > 3.0f) upstairs.push_back(point);
    }
    ASSERT_GE(upstairs.size(), 20u) << "clothes and medicine on each town house's upper floor";
    // The game scene's catalogues and drops, as the map is played beside them.
    Content::AddGameDatabases(GameObject::Create("Databases"));
    GameObject::Create("LootDropManager")->AddComponent<LootDropManager>();
    Frames(1);

    int dropped = 0;
    for (ItemSpawner* point : upstairs) {
        // A table may roll nothing: a fresh roll until it gives an item.
        for (int roll = 0; roll < 40 && point->itemSpawned.Get() == nullptr; ++roll) {
            ItemSpawner::ToggleGlobalSpawn();
            point->Spawn();
        }
        if (point->itemSpawned.Get() != nullptr) ++dropped;
    }
    // Because empty points are passed over, this minimum makes sure that enough items are really
    // checked.
    ASSERT_GE(dropped, 15);
    // One second of physics gives an item that is not held up by the floor time to fall well below
    // it.
    Frames(60, 1.0f / 60.0f);
    for (ItemSpawner* point : upstairs) {
        const GameObject* item = point->itemSpawned.Get();
        if (item == nullptr) continue;
        const Vector3 p = point->transform()->position(), i = item->transform()->position();
        SCOPED_TRACE(point->gameObject()->name + " " + item->name);
        // The point stands over the table on the upper floor, 1.3 m up; the item rests on either.
        EXPECT_GT(i.y, p.y - 1.5f) << "fell below the upper floor";
        EXPECT_LT(i.y, p.y + 0.5f);
        EXPECT_LT((Vector3(i.x, 0.0f, i.z) - Vector3(p.x, 0.0f, p.z)).magnitude(), 1.5f);
    }
}

// A dead animal's heavy body falls over onto the meat it drops, and the player shoves that body
// about: the meat must stay on the pen's ground, never fall through the terrain for ever.
TEST_F(WorldMapSceneTest, MeatDroppedInTheCabinsPenStaysOnTheGroundWhateverPressesOnIt)
{
    Load(0);
    const GameObject* cabin = GameObject::Find("Cabin");
    ASSERT_NE(cabin, nullptr);
    const AnimalSpawner* pen = nullptr;
    for (GameObject* go : Under("SpawnPoints"))
        if (auto* point = go->GetComponent<AnimalSpawner>();
            point != nullptr && (pen == nullptr || Vector3::Distance(go->transform()->position(), cabin->transform()->position()) <
                                                       Vector3::Distance(pen->transform()->position(), cabin->transform()->position())))
            pen = point;
    ASSERT_NE(pen, nullptr);
    Content::AddGameDatabases(GameObject::Create("Databases"));
    auto* loot = GameObject::Create("LootDropManager")->AddComponent<LootDropManager>();
    Frames(1);
    ASSERT_NE(ItemDatabase::Instance.Get(), nullptr);
    const GameObject* ragdoll = Resources::Load<GameObject>(Content::RagdollTemplatePath);
    ASSERT_NE(ragdoll, nullptr);

    // The cases cover the meat alone, under a body, and already beneath the surface, where no
    // contact with the ground would push it back up.
    const struct {
        const char* name;
        Vector3 offset;   // from the pen's point
        float pressedUnder; // metres the meat is shoved under the ground at once
        bool bodyOnTop;
    } cases[] = {
        {"lying alone", {0.0f, 0.0f, 0.0f}, 0.0f, false},
        {"a body falls over onto it", {1.0f, 0.0f, 0.5f}, 0.0f, true},
        {"shoved just under the ground", {-1.0f, 0.0f, 0.0f}, 1.0f, false},
        {"shoved deep under the ground with a body on top", {0.0f, 0.0f, -1.0f}, 8.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at = pen->transform()->position() + c.offset;
        RaycastHit ground;
        // The ray starts 20 m above the spot and passes through anything built there; just the
        // terrain hit is kept as the ground height.
        for (const RaycastHit& h : Physics::RaycastAll(at + Vector3(0.0f, 20.0f, 0.0f), Vector3::down(), 60.0f, Physics::AllLayers,
                                                        QueryTriggerInteraction::Ignore))
            if (h.collider && h.collider->gameObject()->CompareTag("Terrain")) ground = h;
        ASSERT_TRUE(ground.collider);
        GameObject* meat = loot->DropItem(ItemDatabase::Instance->GetItem(std::string_view("Chicken_Raw")),
                                          ground.point + Vector3(0.0f, 0.5f, 0.0f), false);
        ASSERT_NE(meat, nullptr);
        ASSERT_NE(meat->GetComponent<Rigidbody>(), nullptr) << "a world item lies on a body of its own";
        // Moving the transform puts the meat under the surface at once. Over ground at 18 m, it is
        // dropped at 18.5 and the deepest case sets it to 10.5.
        if (c.pressedUnder > 0.0f) meat->transform()->SetPosition(meat->transform()->position() - Vector3(0.0f, c.pressedUnder, 0.0f));
        GameObject* body = c.bodyOnTop ? Instantiate(ragdoll, ground.point + Vector3(0.0f, 1.2f, 0.0f), Quaternion::identity()) : nullptr;
        // The shove is added back so that the lowest height starts from the drop height, not from
        // the depth the test itself caused.
        float lowest = meat->transform()->position().y + c.pressedUnder;
        for (int frame = 0; frame < 300; ++frame) {
            Frames(1, 1.0f / 60.0f);
            // The first frame is left out, which gives the item one frame to get back above the
            // ground after the shove.
            if (frame > 0) lowest = std::min(lowest, meat->transform()->position().y);
        }
        const Vector3 rest = meat->transform()->position();
        // On the ground after five seconds, or on the body still lying on that spot.
        EXPECT_GT(rest.y, ground.point.y - 0.3f);
        // With a body beneath it the meat may rest higher, so the upper limit is 2 m instead of
        // 0.3 m.
        EXPECT_LT(rest.y, ground.point.y + (c.bodyOnTop ? 2.0f : 0.3f));
        EXPECT_GT(lowest, ground.point.y - 1.0f) << "never fell on under the ground";
        EXPECT_LT((Vector3(rest.x, 0.0f, rest.z) - Vector3(at.x, 0.0f, at.z)).magnitude(), 2.0f);
        // Both objects are removed, and a frame passes, so that nothing from this case lies on the
        // spot of the next.
        Destroy(meat);
        if (body != nullptr) Destroy(body);
        Frames(1);
    }
}

TEST_F(WorldMapSceneTest, ANewCharacterWakesInsideTheCabinBesideTheBedWithRoomToStand)
{
    Load(0);
    ASSERT_EQ(Interactable_Bed::AllBeds.size(), 1u);
    // A bare player object is enough, as the test is about the place Spawn chooses and not about
    // the full template.
    auto* player = GameObject::Create("Player")->AddComponent<PlayerSetup>();
    player->Spawn();
    const Vector3 at = player->transform()->position();
    // The waking place is the bed's position moved by 1 m along each axis, so turning or moving
    // the cabin's bed can put it into a wall. The checks below guard against that.
    EXPECT_LT((at - (Interactable_Bed::AllBeds.back()->transform()->position() + Vector3(1.0f, 1.0f, 1.0f))).magnitude(), 1e-4f);
    // The player is removed before the rays are cast, so that they can meet nothing but the cabin.
    Destroy(player->gameObject());
    Frames(1);
    Physics::SyncTransforms();

    // Under the cabin's roof, over its floor, within its walls.
    const GameObject* cabin = GameObject::Find("Cabin");
    ASSERT_NE(cabin, nullptr);
    RaycastHit down, up;
    ASSERT_TRUE(Physics::Raycast(at, Vector3::down(), down, 3.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(PartName(down).rfind("Floor_Wood", 0), 0u) << PartName(down);
    EXPECT_LT(at.y - down.point.y, 1.1f) << "the body's feet are close over the floor";
    ASSERT_TRUE(Physics::Raycast(at, Vector3::up(), up, 5.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(PartName(up).rfind("Roof_Wood", 0), 0u) << PartName(up);
    // The rays go along the world's axes from the body's centre, and each must end on something
    // within 12 m, but not closer than the body's radius with a little room.
    for (const Vector3& direction : {Vector3::forward(), Vector3::back(), Vector3::left(), Vector3::right()}) {
        RaycastHit side;
        ASSERT_TRUE(Physics::Raycast(at, direction, side, 12.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
            << "walls on every side";
        EXPECT_GT(side.distance, 0.35f) << "room for the body's radius";
    }
    // The body the player stands in (radius 0.3, 1.6 m tall) meets nothing solid there.
    for (float dy : {-0.5f, 0.0f, 0.5f})
        EXPECT_FALSE(Physics::CheckSphere(at + Vector3(0.0f, dy, 0.0f), 0.3f, Physics::DefaultRaycastLayers,
                                          QueryTriggerInteraction::Ignore))
            << dy;
}

TEST_F(WorldMapSceneTest, EverySpawnPointStandsOnDryGroundInsideItsMap)
{
    for (int map = 0; map < MapList::Count(); ++map) {
        SCOPED_TRACE(map);
        Load(map);
        EXPECT_FALSE(reports.Has(Debugging::MessageLevel::Warning, "Map file")) << "the game's maps have no bad entries";
        const float size = map == 0 ? 1024.0f : 512.0f;
        // Kinds are counted by component. A kind that was not found reads as 0 when looked up, so
        // it fails its minimum below.
        std::map<std::string, int> kinds;
        auto check = [&](const Vector3& p, const std::string& what) {
            // The distance from the origin catches points that were never given a position, which
            // would pile up near the map's corner.
            EXPECT_TRUE(p.x > 10.0f && p.z > 10.0f && p.x < size && p.z < size && p.magnitude() > 50.0f) << what;
            RaycastHit hit;
            // The ray starts 2 m above the point, so a point slightly inside the ground still
            // finds the surface, and it ends 8 m below the point.
            EXPECT_TRUE(Physics::Raycast(p + Vector3(0.0f, 2.0f, 0.0f), Vector3::down(), hit, 10.0f, Physics::DefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore))
                << what << " sees no ground";
            EXPECT_GT(hit.point.y, LowestDryGround) << what;
        };
        for (GameObject* go : Under("SpawnPoints")) {
            if (go->GetComponent<AISpawner>()) ++kinds["zombie"];
            else if (go->GetComponent<ItemSpawner>()) ++kinds["loot"];
            else if (go->GetComponent<AnimalSpawner>()) ++kinds["animal"];
            else if (go->GetComponent<CarSpawner>()) ++kinds["car"];
            else continue;
            check(go->transform()->position(), go->name);
        }
        ASSERT_NE(PlayerSpawner::Instance.Get(), nullptr);
        for (const Vector3& p : PlayerSpawner::Instance->positions) check(p, "player point");
        // The large map must offer at least 12 player points and the smaller ones 6.
        EXPECT_GE(PlayerSpawner::Instance->positions.size(), map == 0 ? 12u : 6u);
        EXPECT_GE(kinds["zombie"], 2);
        EXPECT_GE(kinds["loot"], 3);
        EXPECT_GE(kinds["animal"], 1);
        EXPECT_GE(kinds["car"], 2);
        EXPECT_NE(GameObject::Find("Water"), nullptr);
        EXPECT_NE(GameObject::Find("Water")->GetComponent<WaterAnimation>(), nullptr);
        // The next map's check for warnings needs an empty list to start from.
        reports.messages.clear();
    }
}

TEST_F(WorldMapSceneTest, AFuelledCarStandsByTheCabinInEveryNewWorld)
{
    // The first drive of a new player must not hang on a car set's roll.
    Load(0);
    ASSERT_EQ(Interactable_Bed::AllBeds.size(), 1u);
    const Vector3 bed = Interactable_Bed::AllBeds.front()->transform()->position();
    const CarControlListener* nearest = nullptr;
    for (GameObject* go : Under("SpawnPoints")) {
        const MapCarPoint* point = go->GetComponent<MapCarPoint>();
        // A point may have no car, and objects without the component are passed over too, so both
        // cases end as null before the distances are compared.
        const CarControlListener* car = point != nullptr ? point->SpawnedCar() : nullptr;
        if (car != nullptr && (nearest == nullptr || Vector3::Distance(car->transform()->position(), bed) <
                                                         Vector3::Distance(nearest->transform()->position(), bed)))
            nearest = car;
    }
    ASSERT_NE(nearest, nullptr);
    // The nearest car is within a short walk of the bed where a new character wakes. A car farther
    // off would belong to another place on the map.
    EXPECT_LT(Vector3::Distance(nearest->transform()->position(), bed), 30.0f);
    EXPECT_EQ(nearest->carFuel, nearest->max_CarFuel);
    EXPECT_GT(nearest->carHealth, 0.0f);
}

// The game's catalogue, loot tables and loot-drop manager, which the game scene holds beside a map.
void AddLootDrops()
{
    GameObject* holder = GameObject::Create("Databases");
    holder->AddComponent<ItemDatabase>();
    holder->AddComponent<ItemSpawnDatabase>();
    GameObject::Create("LootDropManager")->AddComponent<LootDropManager>();
}

TEST_F(WorldMapSceneTest, TheCabinTableHoldsAnItemAtEveryRollAndTreesStandBesideTheCabin)
{
    Load(0);
    AddLootDrops();
    ASSERT_EQ(Interactable_Bed::AllBeds.size(), 1u);
    const Vector3 bed = Interactable_Bed::AllBeds.front()->transform()->position();
    // As no name marks the cabin's table, the loot point nearest to the bed is taken, and the 8 m
    // limit below confirms that it belongs to the cabin.
    ItemSpawner* table = nullptr;
    for (GameObject* go : Under("SpawnPoints"))
        if (auto* point = go->GetComponent<ItemSpawner>();
            point != nullptr && (table == nullptr || Vector3::Distance(go->transform()->position(), bed) <
                                                         Vector3::Distance(table->transform()->position(), bed)))
            table = point;
    ASSERT_NE(table, nullptr);
    ASSERT_LT(Vector3::Distance(table->transform()->position(), bed), 8.0f) << "the cabin's own table";
    // A new player's first find is there whatever the seed, every generation.
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        Random::InitState(seed);
        ItemSpawner::ToggleGlobalSpawn();
        table->Spawn();
        EXPECT_NE(table->itemSpawned.Get(), nullptr) << "seed " << seed;
    }

    // Trees to fell a short walk from the cabin, clear of its walls, its door's path, its fire and its car.
    GameplayManager::SaveApplied.Raise();
    // Raising the event starts the vegetation, and the frames after it let the trees be created.
    Frames(10);
    const GameObject* cabin = GameObject::Find("Cabin");
    ASSERT_NE(cabin, nullptr);
    std::vector<Vector3> keepClear{cabin->transform()->position(), bed};
    // Names are compared by their start, so numbered or cloned parts are found as well.
    for (Transform* t : cabin->GetComponentsInChildren<Transform>())
        if (t->gameObject()->name.starts_with("Door_Wood") || t->gameObject()->name.starts_with("CookingSpot"))
            keepClear.push_back(t->position());
    for (GameObject* go : Under("SpawnPoints"))
        if (go->GetComponent<MapCarPoint>() != nullptr) keepClear.push_back(go->transform()->position());
    // The five places are the cabin, its bed, one door, one cooking spot and one car point. A
    // second door or map car changes the count, and then the clearances have to be looked at
    // again.
    ASSERT_EQ(keepClear.size(), 5u);
    int near = 0;
    for (const auto& spawner : VegetationMainSpawner::MainSpawnerInstances) {
        // The list of spawners may hold ones that are gone, and it mixes kinds of vegetation, so
        // both are sorted out here.
        if (!spawner || spawner->MainSpawnerType != Global::Types::SpawnerType::VegetationMainSpawnerType::Tree) continue;
        for (Transform* tree : spawner->transform()->GetChild(0)->GetComponentsInChildren<Transform>()) {
            // The children of a tree are in the list too. Requiring the holder as the parent
            // counts each tree once.
            if (tree->parent() != spawner->transform()->GetChild(0)) continue;
            const Vector3 at = tree->position();
            if (Vector3::Distance(at, bed) > 40.0f) continue;
            ++near;
            // The tree is given the height of the place it is compared with, so the 12 m are
            // measured on the plan and a slope does not add to them.
            for (const Vector3& p : keepClear)
                EXPECT_GT(Vector3::Distance({at.x, p.y, at.z}, p), 12.0f) << "a tree at " << at.x << ", " << at.z;
        }
    }
    EXPECT_GE(near, 2) << "trees within 40 m of the cabin's bed";
}

TEST_F(WorldMapSceneTest, EveryTableLootPointLaysItsItemOnTheTableTop)
{
    for (int map = 0; map < MapList::Count(); ++map) {
        SCOPED_TRACE(map);
        Load(map);
        AddLootDrops();
        int tables = 0;
        for (GameObject* go : Under("SpawnPoints")) {
            auto* point = go->GetComponent<ItemSpawner>();
            if (point == nullptr) continue;
            // From a little above the point, under any upper floor: the table's top if it stands on one.
            RaycastHit below;
            // The ray starts 1 m above the point and is 4 m long, so it reaches 3 m below it. A
            // point counts as a table point when the first thing met is a table part.
            if (!Physics::Raycast(go->transform()->position() + Vector3(0.0f, 1.0f, 0.0f), Vector3::down(), below, 4.0f,
                                  Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore) ||
                PartName(below).rfind("Table_Wood", 0) != 0)
                continue;
            ++tables;
            // A spawn rate of 1 takes the chance of an empty roll away, so a missing item is a
            // failure and not bad luck.
            point->spawnRate = 1.0f;
            ItemSpawner::ToggleGlobalSpawn();
            point->Spawn();
            GameObject* item = point->itemSpawned.Get();
            ASSERT_NE(item, nullptr) << go->name;
            // The new item's collider has to be synced before its bounds are read, since no frame
            // has run since the spawn.
            Physics::SyncTransforms();
            const Collider* body = item->GetComponentInChildren<Collider>();
            ASSERT_NE(body, nullptr);
            // On the top, not through it on the floor inside the table.
            EXPECT_GT(body->bounds().min().y, below.point.y - 0.05f) << go->name << " " << item->name;
            EXPECT_LT(body->bounds().min().y, below.point.y + 0.3f) << go->name << " " << item->name;
            // The destroyed items go in the frame at the end of the loop, before the next map is
            // loaded.
            Destroy(item);
        }
        EXPECT_GE(tables, 3);
        Frames(1);
    }
}

TEST_F(WorldMapSceneTest, ThePathsLeadFromTheCabinToTownFarmAndCheckpoint)
{
    Load(0);
    // With a single active surface, each path below runs on one mesh for the whole map.
    ASSERT_EQ(NavMeshSurface::ActiveSurfaces().size(), 1u);
    ASSERT_EQ(Interactable_Bed::AllBeds.size(), 1u);
    // The start is moved 8 m along -z from the bed, so that the path begins away from the bed
    // itself.
    const Vector3 cabin = Interactable_Bed::AllBeds.back()->transform()->position() + Vector3(0.0f, 0.0f, -8.0f);
    const struct {
        const char* name;
        Vector3 at;
    } targets[] = {{"town", {560.0f, 18.0f, 560.0f}}, {"farm", {712.0f, 17.5f, 470.0f}}, {"checkpoint", {570.0f, 20.0f, 740.0f}}};
    for (const auto& t : targets) {
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(cabin, t.at, NavMesh::AllAreas, path)) << t.name;
        // A path can be found and still end early at the nearest reachable place, so the status
        // and the last corner are checked as well as the result.
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << t.name;
        ASSERT_FALSE(path.corners.empty());
        EXPECT_LT((path.corners.back() - t.at).magnitude(), 2.0f) << t.name;
    }
    // A house's walls block the mesh: from the street to its back yard the way leads round it.
    const Vector3 street{554.0f, 18.0f, 518.0f}, yard{534.0f, 18.0f, 518.0f};
    NavMeshPath around;
    ASSERT_TRUE(NavMesh::CalculatePath(street, yard, NavMesh::AllAreas, around));
    EXPECT_EQ(around.status, NavMeshPathStatus::PathComplete);
    float length = 0.0f;
    // The length is the sum of the legs between corners, so the loop starts at the second corner.
    for (std::size_t i = 1; i < around.corners.size(); ++i) length += (around.corners[i] - around.corners[i - 1]).magnitude();
    // Straight through would be 20 m; round the nearer end of the house about 22 m at least.
    EXPECT_GT(length, (yard - street).magnitude() + 1.5f) << "the path goes through the house";
}

TEST_F(WorldMapSceneTest, VegetationWaitsForTheSaveAndThenGrows)
{
    Load(1);
    // A null result is the expected one here: the object exists but is inactive, so it is reached
    // through the map's startup component instead.
    GameObject* vegetation = GameObject::Find("Vegetation");
    ASSERT_EQ(vegetation, nullptr) << "inactive objects are not found";
    auto* startup = GameObject::Find("Map")->GetComponent<MapStartup>();
    ASSERT_NE(startup, nullptr);
    ASSERT_TRUE(startup->Vegetation);
    EXPECT_FALSE(startup->Vegetation->activeSelf());
    // No frame runs between the event and the checks, so the startup has to switch the vegetation
    // on within the event itself.
    GameplayManager::SaveApplied.Raise();
    EXPECT_TRUE(startup->Done());
    EXPECT_TRUE(startup->Vegetation->activeSelf());
    Frames(10);
    int grown = 0;
    for (const auto& spawner : VegetationMainSpawner::MainSpawnerInstances)
        if (spawner) grown += static_cast<int>(spawner->transform()->GetChild(0)->childCount());
    EXPECT_GT(grown, 0);
}

} // namespace
