/*
 * Checks how weather is chosen and what follows from it: the season cycle, the daily roll, ground
 * tint, clouds, ambient loop and body temperature, and then how a local heat source warms a body.
 * In the weather tests a change goes through the weather manager, which updates the world data and
 * visuals and raises an event that bodies listen to. The heat source tests need no clock or
 * weather; they move a body in and out of a trigger box and run frames so that physics notices.
 * Queued random numbers and hand-set days make each outcome exact.
 */
#include "world/time/WorldClockFixture.h"

#include "combat/health/IHealth.h"
#include "core/types/EnumText.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Transform.h"
#include "world/time/TemperatureSource.h"

#include <gtest/gtest.h>

namespace {

using namespace WorldTests;
using Weather = Global::Types::WeatherType::Weather;
using Season = Global::Types::WeatherType::Season;

// The smallest health component that feels temperature. The flag is set in the constructor, so it
// holds before any test initialises the body or brings it near heat.
class FeelingBody : public IHealth {
    QV_COMPONENT(FeelingBody)

public:
    FeelingBody() { IsAffectedByTemperature = true; }
};

class WeatherTest : public WorldClockFixture {};

TEST(WeatherSeasonTest, GetCurrentSeason_StepsEveryFourDaysInATwelveDayCycle)
{
    // The cases sit on both sides of each change and fit (days + 1) / 4 modulo 3. Day 2 gives 3 /
    // 4 = 0, summer, and day 3 gives 4 / 4 = 1, rainy. The first summer therefore lasts only days
    // 0 to 2, and day 11 gives 12 / 4 = 3, which wraps to summer again.
    const struct {
        int days;
        Season season;
    } cases[] = {{0, Season::Summer}, {1, Season::Summer},  {2, Season::Summer}, {3, Season::Rainy},
                 {6, Season::Rainy},  {7, Season::Winter},  {10, Season::Winter}, {11, Season::Summer},
                 {15, Season::Rainy}, {19, Season::Winter}};
    for (const auto& c : cases) EXPECT_EQ(WeatherManager::GetCurrentSeason(c.days), c.season) << c.days;
}

TEST_F(WeatherTest, DailyRoll_GivesRainBelowTheSeasonsThresholdAndSnowInWinter)
{
    // Days 1 and 2 are summer, where a roll of 2 still rains and 3 does not. Days 3 and 5 are
    // rainy, where 7 rains and 8 does not. Days 8 and 9 are winter, so their roll values serve
    // only as trace labels.
    const struct {
        int days;
        int roll;
        Weather weather;
    } cases[] = {{1, 1, Weather::Rain}, {1, 2, Weather::Rain}, {1, 3, Weather::Sun},  {2, 9, Weather::Sun},
                 {3, 7, Weather::Rain}, {5, 8, Weather::Sun},  {8, 1, Weather::Snow}, {9, 9, Weather::Snow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + "/" + std::to_string(c.roll));
        clock->WorldData->TotalDays = c.days;
        if (c.weather != Weather::Snow) random->QueueInt(c.roll); // winter draws nothing
        weather->SetWeather();
        EXPECT_EQ(weather->GetWeather(), c.weather);
        // The result must also reach the world data, where weather and season are stored as plain
        // integers.
        EXPECT_EQ(clock->WorldData->CurrentWeather, static_cast<int>(c.weather));
        EXPECT_EQ(clock->WorldData->CurrentSeason, static_cast<int>(WeatherManager::GetCurrentSeason(c.days)));
    }
}

TEST_F(WeatherTest, SetWeather_TintsTheGroundSetsCloudsAndSwitchesTheLoop)
{
    // Sun has a separate loop for day and night, so the time of day is fixed before the day loop
    // is expected below.
    clock->IsDayTime = true;
    const auto rain = SkyConfig::GetConfig(clock->SkyConfigs, "Rain");
    weather->SetWeather(Weather::Rain);
    EXPECT_EQ(terrain->GetColor("_Color_Multiplier").b, weather->TerrainRainClrMult.b);
    EXPECT_FLOAT_EQ(sky->GetFloat(SkyConfig::CloudThicknessRef), rain->CloudThickness);
    EXPECT_EQ(source->clip(), rainLoop);

    int raised = 0;
    Weather seenPrevious = Weather::Sun;
    // The listener is added after the first rain, so that change is not counted. Storm, sun and
    // snow make the three events expected at the end.
    weather->OnWeatherChange.AddListener([&](WeatherManager*, const WeatherEventArgs& a) {
        ++raised;
        seenPrevious = a.PreviousWeather;
    });
    weather->SetWeather(Weather::Storm); // no visuals: everything stays, the event still comes
    EXPECT_EQ(terrain->GetColor("_Color_Multiplier").b, weather->TerrainRainClrMult.b);
    EXPECT_EQ(source->clip(), rainLoop);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seenPrevious, Weather::Rain);
    weather->SetWeather(Weather::Sun);
    EXPECT_EQ(source->clip(), dayLoop);
    weather->SetWeather(Weather::Snow);
    EXPECT_EQ(source->clip(), snowLoop);
    EXPECT_EQ(raised, 3);
}

// The clouds take the clock's light and, in rain or snow, the weather's own shade: rain clouds are
// dark by day, darker at night, and a weather change shows at once without waiting for the clock.
TEST_F(WeatherTest, CloudColour_FollowsTheClockAndTheWeathersShade)
{
    const auto preset = [&](const char* name) { return *SkyConfig::GetConfig(clock->SkyConfigs, name); };
    // Multiplies channel by channel, alpha included, which is how a weather's shade is laid over
    // the clock's light.
    const auto times = [](const Engine::Color& a, const Engine::Color& b) {
        return Engine::Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    };
    const Engine::Color day = preset("Morning").CloudColor;
    const Engine::Color night = preset("Night").CloudColor;
    // Time 175 lies halfway between the morning and sunset presets, hence the blend of 0.5.
    const Engine::Color dusk = SkyConfig::Lerp(preset("Morning"), preset("Sunset"), 0.5f)->CloudColor;
    const Engine::Color rain = preset("Rain").CloudColor;
    const Engine::Color snow = preset("Snow").CloudColor;
    const struct {
        float time;
        bool savedDay;
        Weather weather;
        Engine::Color cloud;
    } cases[] = {
        {100.0f, true, Weather::Sun, day},   {100.0f, true, Weather::Rain, times(day, rain)},
        {100.0f, true, Weather::Snow, times(day, snow)}, {100.0f, true, Weather::Storm, day},
        {175.0f, true, Weather::Sun, dusk},  {175.0f, true, Weather::Rain, times(dusk, rain)},
        {250.0f, false, Weather::Sun, night}, {250.0f, false, Weather::Rain, times(night, rain)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + " " + std::string(Global::Types::EnumText(c.weather)));
        // Going back to sun first keeps the shade of the previous case from passing for the result
        // of this one. The record then has to bring in its own weather.
        weather->SetWeather(Weather::Sun);
        clock->SetWorldData(Record(c.time, c.savedDay, 3, static_cast<int>(c.weather)));
        const Engine::Color got = sky->GetColor(SkyConfig::CloudColorRef);
        EXPECT_NEAR(got.r, c.cloud.r, 1e-4f);
        EXPECT_NEAR(got.g, c.cloud.g, 1e-4f);
        EXPECT_NEAR(got.b, c.cloud.b, 1e-4f);
        EXPECT_NEAR(got.a, c.cloud.a, 1e-4f);
    }

    // By day rain darkens the clouds the moment it starts and sun lifts them again.
    clock->SetWorldData(Record(100.0f, true, 3, static_cast<int>(Weather::Sun)));
    const float sunny = sky->GetColor(SkyConfig::CloudColorRef).r;
    weather->SetWeather(Weather::Rain);
    // The clock is not moved between these calls, so the change in colour can come only from the
    // weather.
    EXPECT_LT(sky->GetColor(SkyConfig::CloudColorRef).r, sunny * 0.5f) << "rain clouds are dark";
    weather->SetWeather(Weather::Sun);
    EXPECT_FLOAT_EQ(sky->GetColor(SkyConfig::CloudColorRef).r, sunny);
}

TEST_F(WeatherTest, BodyTemperature_SwapsWeatherOffsetsAndIgnoresAnEqualWeather)
{
    // The body starts at 36 degrees with no weather offset, so each expected value below is 36
    // less the offset of the current weather.
    auto* body = Engine::GameObject::Create("Body")->AddComponent<FeelingBody>();
    body->Initialize(nullptr); // the body listens once it is initialised
    Frames(1);
    // Offsets count in whole degrees: rain's -1.5 cools by one, snow's -2.2 by two.
    weather->SetWeather(Weather::Rain);
    EXPECT_FLOAT_EQ(body->TargetBodyTemperature(), 35.0f);
    weather->SetWeather(Weather::Rain);
    EXPECT_FLOAT_EQ(body->TargetBodyTemperature(), 35.0f) << "equal weather changes nothing";
    // One modifier, not two: setting rain again must not stack a second offset on the body.
    EXPECT_EQ(body->BodyTempModifiers().size(), 1u);
    // The rain offset has to go before the snow offset counts: 36 - 2 = 34, where keeping both
    // would give 33.
    weather->SetWeather(Weather::Snow);
    EXPECT_FLOAT_EQ(body->TargetBodyTemperature(), 34.0f);
    weather->SetWeather(Weather::Sun);
    EXPECT_FLOAT_EQ(body->TargetBodyTemperature(), 36.0f);
}

TEST(WeatherTemperatureTest, Offsets_FollowTheTableAndAnUnknownValueIsReported)
{
    TestSupport::GameMessageCapture messages;
    EXPECT_FLOAT_EQ(WeatherManager::GetWeatherTemperature(Weather::Heatwave), 5.0f);
    EXPECT_FLOAT_EQ(WeatherManager::GetWeatherTemperature(Weather::Blizzard), -2.5f);
    // A number outside the table gives a neutral 0 and an error message, so a bad saved value
    // would not shift anyone's temperature.
    EXPECT_FLOAT_EQ(WeatherManager::GetWeatherTemperature(static_cast<Weather>(9)), 0.0f);
    EXPECT_TRUE(messages.Has(Global::Debugging::MessageLevel::Error, "Cannot get weather temperature"));
}

TEST_F(WeatherTest, Ambience_DivingAndHalvingFollowTheWeatherAndDay)
{
    clock->IsDayTime = false;
    weather->SetWeather(Weather::Sun);
    EXPECT_EQ(source->clip(), nightLoop);
    // Under water the rain loop plays, whatever the weather. Coming up does not restore a
    // remembered clip by name here; it has to match the current weather and time, which is still a
    // sunny night.
    ambient->PlayUnderWaterAmbient();
    EXPECT_EQ(source->clip(), rainLoop);
    ambient->StopUnderWaterAmbient();
    EXPECT_EQ(source->clip(), nightLoop);

    source->SetVolume(0.8f);
    // Asking twice must halve once, or the volume would fall to 0.2 and a single release could not
    // bring back 0.8.
    weather->MinimizeWeatherEffects(true);
    weather->MinimizeWeatherEffects(true);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f) << "halved once";
    weather->MinimizeWeatherEffects(false);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
}

TEST_F(WeatherTest, Ambience_WithoutClockChangesNothing)
{
    // With the clock gone there is no time of day to choose a loop by, so SetAmbient has to leave
    // the clip that was set by hand.
    Engine::Destroy(clock->gameObject());
    Frames(1);
    source->SetClip(dayLoop);
    ambient->SetAmbient();
    EXPECT_EQ(source->clip(), dayLoop);
}

// Places a heat source and a body 20 units apart, so each test starts outside the heat and decides
// itself when to enter.
class TemperatureSourceTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::GameObject* fire = Engine::GameObject::Create("Fire");
        // The box reaches 2 units to each side, and as a trigger it reports overlaps without
        // pushing the body away.
        fire->AddComponent<Engine::BoxCollider>()->SetSize({4, 4, 4});
        fire->GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        source = fire->AddComponent<TemperatureSource>();
        source->Temperature = 3.0f;
        source->HeatResistBuff = 0.2f;
        Engine::GameObject* player = Engine::GameObject::Create("Player");
        player->transform()->SetPosition({20, 0, 0});
        player->AddComponent<Engine::BoxCollider>()->SetSize({1, 1, 1});
        auto* rb = player->AddComponent<Engine::Rigidbody>();
        // Without gravity and with a kinematic body, only SetPosition moves the player, so it
        // stays inside or outside until a test moves it.
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
        body = player->AddComponent<FeelingBody>();
        Frames(2);
    }
    // Moves the body to the middle of the trigger box and runs frames, because the overlap is
    // noticed by physics and not by the move itself.
    void Enter()
    {
        body->transform()->SetPosition({0, 0, 0});
        Frames(3);
    }

    // Three degrees of warmth, raised by the 0.2 heat resistance the fire gives.
    static constexpr float WarmedInside = 36.0f + 3.0f * 1.2f;
    TemperatureSource* source = nullptr;
    FeelingBody* body = nullptr;
};

TEST_F(TemperatureSourceTest, Receivers_LoseTheOffsetWhenTheyLeaveOrTheSourceGoes)
{
    Enter();
    ASSERT_EQ(source->receivers.size(), 1u);
    // 36 + 3 * 1.2 = 39.6. The resistance the source gives scales its own warmth as well, so both
    // effects have to be in place.
    EXPECT_NEAR(body->TargetBodyTemperature(), WarmedInside, 1e-4f);
    EXPECT_EQ(body->HeatResistances().size(), 1u);
    body->transform()->SetPosition({20, 0, 0});
    Frames(3);
    EXPECT_TRUE(source->receivers.empty());
    EXPECT_FLOAT_EQ(body->TargetBodyTemperature(), 36.0f);
    EXPECT_TRUE(body->HeatResistances().empty());
}

TEST_F(TemperatureSourceTest, DisabledOrDestroyedSource_ReleasesEveryReceiver)
{
    // Disabling comes first because a destroyed source could not be used for another round.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        // Undoes the disabling of an earlier round. In the first round the source is already
        // enabled.
        source->SetEnabled(true);
        Enter();
        ASSERT_NEAR(body->TargetBodyTemperature(), WarmedInside, 1e-4f);
        if (destroy)
            Engine::Destroy(source);
        else
            source->SetEnabled(false);
        // The body is still inside the box here, so the release has to come from the source and
        // not from leaving.
        Frames(1);
        EXPECT_FLOAT_EQ(body->TargetBodyTemperature(), 36.0f);
        EXPECT_TRUE(body->HeatResistances().empty());
        // Moving out makes the next Enter a real entry instead of an overlap that was there all
        // along.
        body->transform()->SetPosition({20, 0, 0});
        Frames(3);
    }
}

TEST_F(TemperatureSourceTest, BodyDisabledInside_IsReleased)
{
    Enter();
    // The body does not move, so its deactivation alone must take it off the receiver list and
    // remove the warmth.
    body->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_TRUE(source->receivers.empty());
    EXPECT_FLOAT_EQ(body->TargetBodyTemperature(), 36.0f);
}

} // namespace
