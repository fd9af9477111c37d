// Driving, cooking and crafting played through the real executable's frame loop.
#include "SceneRunTests.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace SceneRun;

class CarsSceneRun : public SceneRunTest {
protected:
    // The saved inventory's amounts by catalogue id.
    std::map<int, int> SavedAmounts() const
    {
        std::map<int, int> amounts;
        const auto items = ReadJson(Saved("plyr/Survivor/itms.json"));
        if (!items || !items->is_array()) return amounts;
        for (const auto& item : *items) {
            const int id = item.value("itemID", -1);
            if (id >= 0) amounts[id] += item.value("currentAmount", 0);
        }
        return amounts;
    }
};

// Into the map's car, gas held 4 s up the road into the crash wall, out, saved.
TEST_F(CarsSceneRun, DrivenIntoTheWallTheCarIsSavedMovedDamagedAndLighterOnFuel)
{
    const RunResult run = Play("car-drive.txt", 1680, 3, "drive");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(InOrder(Lines(run.log, "Player actions"), {"Got into JeepBlue(Clone) on seat 0", "Got out of JeepBlue(Clone)"}));
    EXPECT_NE(run.log.find("Player camera: View CarView_"), std::string::npos) << "riding gives the car view";

    const auto cars = ReadJson(Saved("wrld/Survivor/crs.json"));
    ASSERT_TRUE(cars && cars->is_array() && cars->size() == 1u) << (cars ? cars->dump() : std::string("no cars file"));
    const auto& car = (*cars)[0];
    // It stood at z 93 facing up the road; the wall's face is at z 111.2, 2.1 m beyond the car's centre.
    const float z = car["Position"].value("z", 0.0f);
    EXPECT_GT(z, 103.0f) << "moved over 10 m";
    EXPECT_LT(z, 109.3f) << "stopped by the wall";
    EXPECT_NEAR(car["Position"].value("x", 0.0f), 90.0f, 0.5f) << "straight up the road";
    const int health = car.value("Health", -1);
    EXPECT_LT(health, 5000) << "the crash cost health";
    EXPECT_GT(health, 4000) << "a slow crash, no wreck";
    const int fuel = car.value("Fuel", -1);
    EXPECT_LT(fuel, 500) << "the engine burnt fuel";
    EXPECT_GT(fuel, 480);
}

// The raw chicken and seeds lying by the spawn picked up, the chicken cooked 8 s at the camp, one Wood
// crafted into Planks at the table, then saved.
TEST_F(CarsSceneRun, CookingAndCraftingAtTheCampEndInTheSavedInventory)
{
    constexpr int Wood = 38, Plank = 39, ChickenRaw = 60, ChickenCooked = 61, CarrotSeed = 75;
    const RunResult run = Play("camp.txt", 2040, 3, "camp");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(InOrder(Lines(run.log, "Player actions"),
                        {"Picked up 1 Chicken_Raw", "Picked up 5 Carrot_seed", "Cooking at CookingSpot",
                         "Opened crafting table CraftingTable"}));
    EXPECT_NE(run.log.find("[Log] Save All Data: Saving all data..."), std::string::npos);

    const auto amounts = SavedAmounts();
    ASSERT_FALSE(amounts.empty()) << "no saved inventory";
    auto amount = [&amounts](int id) { return amounts.count(id) ? amounts.at(id) : 0; };
    EXPECT_EQ(amount(ChickenRaw), 0) << "the raw chicken went on the fire";
    EXPECT_EQ(amount(ChickenCooked), 1) << "7 s or more and under 17 s: cooked, not burnt";
    EXPECT_EQ(amount(CarrotSeed), 5);
    // The occupation's 5 Wood: one went into 4 Planks.
    EXPECT_EQ(amount(Wood), 4);
    EXPECT_EQ(amount(Plank), 4);
}

// Five seeds picked up by the spawn, taken in hand and sown in a row on the farm plot (the fifth
// stays: planting ends below two seeds), two game days waited out at a hundred times speed (the
// player does not live through them without water; the plants grow on), saved; then the world
// continued and saved again.
TEST_F(CarsSceneRun, SownRowGrowsByTheClockAndIsSavedAndLoadedOnce)
{
    const RunResult run = Play("farming.txt", 7300, 3, "farming");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto farming = Lines(run.log, "Farming");
    auto count = [&farming](const std::string& part) {
        return std::count_if(farming.begin(), farming.end(),
                             [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("Planted Carrot on day 1 at "), 4);
    EXPECT_EQ(count(" is medium on day 2 at "), 4);
    EXPECT_EQ(count(" is ready on day 3 at "), 4);
    EXPECT_TRUE(InOrder(farming, {"Planted Carrot", "Planted Carrot", "Planted Carrot", "Planted Carrot",
                                  "Carrot planted on day 1", "Carrot planted on day 1"}));
    EXPECT_TRUE(InOrder(Lines(run.log, "Player actions"), {"Picked up 5 Carrot_seed"}));

    const auto plants = ReadJson(Saved("wrld/Survivor/plnts.json"));
    ASSERT_TRUE(plants && plants->is_array()) << "no plants file";
    ASSERT_EQ(plants->size(), 4u) << plants->dump();
    std::vector<float> rowZ;
    for (const auto& plant : *plants) {
        EXPECT_EQ(plant.value("PlantName", ""), "Carrot");
        EXPECT_EQ(plant.value("CurrentState", -1), 2) << "grown up";
        EXPECT_EQ(plant.value("DayPlanted", -1), 1);
        const float x = plant["Position"].value("x", 0.0f), z = plant["Position"].value("z", 0.0f);
        // The plot covers x 104..110, z 87..93.
        EXPECT_GT(x, 104.0f);
        EXPECT_LT(x, 110.0f);
        EXPECT_GT(z, 87.0f);
        EXPECT_LT(z, 93.0f);
        rowZ.push_back(z);
    }
    std::sort(rowZ.begin(), rowZ.end());
    for (std::size_t i = 1; i < rowZ.size(); ++i) EXPECT_GT(rowZ[i] - rowZ[i - 1], 0.2f) << "a row, not a heap";

    const RunResult second = Play("continue.txt", 700, 3, "continue");
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_NE(second.log.find("Plants data loaded."), std::string::npos);
    const auto again = ReadJson(Saved("wrld/Survivor/plnts.json"));
    ASSERT_TRUE(again && again->is_array());
    ASSERT_EQ(again->size(), 4u) << "loaded once each, not lost and not doubled";
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*again)[i].value("CurrentState", -1), 2);
        EXPECT_NEAR((*again)[i]["Position"].value("z", 0.0f), (*plants)[i]["Position"].value("z", 0.0f), 0.01f);
        EXPECT_NEAR((*again)[i].value("TimePlanted", 0.0f), (*plants)[i].value("TimePlanted", 0.0f), 0.01f);
    }
}

// A world saved with its car just above a fifth of full health and low on fuel: the player takes
// the fuel can lying by the spawn, pours 3 s into the car, drives into the wall (it smokes),
// gets out and saves; the world continued saves it again. The saved car replaces the map's own
// car, so there is one record throughout.
TEST_F(CarsSceneRun, RefuelledCarSmokesAfterTheCrashAndStaysOneSavedCar)
{
    fs::create_directories(Saved("wrld/Survivor"));
    std::ofstream(Saved("wrld/Survivor/crs.json"))
        << R"([{"Health": 1010, "Fuel": 100, "ID": 0, "InstanceID": 0, "Position": {"x": 90.0, "y": 12.7, "z": 93.0},)"
        << R"( "Rotation": {"x": 0.0, "y": 0.0, "z": 0.0}}])";
    const RunResult run = Play("car-refuel.txt", 2600, 3, "refuel");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(InOrder(Lines(run.log, "Player actions"), {"Picked up 1 FuelCanister", "Got into JeepBlue(Clone) on seat 0",
                                                          "Got out of JeepBlue(Clone)"}));
    const auto fuel = Lines(run.log, "Car fuel");
    ASSERT_EQ(fuel.size(), 6u) << "3 s of pouring at 0.5 s a pour";
    EXPECT_EQ(fuel.front(), "refuelled 5 to 105/500");
    EXPECT_EQ(fuel.back(), "refuelled 5 to 130/500");

    // A line a second while the engine runs, the fuel falling from the refilled 130.
    const auto drive = Lines(run.log, "Car drive");
    ASSERT_GE(drive.size(), 6u);
    int last = 130, fastest = 0;
    for (const std::string& line : drive) {
        float speed = 0.0f;
        int left = -1, tank = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "speed %f m/s, fuel %d/%d", &speed, &left, &tank), 3) << line;
        EXPECT_LE(left, last) << line;
        EXPECT_EQ(tank, 500);
        last = left;
        fastest = std::max(fastest, static_cast<int>(speed));
    }
    EXPECT_GE(fastest, 5) << "the car drove";
    EXPECT_TRUE(InOrder(Lines(run.log, "Car damage"), {"state 2 at health "})) << "under a fifth of full health it smokes";

    const auto cars = ReadJson(Saved("wrld/Survivor/crs.json"));
    ASSERT_TRUE(cars && cars->is_array());
    ASSERT_EQ(cars->size(), 1u) << cars->dump();
    const auto& car = (*cars)[0];
    EXPECT_EQ(car.value("InstanceID", -1), 0) << "the saved car kept its id, and so its trunk";
    EXPECT_LT(car.value("Health", -1), 1000);
    EXPECT_GT(car.value("Health", -1), 0);
    EXPECT_GT(car.value("Fuel", -1), 120) << "refilled before the drive";
    EXPECT_LT(car.value("Fuel", -1), 130);
    const float z = car["Position"].value("z", 0.0f);
    EXPECT_GT(z, 103.0f) << "driven up the road";

    const RunResult second = Play("continue.txt", 700, 3, "continue");
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    const auto again = ReadJson(Saved("wrld/Survivor/crs.json"));
    ASSERT_TRUE(again && again->is_array());
    ASSERT_EQ(again->size(), 1u) << "loaded once, not doubled by the map's car: " << again->dump();
    EXPECT_EQ((*again)[0].value("InstanceID", -1), 0);
    EXPECT_NEAR((*again)[0]["Position"].value("z", 0.0f), z, 0.5f) << "the saved car, not a fresh one at the road's start";
}

} // namespace
