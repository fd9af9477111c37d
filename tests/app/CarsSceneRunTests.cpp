// Driving, cooking and crafting played through the real executable's frame loop.
#include "SceneRunTests.h"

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

} // namespace
