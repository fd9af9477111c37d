// Building played through the real executable's frame loop, and continued in a second run.
#include "SceneRunTests.h"

namespace {

using namespace SceneRun;

class BuildingSceneRun : public SceneRunTest {
protected:
    // Instance id to (catalogue id, position) of each saved part.
    struct Part {
        int itemID = -1;
        float x = 0, y = 0, z = 0;
    };
    std::map<int, Part> SavedParts() const
    {
        std::map<int, Part> parts;
        const auto saved = ReadJson(Saved("wrld/Survivor/wrldbldngs.json"));
        if (!saved || !saved->is_array()) return parts;
        for (const auto& p : *saved) {
            const auto& at = p["buildingPosition"];
            parts[p.value("buildingInstanceID", -1)] = {p.value("itemID", -1), at.value("x", 0.0f), at.value("y", 0.0f),
                                                         at.value("z", 0.0f)};
        }
        return parts;
    }
};

// The occupation's Floor_Wood and a Wall_Wood, equipped from the bag and built on open ground; saved;
// a second run of the same world loads both and, saving at its end, writes them back unchanged.
TEST_F(BuildingSceneRun, AFloorAndAWallBuiltAndSavedStandInTheContinuedWorld)
{
    constexpr int Floor = 87, Wall = 98;
    const RunResult first = Play("building.txt", 1500, 3, "build");
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const auto built = first.log.find("[info] Built Floor_Wood #0");
    const auto wall = first.log.find("[info] Built Wall_Wood #1");
    const auto navmesh = first.log.find("[info] Build navmesh: NavMeshSurface (");
    ASSERT_NE(built, std::string::npos) << first.log;
    ASSERT_NE(wall, std::string::npos) << first.log;
    ASSERT_NE(navmesh, std::string::npos) << "the 5 s rebuild after the commits";
    EXPECT_LT(built, wall);
    EXPECT_LT(wall, navmesh);
    EXPECT_EQ(first.log.find("Can't build"), std::string::npos);

    auto parts = SavedParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].itemID, Floor);
    EXPECT_EQ(parts[1].itemID, Wall);
    // The floor on the ground, about where the view met it; the wall stands on the floor.
    EXPECT_NEAR(parts[0].x, 99.0f, 1.5f);
    EXPECT_NEAR(parts[0].z, 101.5f, 1.5f);
    EXPECT_NEAR(parts[0].y, 12.5f, 0.05f);
    EXPECT_GT(parts[1].y, parts[0].y);
    // Both units were used up: neither stays in the saved inventory.
    const auto items = ReadJson(Saved("plyr/Survivor/itms.json"));
    ASSERT_TRUE(items && items->is_array());
    int floors = 0, walls = 0;
    for (const auto& item : *items) {
        if (item.value("itemID", -1) == Floor) floors += item.value("currentAmount", 0);
        if (item.value("itemID", -1) == Wall) walls += item.value("currentAmount", 0);
    }
    EXPECT_EQ(floors, 0);
    EXPECT_EQ(walls, 1) << "the occupation gave two walls";

    const RunResult second = Play("continue.txt", 700, 3, "continue");
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_NE(second.log.find("Buildings data loaded."), std::string::npos);
    const auto again = SavedParts();
    ASSERT_EQ(again.size(), 2u) << "loaded once each, not lost and not doubled";
    for (const int id : {0, 1}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(again.count(id));
        EXPECT_EQ(again.at(id).itemID, parts[id].itemID);
        EXPECT_NEAR(again.at(id).x, parts[id].x, 0.01f);
        EXPECT_NEAR(again.at(id).y, parts[id].y, 0.01f);
        EXPECT_NEAR(again.at(id).z, parts[id].z, 0.01f);
    }
}

} // namespace
