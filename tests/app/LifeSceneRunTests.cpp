// The player's everyday actions played through the real executable's frame loop.
#include "SceneRunTests.h"

namespace {

using namespace SceneRun;

class LifeSceneRun : public SceneRunTest {};

// With a night world record in the data folder: pick up the Wood, open and close the door, sleep in the
// bed till morning, get into the car and out again, then save through the pause screen.
TEST_F(LifeSceneRun, PickUpDoorSleepAndCarAsThePlayerDoesThem)
{
    fs::create_directories(Saved("wrld/Survivor"));
    std::ofstream(Saved("wrld/Survivor/wrldnf.json"))
        << R"({"CurrentSeason": 0, "CurrentTime": 200.0, "CurrentWeather": 0, "Difficulty": 0, "IsDayTime": false,
              "OccupationItemsGiven": false, "TotalDays": 1, "WorldName": "Survivor", "WorldPlace": "0"})";

    const RunResult run = Play("life.txt", 2760, 3, "life");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto actions = Lines(run.log, "Player actions");
    // The whole routine in order: each step is a line of its own, and nothing is refused.
    const std::vector<std::string> expected{"Picked up 10 Wood",
                                            "Opened Door",
                                            "Closed Door",
                                            "Sleeping in Bed",
                                            "Morning",
                                            "Woke up",
                                            "Got into JeepBlue(Clone) on seat 0",
                                            "Got out of JeepBlue(Clone)"};
    EXPECT_EQ(actions, expected);
    EXPECT_NE(run.log.find("[Log] Day event: Day 2"), std::string::npos) << "the morning begins the next day";

    // The save holds the 10 picked up beside the occupation's own 5, and the world's new morning.
    const auto items = ReadJson(Saved("plyr/Survivor/itms.json"));
    ASSERT_TRUE(items && items->is_array());
    int wood = 0;
    for (const auto& item : *items)
        if (item.value("itemID", -1) == 38) wood += item.value("currentAmount", 0);
    EXPECT_EQ(wood, 15);
    const auto world = ReadJson(Saved("wrld/Survivor/wrldnf.json"));
    ASSERT_TRUE(world);
    EXPECT_EQ(world->value("TotalDays", 0), 2);
    EXPECT_TRUE(world->value("IsDayTime", false));
    EXPECT_LT(world->value("CurrentTime", 999.0f), 60.0f) << "morning, a little after the clock's day start";
}

} // namespace
