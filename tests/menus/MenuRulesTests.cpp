/*
 * Checks the menus' rules without loading a menu scene. The name, colour, clothes and map rules
 * are plain calls with a table of inputs and expected answers. The settings tests create a
 * settings manager, call its setters and read the result back from the stored preferences, the
 * screen, the quality level and the frame rate. Those are shared by the whole process, so the
 * settings fixture resets them around each test. Creating the manager already loads and applies
 * the settings, so a test that needs certain stored values writes them first.
 */
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "menus/character/CharacterCreationManager.h"
#include "menus/character/CharacterNames.h"
#include "menus/settings/SettingsManager.h"
#include "menus/world/MapList.h"
#include "save/SaveFolderName.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "engine/audio/AudioListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using CharacterNames::Refusal;

struct NameCase {
    const char* name;
    Refusal expected;
};

TEST(CharacterNameChecks, NamesAreTrimmedAndCheckedByTheirFolders)
{
    // The check is given folder names, so the second character is entered in its folder form.
    // Typing "../x" can only match it when the check turns the typed name into a folder name in
    // the same way before comparing.
    const std::vector<std::string> characters{"Ana", SaveFolderName::FromName("../x")};
    const std::vector<std::string> worlds{"Leftover"};
    const NameCase cases[] = {
        {"", Refusal::Invalid},
        {"  ", Refusal::Invalid},
        {"Null", Refusal::Invalid},
        {" Null ", Refusal::Invalid},
        {" Ana ", Refusal::Duplicate},          // trimmed, it is a saved character's name
        {"Ana", Refusal::Duplicate},
        {"ana", Refusal::None},                 // folders keep the letter case
        {"Leftover", Refusal::Duplicate},       // a world folder left without its character
        {"../x", Refusal::Duplicate},           // its folder form is saved already
        {"../y", Refusal::None},
        {"Abcdefghijklmnopqrstuvwxy", Refusal::None},   // 25 characters
        {"A\tB", Refusal::None},
        {"Zo\xC3\xAB", Refusal::None},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(CharacterNames::Check(c.name, characters, worlds), c.expected) << "name '" << c.name << "'";
    // Trimming takes tabs and line feeds off the ends as well as blanks. A tab inside a name, as
    // in the A-tab-B case above, is accepted.
    EXPECT_EQ(CharacterNames::Trim(" \tAna \n"), "Ana");
}

TEST(CharacterCreatorRules, ColoursAreSixUpperCaseHexDigits)
{
    struct Case {
        Color colour;
        const char* hex;
    };
    // Each channel is multiplied by 255 and rounded: 0.227451 gives 58, which is 3A, and 0.2078431
    // gives 53, which is 35. Alpha has no digits. The not-a-number case needs its own answer
    // because converting such a value to an integer is undefined in C++.
    const Case cases[] = {
        {{0.227451f, 0.2078431f, 0.2078431f, 1.0f}, "3A3535"},   // the default hair colour
        {{1.0f, 1.0f, 1.0f, 1.0f}, "FFFFFF"},
        {{2.0f, -1.0f, 0.5f, 1.0f}, "FF0080"},                    // clamped; 127.5 rounds to even
        {{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 1.0f}, "000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterCreationManager::ToHex(c.colour), c.hex);
}

TEST(CharacterCreatorRules, OccupationClothesIgnoreLetterCase)
{
    // A null garment means that the occupation puts nothing in that place. Chef has no clothes of
    // its own and gets three nulls, not some default set.
    struct Case {
        const char* occupation;
        const char* head;
        const char* shirt;
        const char* pants;
    };
    const Case cases[] = {
        {"Farmer", "FarmerHat", "FarmerShirt", "FarmerPants"},
        {"nURSE", nullptr, "WhiteShirt", "WhitePants"},
        {"POLICE", nullptr, "PoliceShirt", "PolicePants"},
        {"mechanic", nullptr, "GrayUndershirt", "BlackShorts"},
        {"Military", nullptr, "MilitaryShirt", "MilitaryPants"},
        {"Chef", nullptr, nullptr, nullptr},
    };
    // Compares the text, since two equal literals need not share an address. Two nulls count as
    // equal, and a null against a name does not; the test for both pointers comes before the
    // string is built, which must not happen from null.
    auto same = [](const char* a, const char* b) { return (a == nullptr && b == nullptr) || (a && b && std::string(a) == b); };
    for (const Case& c : cases) {
        const auto clothes = CharacterCreationManager::ClothesOf(c.occupation);
        EXPECT_TRUE(same(clothes.Head, c.head)) << c.occupation;
        EXPECT_TRUE(same(clothes.Shirt, c.shirt)) << c.occupation;
        EXPECT_TRUE(same(clothes.Pants, c.pants)) << c.occupation;
    }
}

TEST(MapListRules, WorldPlacesNamingNoMapReadAsMapZero)
{
    // The cases below need maps 0 to 2. With fewer maps the place "2" would be out of range itself
    // and read as 0.
    ASSERT_GE(MapList::Count(), 3) << "data/maps.json lists the maps";
    // The whole text has to be a number in range: "1 " reads as 0 because of its trailing blank,
    // where a parser that stops at the first bad character would have given 1.
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"2", 2}, {"x", 0}, {"-1", 0}, {"99", 0}, {"", 0}, {"1 ", 0}};
    for (const auto& [text, map] : cases) EXPECT_EQ(MapList::ReadWorldPlace(text), map) << "'" << text << "'";
    // In both checks the scene number is the map number plus 3.
    EXPECT_EQ(MapList::SceneOf(0), 3);
    EXPECT_EQ(MapList::SceneOf(2), 5);
}

// Holds the process-wide settings state still for one test. The resets in TearDown run after the
// base class has finished, so anything written while it tears down is wiped too.
class SettingsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        PlayerPrefs::ResetForTesting();
        Screen::Reset(1280, 720);
        QualitySettings::Reset();
        // A known starting value: a later test recognises an ignored frame-rate setting by this -1
        // still being there.
        Application::SetTargetFrameRate(-1);
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        PlayerPrefs::ResetForTesting();
        Screen::Reset(1280, 720);
        QualitySettings::Reset();
    }
    // Adding the component is enough to load, complete and apply the settings; the tests read the
    // results right after this call without stepping a frame.
    SettingsManager* Make()
    {
        return GameObject::Create("Settings")->AddComponent<SettingsManager>();
    }
};

TEST_F(SettingsTest, FreshInstallWritesEveryDefaultAndFogLowersTheDrawDistance)
{
    SettingsManager* s = Make();
    struct Key {
        const char* key;
        float value;
    };
    const Key floats[] = {{"LookSensitivity", 7.5f}, {"LookSmoothness", 0.5f}, {"AudioVolume", 1.0f},
                          {"AutoSaveTimer", 3.0f}, {"GameSettings_UIPresets_Scale", 1.0f},
                          {"GameSettings_UIPresets_Transparency", 0.4f}};
    // The fallback -9 matches none of the expected values, so a key that was never written fails
    // here instead of passing by its fallback.
    for (const Key& k : floats) EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(k.key, -9.0f), k.value) << k.key;
    const std::pair<const char*, int> ints[] = {{"DrawDistance", 20}, {"FogSwitch", 1},    {"GameQuality", 0},
                                                {"GameResolution", 2}, {"WaterGraphics", 3}, {"TargetFPS", 1},
                                                {"ShadowSwitch", 0},  {"GrassSwitch", 1},  {"AutoSave", 1},
                                                {"FloatingJoystick", 0}};
    for (const auto& [key, value] : ints) EXPECT_EQ(PlayerPrefs::GetInt(key, -9), value) << key;
    EXPECT_EQ(s->DrawDistance, 20);
    EXPECT_TRUE(RenderSettings::fog);
    // The stored quality 0 becomes level 2 * 0 + 1 = 1, and the stored frame-rate choice 1 becomes
    // 60 frames a second.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(s->TimedSavingStarts(), 1) << "one timed-saving start per pass";

    // Fog has to go off before the distance is raised, because fog brings it down to 20. The
    // reload that follows shows that 50 also survives a later pass over the settings.
    s->TurnFog(false);
    s->ChangeDrawDistance(50);
    s->LoadAndRunSettings();
    EXPECT_EQ(PlayerPrefs::GetInt("DrawDistance", 0), 50) << "without fog the distance stays";
    s->TurnFog(true);
    EXPECT_EQ(PlayerPrefs::GetInt("DrawDistance", 0), 20);
}

TEST_F(SettingsTest, QualityLevelsAreTwiceTheSettingPlusOneWithOneAsTwo)
{
    // Setting 1 is counted as 2, so both give 2 * 2 + 1 = 5. 99 is clamped to 3 and gives 7. -1
    // does not follow the formula: it has level 3 of its own.
    const std::pair<int, int> cases[] = {{-1, 3}, {0, 1}, {1, 5}, {2, 5}, {3, 7}, {99, 7}};
    for (const auto& [setting, level] : cases) EXPECT_EQ(SettingsManager::QualityLevelOf(setting), level) << setting;
}

TEST_F(SettingsTest, ResolutionsScaleTheStartUpSize)
{
    SettingsManager* s = Make();
    s->Resolution_Width = 1280;
    s->Resolution_Height = 720;
    // The screen is made smaller than the start-up size on purpose, so a change that wrongly
    // scaled 1280 by 720 in a window would show.
    Screen::Reset(640, 360);
    s->ChangeResolution(2);
    EXPECT_EQ(Screen::width(), 640) << "a window keeps the size the player gave it";
    EXPECT_EQ(Screen::height(), 360);
    Screen::SetFullScreen(true);
    struct Case {
        int setting, width, height, stored;
    };
    // The shares are 75 % for 1 and 90 % for 2: 1280 * 0.75 = 960 and 720 * 0.9 = 648. Setting 0
    // means full size and is stored as 3.
    const Case cases[] = {{0, 1280, 720, 3}, {1, 960, 540, 1}, {2, 1152, 648, 2}, {3, 1280, 720, 3}};
    for (const Case& c : cases) {
        s->ChangeResolution(c.setting);
        EXPECT_EQ(Screen::width(), c.width) << c.setting;
        EXPECT_EQ(Screen::height(), c.height) << c.setting;
        EXPECT_EQ(PlayerPrefs::GetInt("GameResolution", -1), c.stored) << c.setting;
    }
    Screen::Reset(1280, 720);
}

TEST_F(SettingsTest, InAWindowTheGameDrawsAtAShareOfTheWindowThePlayerSized)
{
    SettingsManager* s = Make();
    s->Resolution_Width = 1920;   // the display: not what a window scales
    s->Resolution_Height = 1080;
    Screen::SetDrawableSize(1280, 720);   // the window reports its size
    struct Case {
        int setting, width, height;
    };
    // Each share is taken from the window's size, not from the last drawing size. Going from
    // setting 1 to 2 gives 1280 * 0.9 = 1152, where scaling the 960 again would give 864.
    const Case cases[] = {{0, 1280, 720}, {1, 960, 540}, {2, 1152, 648}, {3, 1280, 720}, {1, 960, 540}};
    for (const Case& c : cases) {
        s->ChangeResolution(c.setting);
        EXPECT_EQ(Screen::width(), c.width) << c.setting;
        EXPECT_EQ(Screen::height(), c.height) << c.setting;
        EXPECT_EQ(Screen::windowWidth(), 1280) << "the window keeps its size";
        EXPECT_EQ(Screen::windowHeight(), 720);
        int w = 0, h = 0;
        bool full = true;
        EXPECT_FALSE(Screen::TakeRequest(w, h, full)) << "nothing asks the window to change";
    }
    // The player resizes the window: the drawing keeps its share, and 100 % follows the window.
    Screen::SetDrawableSize(1000, 600);
    // Setting 1 was the last one chosen and is applied to the new window size without another
    // call: 1000 * 0.75 = 750 and 600 * 0.75 = 450.
    EXPECT_EQ(Screen::width(), 750);
    EXPECT_EQ(Screen::height(), 450);
    s->ChangeResolution(2);
    EXPECT_EQ(Screen::width(), 900);
    EXPECT_EQ(Screen::height(), 540);
    s->ChangeResolution(3);
    EXPECT_FALSE(Screen::IsScaled());
    EXPECT_EQ(Screen::width(), 1000);
}

TEST_F(SettingsTest, StoredValuesOutOfRangeAreClampedOrDefaultedAndAnUnknownFrameRateIsKept)
{
    PlayerPrefs::SetFloat("AudioVolume", 7.0f);
    PlayerPrefs::SetInt("GameQuality", 99);
    PlayerPrefs::SetInt("TargetFPS", 2);
    PlayerPrefs::SetInt("AutoSave", 1);
    // Comparisons with not-a-number are false, so a plain range check can miss it; the timer has
    // to fall back to its default of 3.
    PlayerPrefs::SetFloat("AutoSaveTimer", std::numeric_limits<float>::quiet_NaN());
    SettingsManager* s = Make();
    EXPECT_FLOAT_EQ(s->AudioVolume, 1.0f);
    EXPECT_EQ(s->GameQuality, 3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("TargetFPS", 0), 2);
    EXPECT_EQ(Application::targetFrameRate(), -1) << "an unknown frame-rate setting changes nothing";
    EXPECT_FLOAT_EQ(s->AutoSaveTime, 3.0f);

    PlayerPrefs::DeleteKey("AutoSaveTimer");
    s->LoadAndRunSettings();
    EXPECT_FLOAT_EQ(s->AutoSaveTime, 3.0f) << "auto-save without its timer reads 3";
}

TEST_F(SettingsTest, AutoSaveTimerShowsItsMinutesAndRestartsOnlyOnANewPeriod)
{
    SettingsManager* s = Make();
    // Creating the manager may already have started the timed saving, so the checks count from
    // here.
    const int started = s->TimedSavingStarts();
    s->AutoSaveTimer(2.5f);
    EXPECT_EQ(SettingsManager::AutoSaveText(2.5f), "Save every 2.5 minute(s)");
    EXPECT_EQ(SettingsManager::AutoSaveText(3.0f), "Save every 3 minute(s)");
    EXPECT_EQ(s->TimedSavingStarts(), started + 1);
    s->AutoSaveTimer(2.5f);
    s->LoadAndRunSettings();
    EXPECT_EQ(s->TimedSavingStarts(), started + 1) << "an unchanged period keeps the running wait";
    // Switching off and on again begins one new wait, even though the period is still 2.5.
    s->TurnAutoSave(false);
    s->TurnAutoSave(true);
    EXPECT_EQ(s->TimedSavingStarts(), started + 2);
}

TEST_F(SettingsTest, ValuesGivenOutsideTheirRangesAreClampedOrDefaultedAndReportedOncePerKey)
{
    SettingsManager* s = Make();
    s->TurnFog(false);   // the fog rule would hide the draw distance's own clamp
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* key;
        std::function<void()> give;
        float stored;
    };
    // Finite values go to the nearer end of the range, while infinity and not-a-number take the
    // default: infinite sensitivity gives 7.5, not the upper end. The order of the rows matters,
    // because the checks after the loop read what the last row of each key left behind.
    const std::vector<Case> cases = {
        {"AudioVolume", [&] { s->ChangeAudioVolume(7.0f); }, 1.0f},
        {"AudioVolume", [&] { s->ChangeAudioVolume(-2.0f); }, 0.0f},
        {"AudioVolume", [&] { s->ChangeAudioVolume(nan); }, 1.0f},
        {"LookSensitivity", [&] { s->ChangeViewSensitivity(inf); }, 7.5f},
        {"LookSensitivity", [&] { s->ChangeViewSensitivity(0.0f); }, 0.1f},
        {"LookSmoothness", [&] { s->ChangeViewSmoothness(3.0f); }, 1.0f},
        {"DrawDistance", [&] { s->ChangeDrawDistance(500); }, 100.0f},
        {"DrawDistance", [&] { s->ChangeDrawDistance(0); }, 1.0f},
        {"GameQuality", [&] { s->ChangeQuality(99); }, 3.0f},
        {"GameQuality", [&] { s->ChangeQuality(-5); }, -1.0f},
        {"AutoSaveTimer", [&] { s->AutoSaveTimer(0.0f); }, 1.0f},
        {"AutoSaveTimer", [&] { s->AutoSaveTimer(nan); }, 3.0f},
        {"AutoSaveTimer", [&] { s->AutoSaveTimer(500.0f); }, 30.0f},
    };
    // Draw distance and quality are stored as integers and the others as floats, so the key
    // decides which getter is used.
    const auto stored = [](const char* key) {
        const std::string k = key;
        return k == "DrawDistance" || k == "GameQuality" ? static_cast<float>(PlayerPrefs::GetInt(key, -99))
                                                          : PlayerPrefs::GetFloat(key, -99.0f);
    };
    TestSupport::GameMessageCapture reports;
    for (const Case& c : cases) {
        c.give();
        EXPECT_FLOAT_EQ(stored(c.key), c.stored) << c.key << " " << &c - cases.data();
    }
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f) << "the last volume given was not a number: the default plays";
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3) << "-1 is a level of its own";
    EXPECT_FLOAT_EQ(s->AutoSaveTime, 30.0f);
    std::map<std::string, int> warnings;
    for (const auto& m : reports.messages)
        if (m.level == Global::Debugging::MessageLevel::Warning && m.title == "Settings")
            for (const char* key : {"AudioVolume", "LookSensitivity", "LookSmoothness", "DrawDistance", "GameQuality",
                                    "AutoSaveTimer"})
                if (m.content.find(std::string("\"") + key + "\"") != std::string::npos) ++warnings[key];
    // The volume gets three bad values and must still be reported once. A key that was never
    // reported reads as 0 from the map and fails as well.
    for (const char* key : {"AudioVolume", "LookSensitivity", "LookSmoothness", "DrawDistance", "GameQuality",
                            "AutoSaveTimer"})
        EXPECT_EQ(warnings[key], 1) << key << ": one report however often a bad value comes";
}

} // namespace
