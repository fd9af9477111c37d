/*
 * Checks the world clock on the fixture's scene, from loading a saved record through day and night
 * events to the sky it applies, and then the sky presets and their file on their own. Clock values
 * run from 0 to 360; the tests expect night past 190 and day again soon after 10. The clock moves
 * 0.15 a second by day and 0.3 by night, which is what turns the run times in the tables into
 * clock values. Tests that script random rolls queue them before the record is loaded. Table tests
 * rebuild the scene for each row, so no day count or tooltip carries over.
 */
#include "world/time/WorldClockFixture.h"

#include "combat/health/PlayerHealth.h"
#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "content/PlayerContent.h"
#include "core/common/EngineSettings.h"
#include "core/types/TemperatureConstants.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace WorldTests;
using Weather = Global::Types::WeatherType::Weather;

class WorldClockTest : public WorldClockFixture {};

TEST_F(WorldClockTest, LoadedWorld_FiresTheEventOfItsHalfAndCountsOnlyNewDays)
{
    // The saved flag tells whether the current half was already announced: at 100 a saved day
    // keeps 3 days, while a saved night makes it day 4. The rows with a run time cross a border:
    // 175 + 0.15 * 140 = 196 is past 190, and 355 + 0.3 * 130 = 394 wraps to 34, well into the
    // day.
    const struct {
        float time;
        bool savedDay;
        int days;
        float runFor;       // game seconds after the load
        bool liveDayAfter;  // the clock's live flag at the end
        int daysAfter;
        const char* lastTitle;  // "" for no tooltip at all
    } cases[] = {
        {100.0f, true, 3, 0.0f, true, 3, ""},                 // day event, already counted
        {100.0f, false, 3, 0.0f, true, 4, "Day 4"},           // a new day
        {45.0f, false, 0, 0.0f, true, 1, "Day 1"},            // a new world
        {250.0f, false, 3, 0.0f, false, 3, ""},               // night, already noticed
        {250.0f, true, 3, 0.0f, false, 3, "Night is coming"}, // night begins
        {175.0f, true, 3, 140.0f, false, 3, "Night is coming"},
        {185.0f, true, 3, 60.0f, false, 3, "Night is coming"},
        {355.0f, false, 1, 130.0f, true, 2, "Day 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + (c.savedDay ? " saved day" : " saved night"));
        SetUp();
        for (int i = 0; i < 4; ++i) random->QueueInt(5);
        Frames(1);
        clock->SetWorldData(Record(c.time, c.savedDay, c.days));
        EXPECT_TRUE(clock->DoneSetup);
        Run(c.runFor);
        EXPECT_EQ(clock->IsDayTime, c.liveDayAfter);
        // The flag in the record has to follow the live one, or the next load would announce the
        // same half again.
        EXPECT_EQ(clock->WorldData->IsDayTime, c.liveDayAfter);
        EXPECT_EQ(clock->WorldData->TotalDays, c.daysAfter);
        EXPECT_EQ(tips->LastTitle(), c.lastTitle);
        TearDown();
    }
}

TEST_F(WorldClockTest, DayNotice_HasItsTextAndTheMutationWarningOnDays2_7And20)
{
    // The notice names the day after the stored count, so 6 days before give "Day 7" with one
    // warning, and 20 give "Day 21" with none.
    const struct {
        int daysBefore;
        const char* description;
        int pendingWarnings;
    } cases[] = {{0, "", 0}, {1, "Another day to survive..", 1}, {2, "Another day to survive..", 0},
                 {6, "Another day to survive..", 1}, {19, "Another day to survive..", 1},
                 {20, "Another day to survive..", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daysBefore);
        SetUp();
        random->QueueInt(5);
        clock->SetWorldData(Record(100.0f, false, c.daysBefore));
        EXPECT_EQ(tips->LastTitle(), "Day " + std::to_string(c.daysBefore + 1));
        EXPECT_EQ(tips->LastDescription(), c.description);
        // The warning waits as a timed tooltip, which is why the title read above is still that of
        // the day notice.
        EXPECT_EQ(tips->PendingTimedToolTips(), c.pendingWarnings);
        TearDown();
    }
}

TEST_F(WorldClockTest, Events_SwitchSpeedAndGenerationsAndRunInOrderThroughACycle)
{
    clock->TimeUpdateFreq = 5.0f;
    random->QueueInts({5, 5});
    Frames(1);
    // These counters are static and keep their values between tests, so the checks compare with a
    // reading taken before the load.
    const int zombies = AISpawner::s_globalSpawnToggleID, loot = ItemSpawner::s_globalSpawnToggleID;
    clock->SetWorldData(Record(160.0f, true, 1));
    EXPECT_EQ(AISpawner::s_globalSpawnToggleID, zombies + 1) << "the day event at load";
    EXPECT_FLOAT_EQ(clock->TimeMultiplier(), 0.15f);
    // The 30 units up to 190 take about 200 seconds at 0.15. The remaining 100 or so at 0.3 add
    // about 30 more, so the run ends near 220, still well inside the night.
    Run(300.0f); // 160 + 0.15 * ~250 passes 190
    EXPECT_FALSE(clock->IsDayTime);
    EXPECT_EQ(AISpawner::s_globalSpawnToggleID, zombies + 2);
    EXPECT_EQ(ItemSpawner::s_globalSpawnToggleID, loot + 2);
    EXPECT_FLOAT_EQ(clock->TimeMultiplier(), 0.3f);
    EXPECT_EQ(source->clip(), nightLoop);
    EXPECT_NEAR(clock->WorldData->CurrentTime, clock->CurrentTime, 1e-4f);
}

// The night's cold on the game's own player: added by each night event, taken off by each day
// event (also when never added), never stacked, through loads, the frame step and sleeping.
TEST_F(WorldClockTest, NightCold_ComesOnceWithEachNightAndLeavesWithTheDay)
{
    Global::RegisterEngineSettings();
    Content::RegisterAll();
    Content::AddGameDatabases(Engine::GameObject::Create("Databases"));
    const Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>(Content::PlayerTemplatePath);
    ASSERT_NE(prefab, nullptr);
    auto* player = Engine::Instantiate(prefab)->GetComponent<PlayerSetup>();
    player->Initialize();
    PlayerHealth* health = player->CharacterHealth.Get();
    ASSERT_NE(health, nullptr);
    ASSERT_TRUE(health->IsAffectedByTemperature);
    // Taken before any record is loaded, so it is the target without the night's modifier, and the
    // later checks must come back to it.
    const float warm = health->TargetBodyTemperature();
    // Counts anew from the player's live list at each call. A stacked modifier would show as 2,
    // which a plain check for its presence would miss.
    const auto colds = [&] {
        return std::count(health->BodyTempModifiers().begin(), health->BodyTempModifiers().end(),
                          Global::Constants::TemperatureConstants::NightTemperatureModifier);
    };
    for (int i = 0; i < 8; ++i) random->QueueInt(9); // every roll is sunny: no weather offsets
    Frames(1);

    clock->SetWorldData(Record(250.0f, false, 0)); // loaded at night
    EXPECT_EQ(colds(), 1);
    EXPECT_LT(health->TargetBodyTemperature(), warm);
    Run(10.0f); // further applications in the same night add nothing
    EXPECT_EQ(colds(), 1);

    clock->ForceMorningTime(); // slept through
    EXPECT_EQ(colds(), 0);
    EXPECT_FLOAT_EQ(health->TargetBodyTemperature(), warm);
    clock->DayTime(); // a day event with no cold on the body takes nothing else
    EXPECT_EQ(colds(), 0);

    // Ten seconds at the day speed add 1.5, so 189.9 becomes about 191.4 and crosses dusk in the
    // frame step instead of by a direct call.
    clock->CurrentTime = 189.9f; // dusk through the frame step
    Run(10.0f);
    // Asserted, because the count below says nothing about dusk if the clock did not reach the
    // night.
    ASSERT_FALSE(clock->IsDayTime);
    EXPECT_EQ(colds(), 1);
    // At the night speed ten seconds add 3, taking 9.9 to about 12.9.
    clock->CurrentTime = 9.9f; // and dawn
    Run(10.0f);
    ASSERT_TRUE(clock->IsDayTime);
    EXPECT_EQ(colds(), 0);
    EXPECT_FLOAT_EQ(health->TargetBodyTemperature(), warm);
}

TEST_F(WorldClockTest, FrameStep_WrapsPast360AndAppliesOnlyEveryUpdatePeriod)
{
    random->QueueInt(5);
    Frames(1);
    clock->SetWorldData(Record(359.9f, false, 1));
    clock->NightTime(); // night speed 0.3 a second
    Frames(1, 0.25f);   // the first frame applies and does not advance
    EXPECT_NEAR(clock->CurrentTime, 359.9f, 1e-3f);
    // Two quarter-second frames at 0.3 add 0.15: 359.9 becomes 360.05, which wraps to 0.05. The
    // remainder is kept, not cut to 0.
    Frames(2, 0.25f);
    EXPECT_NEAR(clock->CurrentTime, 0.05f, 1e-3f);
    EXPECT_NEAR(clock->WorldData->CurrentTime, 0.05f, 1e-3f);
    // The next frame is only a quarter of a second after the last application, too short for
    // another one, so the angles must stay exactly equal.
    const Engine::Vector3 sunBefore = clock->transform()->eulerAngles();
    Frames(1, 0.25f);
    EXPECT_EQ(clock->transform()->eulerAngles(), sunBefore) << "the sun turns only when applied";
}

TEST_F(WorldClockTest, SkyWindows_BlendThePresetsNamedForEachClockValue)
{
    const auto& presets = clock->SkyConfigs;
    const auto preset = [&](const char* name) { return SkyConfig::GetConfig(presets, name); };
    // Each window is ten units wide and the weight is the distance into it: 185 lies halfway from
    // 180 to 190, giving 0.5. At a shared border both readings agree, since 180 is all Sunset
    // whether it ends the first blend or starts the second.
    const struct {
        float t;
        const char* from;
        const char* to;
        float weight;
    } cases[] = {{170, "Morning", "Sunset", 0.0f}, {175, "Morning", "Sunset", 0.5f}, {180, "Morning", "Sunset", 1.0f},
                 {185, "Sunset", "Night", 0.5f},   {190, "Sunset", "Night", 1.0f},   {350, "Night", "Sunset", 0.0f},
                 {355, "Night", "Sunset", 0.5f},   {0, "Sunset", "Morning", 0.0f},   {10, "Sunset", "Morning", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        clock->SetTime(c.t);
        ASSERT_NE(clock->AppliedSky(), nullptr);
        // The expected sky comes from the same Lerp, so this checks which presets and weight the
        // clock picks and where it sends the result. The arithmetic of the blend has its own test
        // below.
        const auto expected = SkyConfig::Lerp(*preset(c.from), *preset(c.to), c.weight);
        EXPECT_NEAR(clock->AppliedSky()->SkyColor.b, expected->SkyColor.b, 1e-5f);
        EXPECT_NEAR(sky->GetFloat(SkyConfig::StarDensityRef), expected->StarDensity, 1e-5f);
        EXPECT_NEAR(sky->GetColor(SkyConfig::SkyHorizonColorRef).r, expected->SkyHorizonColor.r, 1e-5f);
        EXPECT_NEAR(light->intensity, expected->LightIntensity, 1e-5f);
        EXPECT_NEAR(Engine::RenderSettings::fogColor.g, expected->FogColor.g, 1e-5f);
        EXPECT_NEAR(Engine::RenderSettings::ambientSkyColor().r, expected->AmbientColor.r, 1e-5f);
        // Rotations are compared as quaternions because different Euler angles can describe the
        // same turn.
        EXPECT_TRUE(clock->transform()->rotation() == Engine::Quaternion::Euler(c.t, 0.0f, 0.0f)) << "the sun turns by t";
    }
    EXPECT_GT(preset("Night")->StarDensity, 0.5f) << "the night has stars";
    EXPECT_GT(preset("Rain")->CloudThickness, preset("Morning")->CloudThickness) << "rain has heavy clouds";
}

TEST_F(WorldClockTest, ConvertToTimeFormat_GivesHoursAndWholeMinutes)
{
    // A day of 360 units makes 15 to the hour and 4 minutes to the unit: 187.5 / 15 = 12.5 is
    // 12:30. 359.9 comes to 59.6 minutes past 23 and gives 59, so minutes are cut off, not rounded
    // up to a 24th hour.
    const struct {
        float t;
        int hour, minute;
    } cases[] = {{45.0f, 3, 0}, {187.5f, 12, 30}, {359.9f, 23, 59}, {0.0f, 0, 0}, {15.0f, 1, 0}};
    for (const auto& c : cases) {
        // Starts from values that no time can give, so an output that is not written shows up.
        int h = -1, m = -1;
        DayTimeManager::ConvertToTimeFormat(c.t, h, m);
        EXPECT_EQ(h, c.hour) << c.t;
        EXPECT_EQ(m, c.minute) << c.t;
    }
}

TEST_F(WorldClockTest, ForceMorningTime_AtNightCountsADayAndByDayOnlyMovesTheClock)
{
    random->QueueInts({5, 5});
    clock->SetWorldData(Record(300.0f, false, 4));
    // The record is loaded at night with 4 days, so this call begins day 5. The second call comes
    // by day and must leave the count alone.
    clock->ForceMorningTime();
    EXPECT_FLOAT_EQ(clock->CurrentTime, 15.0f);
    EXPECT_TRUE(clock->IsDayTime);
    EXPECT_EQ(clock->WorldData->TotalDays, 5);
    clock->ForceMorningTime();
    EXPECT_EQ(clock->WorldData->TotalDays, 5);
}

TEST_F(WorldClockTest, BadRecord_IsClampedOrDefaultedWithAReportAndSetupStillCompletes)
{
    // Each row spoils one value. A time outside the range goes to the nearer end, so 500 becomes
    // 360 and is not wrapped to 140, while NAN has no nearer end and takes the default of 45. An
    // unknown weather or difficulty becomes 0.
    const struct {
        float time;
        int weatherValue;
        int difficulty;
        float timeAfter;
        int weatherAfter;
        int difficultyAfter;
    } cases[] = {{NAN, 0, 0, 45.0f, 0, 0},        {-20.0f, 0, 0, 0.0f, 0, 0}, {500.0f, 0, 0, 360.0f, 0, 0},
                 {100.0f, 42, 0, 100.0f, 0, 0},   {100.0f, 0, 9, 100.0f, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        SetUp();
        auto record = Record(c.time, true, 2, c.weatherValue);
        record->Difficulty = c.difficulty;
        clock->SetWorldData(record);
        EXPECT_TRUE(clock->DoneSetup);
        EXPECT_NEAR(clock->CurrentTime, c.timeAfter, 1e-4f);
        EXPECT_EQ(clock->WorldData->CurrentWeather, c.weatherAfter);
        EXPECT_EQ(clock->WorldData->Difficulty, c.difficultyAfter);
        EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "World clock"));
        TearDown();
    }
}

TEST_F(WorldClockTest, Events_WithoutPlayerTooltipsWeatherOrAmbienceAreReportedAndGoOn)
{
    // After the frame below, the fixture's pointers to these three components must not be used
    // again. No player exists in this scene either, so the day event has to count its day without
    // any of its partners.
    Engine::Destroy(tips->gameObject());
    Engine::Destroy(weather->gameObject());
    Engine::Destroy(ambient->gameObject());
    Frames(1);
    clock->SetWorldData(Record(100.0f, false, 0));
    EXPECT_TRUE(clock->DoneSetup);
    EXPECT_EQ(clock->WorldData->TotalDays, 1);
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Warning, "World clock"));
}

TEST(SkyConfigTest, Lerp_BlendsOnlyFlaggedFieldsAndClampsTheWeight)
{
    SkyConfig a, b;
    a.LightIntensity = 0.0f, b.LightIntensity = 2.0f;
    a.SkyColor = {0, 0, 0, 0}, b.SkyColor = {1, 1, 1, 1};
    EXPECT_FLOAT_EQ(SkyConfig::Lerp(a, b, 0.5f)->LightIntensity, 1.0f);
    EXPECT_FLOAT_EQ(SkyConfig::Lerp(a, b, 0.5f)->SkyColor.a, 0.5f);
    // A weight outside 0 to 1 is held at the nearer end: without that, -3 would give -6 and 7
    // would give 14.
    EXPECT_FLOAT_EQ(SkyConfig::Lerp(a, b, -3.0f)->LightIntensity, 0.0f);
    EXPECT_FLOAT_EQ(SkyConfig::Lerp(a, b, 7.0f)->LightIntensity, 2.0f);
    const auto onlySky = SkyConfig::Lerp(a, b, 0.5f, false, false, false, true, false, false, false, false, false,
                                         false, false);
    EXPECT_FLOAT_EQ(onlySky->SkyColor.r, 0.5f);
    EXPECT_FLOAT_EQ(onlySky->LightIntensity, 1.0f) << "a default, not a blend";
    EXPECT_FLOAT_EQ(onlySky->FogColor.r, 0.5f);
}

TEST(SkyConfigTest, GetConfig_IsCaseSensitiveAndTakesTheFirstOfAName)
{
    TestSupport::GameMessageCapture messages;
    auto first = std::make_shared<SkyConfig>(), second = std::make_shared<SkyConfig>();
    first->SkyConfigName = second->SkyConfigName = "Morning";
    // The null entry comes first, so the search has to step over it before it can find a name. The
    // two presets share a name and are told apart by their pointers.
    const SkyConfig::List list{nullptr, first, second};
    EXPECT_EQ(SkyConfig::GetConfig(list, "Morning"), first);
    EXPECT_EQ(SkyConfig::GetConfig(list, "morning"), nullptr);
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Sky Configuration not found."));
}

class SkyFileTest : public TestSupport::EngineFixture {
protected:
    std::filesystem::path Write(const std::string& text)
    {
        const auto file = std::filesystem::path(::testing::TempDir()) / "sky_test.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller reads the file. Each call overwrites the one before.
        std::ofstream(file) << text;
        return file;
    }
};

TEST_F(SkyFileTest, LoadPresetFile_ReportsNamingFileAndEntryAndFillsDefaults)
{
    const struct {
        // Null means that nothing is written and the path of a missing file is used.
        const char* text;
        const char* expectedProblem;
    } cases[] = {
        {nullptr, "sky_missing.json"},
        {R"({"presets":[{"SkyConfigName":"Morning"},{"SkyConfigName":"Morning"}]})", "second preset of the same name"},
        {R"({"presets":[{"SkyConfigName":"morning"}]})", "unknown preset"},
        {R"({"presets":[{"SkyConfigName":"Night","SkyColor":[2,0,0]}]})", "Night"},
        {R"({"presets":[]})", "Rain: preset missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedProblem);
        const auto file = c.text ? Write(c.text) : std::filesystem::path(::testing::TempDir()) / "sky_missing.json";
        std::vector<std::string> problems;
        const auto presets = SkyConfig::LoadPresetFile(file, &problems);
        bool named = false;
        // One bad file can raise several problems, so it is enough that one of them contains the
        // expected text.
        for (const auto& p : problems) named = named || p.find(c.expectedProblem) != std::string::npos;
        EXPECT_TRUE(named);
        // Whatever was wrong with the file, the result must still hold every required preset,
        // because the clock looks them up by name.
        for (const std::string& name : SkyConfig::RequiredNames()) EXPECT_NE(SkyConfig::GetConfig(presets, name), nullptr) << name;
    }
}

TEST_F(SkyFileTest, GameFile_HasEveryPresetWithoutProblems)
{
    std::vector<std::string> problems;
    const auto presets = SkyConfig::LoadPresetFile(SkyConfig::GameTableFile(), &problems);
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(presets.size(), 5u);
}

} // namespace
