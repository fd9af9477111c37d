// Guns and held items played through the real executable's frame loop.
#include "SceneRunTests.h"

namespace {

using namespace SceneRun;

class WeaponsSceneRun : public SceneRunTest {};

// The pistol and a light ammunition box picked up from the test ground, the pistol equipped from its
// hotkey, three shots, a reload from the box, the aim view, then the axe; saved through the pause screen.
TEST_F(WeaponsSceneRun, ShotsAndAReloadFromTheBoxShowInTheSavedGunAndBox)
{
    constexpr int Pistol = 12, LightAmmo = 0, Axe = 26;
    const RunResult run = Play("weapons.txt", 1400, 3, "weapons");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(InOrder(Lines(run.log, "Player actions"), {"Picked up 1 Pistol_10mm", "Picked up 1 Ammunition_Light"}));
    // Aiming with the gun gives the scope view; taking the axe leaves it.
    EXPECT_TRUE(InOrder(Lines(run.log, "Player camera"), {"View FirstPerson", "View Scope", "View FirstPerson"}));

    const auto items = ReadJson(Saved("plyr/Survivor/itms.json"));
    ASSERT_TRUE(items && items->is_array());
    const nlohmann::json* gun = nullptr;
    const nlohmann::json* box = nullptr;
    for (const auto& item : *items) {
        if (item.value("itemID", -2) == Pistol) gun = &item;
        if (item.value("itemID", -2) == LightAmmo) box = &item;
    }
    ASSERT_TRUE(gun && box) << items->dump();
    // The magazine (12) is full again after the reload, and the box gave exactly the three rounds fired.
    EXPECT_EQ(gun->value("ammo", -1), 12);
    EXPECT_EQ(box->value("usedSpace", -1), 27);
    EXPECT_EQ(box->value("maxSpace", -1), 30);

    // The guns' hotkeys: the occupation's axe first, then the pistol, the box after them.
    const auto hotkeys = ReadJson(Saved("plyr/Survivor/itmshtky.json"));
    ASSERT_TRUE(hotkeys && hotkeys->contains("Hotkeys"));
    const auto slot = [&items](int index) {
        for (const auto& item : *items)
            if (item.value("indexOnInventory", -1) == index) return item.value("itemID", -2);
        return -2;
    };
    const auto& keys = (*hotkeys)["Hotkeys"];
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(slot(keys[0].get<int>()), Axe);
    EXPECT_EQ(slot(keys[1].get<int>()), Pistol);
}

} // namespace
