// The world clock, weather and spawn points played through the real executable's frame loop,
// read back from the run's --log file.
#include "SceneRunTests.h"

#include <algorithm>

namespace {

using namespace SceneRun;

class WorldClockSceneRun : public SceneRunTest {
protected:
    // The log's lines under these titles, in order, as "Title: text" without the caller.
    static std::vector<std::string> Events(const std::string& log, const std::vector<std::string>& titles)
    {
        std::vector<std::string> found;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            for (const std::string& title : titles) {
                const std::string head = "[Log] " + title + ": ";
                if (line.rfind(head, 0) != 0) continue;
                std::string content = line.substr(6);
                if (const auto caller = content.rfind(" ("); caller != std::string::npos && content.back() == ')')
                    content.resize(caller);
                found.push_back(content);
            }
        }
        return found;
    }
};

// An evening world record: the player steps into the loot point and out again, then behind the
// tall wall into the east zombie point (its zombie beyond the wall does not see the player) and
// out again, the clock is hurried through dusk, the player steps into the zombie point again (a
// night zombie replaces the day's) and out, and the clock runs on through the night to the next
// morning with its weather.
TEST_F(WorldClockSceneRun, TheLogListsDayAndNightWithTheirDaysTheWeatherAndTheSpawnsAndHides)
{
    fs::create_directories(Saved("wrld/Survivor"));
    std::ofstream(Saved("wrld/Survivor/wrldnf.json"))
        << R"({"CurrentSeason": 0, "CurrentTime": 160.0, "CurrentWeather": 0, "Difficulty": 0, "IsDayTime": true,
              "OccupationItemsGiven": false, "TotalDays": 1, "WorldName": "Survivor", "WorldPlace": "0"})";

    const RunResult run = Play("world-clock.txt", 3300, 5, "clock");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto events = Events(run.log, {"Day event", "Night event", "Weather", "Zombie Spawner", "Item Spawner"});
    // The record was saved by day: its day is not counted again, the saved weather is applied.
    EXPECT_TRUE(InOrder(events, {"Day event: Day 1 (counted already)",
                                 "Weather: Sun",
                                 "Item Spawner: ",
                                 "Item Spawner: Hidden at LootPoint0",
                                 "Zombie Spawner: Zombie_",
                                 "Zombie Spawner: Hidden at ZombiePoint1",
                                 "Night event: Night of day 1",
                                 "Zombie Spawner: Zombie_",
                                 "Zombie Spawner: Hidden at ZombiePoint1",
                                 "Day event: Day 2",
                                 "Weather: "}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "Night event: Night of day 1"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Day event: Day 2"), 1) << "one morning, counted once";
    // The loot point's line names what it dropped there.
    const auto drop = std::find_if(events.begin(), events.end(),
                                   [](const std::string& l) { return l.rfind("Item Spawner: ", 0) == 0; });
    ASSERT_NE(drop, events.end());
    EXPECT_NE(drop->find("(Clone) at LootPoint0"), std::string::npos) << *drop;

    // The zombie rolled by day is of the first tier, the one after dusk of the night set, both at
    // the east point.
    std::string dayZombie, nightZombie;
    bool night = false;
    for (const std::string& line : events) {
        if (line.rfind("Night event", 0) == 0) night = true;
        if (line.rfind("Zombie Spawner: Zombie_", 0) != 0) continue;
        std::string& slot = night ? nightZombie : dayZombie;
        if (slot.empty()) slot = line;
    }
    EXPECT_NE(dayZombie.find("(Difficulty_1) at ZombiePoint1"), std::string::npos) << dayZombie;
    EXPECT_NE(nightZombie.find("ZombiePoint1"), std::string::npos) << nightZombie;
    EXPECT_TRUE(nightZombie.find("NightChaser") != std::string::npos || nightZombie.find("Glob") != std::string::npos ||
                nightZombie.find("Crawler") != std::string::npos)
        << nightZombie;

    // While the scene loads the player stands where its template put it, below the water line;
    // nothing may take that for a dive (this walk never goes near the pool).
    EXPECT_EQ(run.log.find("Effects UnderWater"), std::string::npos) << "a loading player went under water";
}

} // namespace
