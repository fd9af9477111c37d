/*
 * Runs the world clock and what follows from it: sun angle, sky, clock speed, spawning, the
 * night's cold and the day count. SetWorldData starts it from a checked record; Update then
 * advances CurrentTime and at intervals calls SetTime, which blends the sky around the change of
 * halves and calls DayTime or NightTime outside those blends. Two flags share the work: the live
 * IsDayTime lets each event fire once, and WorldData->IsDayTime keeps a day already counted from
 * being counted again after loading. Other managers are looked up at the moment of use, and a
 * missing one costs just its own step.
 */
#include "world/time/DayTimeManager.h"

#include "combat/health/PlayerHealth.h"
#include "core/common/Debugging.h"
#include "core/types/DifficultyType.h"
#include "core/types/TemperatureConstants.h"
#include "core/types/WeatherType.h"
#include "core/utilities/NumRemap.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/ambient/AmbientManager.h"
#include "world/spawn/AISpawner.h"
#include "world/spawn/ItemSpawner.h"
#include "world/time/WeatherManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

Engine::Ref<DayTimeManager> DayTimeManager::Instance;

namespace {

using Global::Debugging;

// Reports and nothing else; the skipping is done by the caller, which gets here through its else
// branch.
void Missing(std::string_view what, std::string_view step)
{
    Debugging::Print(Debugging::MessageLevel::Warning, "World clock",
                     std::string("No ") + std::string(what) + " for the " + std::string(step) + "; the step is skipped.",
                     {}, "DayTimeManager");
}

} // namespace

float DayTimeManager::WrapTime(float t)
{
    // Floor rather than truncation makes negative times wrap as well: with a maximum of 360, 370
    // becomes 10 and -15 becomes 345, while 360 itself becomes 0. The clamp catches results that
    // rounding pushes just outside the range.
    return std::clamp(t - s_MaxTime * std::floor(t / s_MaxTime), 0.0f, s_MaxTime);
}

void DayTimeManager::ConvertToTimeFormat(float Time, int& Hour, int& Minute)
{
    // Fifteen units make an hour and one unit four minutes: 52.5 gives hour 3 and 7.5 / 15 * 60 =
    // 30 minutes. The input is not wrapped, so 360 gives hour 24.
    Hour = static_cast<int>(std::floor(Time / 15.0f));
    Minute = static_cast<int>(std::floor(std::fmod(Time, 15.0f) / 15.0f * 60.0f));
}

void DayTimeManager::ComputeSpeeds()
{
    // A zero or negative length would stop or reverse the clock: the defaults stand in.
    const float day = DayDurationMinutes > 0.0f && std::isfinite(DayDurationMinutes) ? DayDurationMinutes : 20.0f;
    const float night = NightDurationMinutes > 0.0f && std::isfinite(NightDurationMinutes) ? NightDurationMinutes : 10.0f;
    // Speeds are in clock units per second, each half of the day being 180 units long: 20 minutes
    // give 180 / 1200 = 0.15, and 10 minutes give 180 / 600 = 0.3.
    _daySpeed = 180.0f / (day * 60.0f);
    _nightSpeed = 180.0f / (night * 60.0f);
}

void DayTimeManager::Awake()
{
    // The first instance to wake stays the registered one; a later one leaves here with its
    // transform, light and speeds not set up.
    if (Instance) return;
    Instance = this;
    if (!WorldData) WorldData = std::make_shared<WorldDataWrapper>();
    _trfm = transform();
    _light = GetComponent<Engine::Light>();
    ComputeSpeeds();
    _timeMultiplier = _daySpeed;
}

void DayTimeManager::Start()
{
    // The lengths may be set after the component woke: take them up while keeping the half in force.
    const bool nightSpeed = _timeMultiplier == _nightSpeed && _nightSpeed != _daySpeed;
    // Has to come after the comparison above, which can recognise the half in force only by the
    // old speeds.
    ComputeSpeeds();
    _timeMultiplier = nightSpeed ? _nightSpeed : _daySpeed;
    // Already past the interval, so the first Update that is let through applies the time at once.
    _timeUpdateDelay = TimeUpdateFreq + 1.0f;
}

void DayTimeManager::OnDestroy()
{
    // Another instance being destroyed must not clear the registration of the one in use.
    if (Instance.Get() == this) Instance.Reset();
}

void DayTimeManager::Update()
{
    if (!_goUpdate || !WorldData) return;
    // Applying the time is kept to once per interval. Such a frame leaves the clock where it is;
    // the frames between advance it without touching sky or events.
    if (_timeUpdateDelay > TimeUpdateFreq) {
        SetTime(CurrentTime);
        _timeUpdateDelay = 0.0f;
        return;
    }
    const float step = Engine::Time::deltaTime();
    _timeUpdateDelay += step;
    CurrentTime = WrapTime(CurrentTime + step * _timeMultiplier);
    // Kept in step on each advancing frame, so the record does not lag behind until the next
    // SetTime.
    WorldData->CurrentTime = CurrentTime;
}

// Repairs the record field by field, sets the live flag, applies time and weather, and only then
// lets Update run. The corrections are written back into the shared record itself, so its other
// holders see them too.
void DayTimeManager::SetWorldData(std::shared_ptr<WorldDataWrapper> worldData)
{
    using Global::Types::WeatherType;
    if (!worldData) {
        Debugging::Print(Debugging::MessageLevel::Error, "World clock", "No world record to start from; an empty one is used.",
                         {}, "DayTimeManager");
        worldData = std::make_shared<WorldDataWrapper>();
    }
    WorldData = std::move(worldData);
    // Tested before the range, because comparisons with NaN are false and the clamp would let it
    // through.
    if (!std::isfinite(WorldData->CurrentTime)) {
        Debugging::Print(Debugging::MessageLevel::Error, "World clock",
                         "The world record's CurrentTime is not a number; the clock starts at 45 (03:00).", {},
                         "DayTimeManager");
        WorldData->CurrentTime = 45.0f;
    } else if (WorldData->CurrentTime < 0.0f || WorldData->CurrentTime > s_MaxTime) {
        Debugging::Print(Debugging::MessageLevel::Error, "World clock",
                         "The world record's CurrentTime " + std::to_string(WorldData->CurrentTime) +
                             " is outside 0 to 360; it is clamped.",
                         {}, "DayTimeManager");
        WorldData->CurrentTime = std::clamp(WorldData->CurrentTime, 0.0f, s_MaxTime);
    }
    // Checked while still a plain number, so the cast to the enum further down gets a value
    // between 0 and Dust_Storm.
    if (WorldData->CurrentWeather < 0 || WorldData->CurrentWeather > static_cast<int>(WeatherType::Weather::Dust_Storm)) {
        Debugging::Print(Debugging::MessageLevel::Error, "World clock",
                         "Unknown weather " + std::to_string(WorldData->CurrentWeather) + " in the world record; Sun is used.",
                         {}, "DayTimeManager");
        WorldData->CurrentWeather = static_cast<int>(WeatherType::Weather::Sun);
    }
    using Difficulty = Global::Types::DifficultyType::Difficulty;
    if (WorldData->Difficulty < static_cast<int>(Difficulty::Easy1) || WorldData->Difficulty > static_cast<int>(Difficulty::Hard2)) {
        Debugging::Print(Debugging::MessageLevel::Error, "World clock",
                         "Unknown difficulty " + std::to_string(WorldData->Difficulty) + " in the world record; Normal is used.",
                         {}, "DayTimeManager");
        WorldData->Difficulty = static_cast<int>(Difficulty::Normal);
    }

    CurrentTime = WorldData->CurrentTime;
    // The live flag stands for the half before the clock's next event window, so a world loaded
    // inside a blend window still fires the event that comes next.
    const float t = WrapTime(CurrentTime);
    // The flag is set to the opposite of the half about to be announced. Suppose night starts at
    // 180 and a blend lasts 10: loading at 200 gives true, so SetTime calls NightTime at once;
    // loading at 100 gives false, so DayTime runs at once; loading at 175 gives true, and
    // NightTime waits until the clock has passed 190.
    IsDayTime = t >= s_StartTimeOfNight - s_SkyTransitionDur && t < s_MaxTime - s_SkyTransitionDur;
    try {
        // Comes before the saved weather is set, since it can reach DayTime, which sets a weather
        // of its own when a new day is counted.
        SetTime(CurrentTime);
        if (WeatherManager* weather = WeatherManager::Instance.Get())
            weather->SetWeather(static_cast<WeatherType::Weather>(WorldData->CurrentWeather));
        else
            Missing("weather manager", "saved weather");
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "World clock", "Starting the clock failed.", e.what(),
                         "DayTimeManager");
    }
    // The start-up waits for this flag: it must come even when a step above failed.
    _goUpdate = true;
    DoneSetup = true;
    if (GameplayManager* game = GameplayManager::Instance.Get())
        game->GameDifficulty.SetDifficulty(static_cast<Difficulty>(WorldData->Difficulty));
}

// Applies a moment to the world without changing CurrentTime. The record gets the value as passed,
// while the rest works from the wrapped one, which serves directly as the angle in degrees about
// x.
void DayTimeManager::SetTime(float Time)
{
    if (WorldData) WorldData->CurrentTime = Time;
    const float t = WrapTime(Time);
    if (Engine::Transform* own = _trfm.Get()) own->SetEulerAngles({t, 0.0f, 0.0f});

    using Brindlecap::Math::NumRemap;
    const float night = s_StartTimeOfNight, dur = s_SkyTransitionDur;
    const char* from = nullptr;
    const char* to = nullptr;
    float weight = 0.0f;
    // Neighbouring windows meet in the same preset, so the sky does not jump: at the start of
    // night this branch ends with full Sunset, and the next one begins with Sunset at weight 0.
    // The same holds where the maximum wraps round to the start of day.
    if (t >= night - dur && t <= night) {
        from = "Morning", to = "Sunset", weight = NumRemap::Remap(t, night - dur, night, 0.0f, 1.0f);
    } else if (t >= night && t <= night + dur) {
        from = "Sunset", to = "Night", weight = NumRemap::Remap(t, night, night + dur, 0.0f, 1.0f);
    } else if (t >= s_MaxTime - dur && t <= s_MaxTime) {
        from = "Night", to = "Sunset", weight = NumRemap::Remap(t, s_MaxTime - dur, s_MaxTime, 0.0f, 1.0f);
    } else if (t >= s_StartTimeOfDay && t <= s_StartTimeOfDay + dur) {
        from = "Sunset", to = "Morning", weight = NumRemap::Remap(t, s_StartTimeOfDay, s_StartTimeOfDay + dur, 0.0f, 1.0f);
    }

    std::shared_ptr<SkyConfig> sky;
    // Inside a window only the sky changes, and no event fires until the blend is over. If either
    // preset is missing, sky stays null and the one applied last remains.
    if (from != nullptr) {
        const auto a = SkyConfig::GetConfig(SkyConfigs, from);
        const auto b = SkyConfig::GetConfig(SkyConfigs, to);
        if (a && b) sky = SkyConfig::Lerp(*a, *b, weight);
    } else if (IsDayTime && t >= night) {
        sky = SkyConfig::GetConfig(SkyConfigs, "Night");
        // NightTime clears IsDayTime, so this branch is not taken again until DayTime has run; the
        // plain sky is thus applied once per half. A missing preset does not hold back the event.
        NightTime();
    } else if (!IsDayTime && t <= night) {
        sky = SkyConfig::GetConfig(SkyConfigs, "Morning");
        DayTime();
    }
    if (sky) ApplySky(*sky);
}

void DayTimeManager::ApplySky(const SkyConfig& sky)
{
    // Without a skybox material the ambient, fog and light settings below still apply.
    if (Engine::Material* material = Engine::RenderSettings::skybox.get()) {
        material->SetColor(SkyConfig::CloudColorRef, CloudColorUnder(sky.CloudColor));
        material->SetColor(SkyConfig::SkyColorRef, sky.SkyColor);
        material->SetColor(SkyConfig::SkyHorizonColorRef, sky.SkyHorizonColor);
        material->SetFloat(SkyConfig::StarTransparencyRef, sky.StarTransparency);
        material->SetFloat(SkyConfig::StarDensityRef, sky.StarDensity);
    }
    Engine::RenderSettings::SetAmbientSkyColor(sky.AmbientColor);
    Engine::RenderSettings::fogColor = sky.FogColor;
    if (Engine::Light* light = _light.Get()) {
        light->intensity = sky.LightIntensity;
        light->color = sky.LightColor;
    }
    // Keeps the clock's own colours, before any weather shade, so RefreshCloudColor can shade them
    // anew. Storing the shaded colour would darken it with each refresh: 0.8 under a shade of 0.5
    // gives 0.4, and a second pass would give 0.2.
    _appliedSky = std::make_shared<SkyConfig>(sky);
}

Engine::Color DayTimeManager::CloudColorUnder(const Engine::Color& clockColor) const
{
    using Weather = Global::Types::WeatherType::Weather;
    const WeatherManager* weather = WeatherManager::Instance.Get();
    const Weather now = weather ? weather->GetWeather() : Weather::Sun;
    // Rain and Snow alone have a cloud shade; other weathers, and a missing weather manager, which
    // counts as Sun, leave the clock's colour as it is.
    const char* preset = now == Weather::Rain ? "Rain" : now == Weather::Snow ? "Snow" : nullptr;
    if (preset == nullptr) return clockColor;
    // A missing preset was reported by the look-up; the clock's colour stands.
    const auto config = SkyConfig::GetConfig(SkyConfigs, preset);
    if (!config) return clockColor;
    const Engine::Color& shade = config->CloudColor;
    return {clockColor.r * shade.r, clockColor.g * shade.g, clockColor.b * shade.b, clockColor.a * shade.a};
}

void DayTimeManager::RefreshCloudColor()
{
    Engine::Material* material = Engine::RenderSettings::skybox.get();
    // Before the first ApplySky there is no colour to start from. Later this lets a change of
    // weather show between blends, when SetTime applies no sky.
    if (material == nullptr || !_appliedSky) return;
    material->SetColor(SkyConfig::CloudColorRef, CloudColorUnder(_appliedSky->CloudColor));
}

void DayTimeManager::ForceMorningTime()
{
    // Fifteen units are one hour, so this is an hour after the start of day. DayTime runs from
    // here only if that moment lies outside the blend and IsDayTime is false; otherwise the call
    // sets the time and sky alone.
    CurrentTime = s_StartTimeOfDay + 15.0f;
    SetTime(CurrentTime);
}

// Has two parts: the live effects, which run on each call, and the counting of a new day, which
// runs only if the record still says night.
void DayTimeManager::DayTime()
{
    // Set first, as it is what stops SetTime from calling this again on its next pass.
    IsDayTime = true;
    AISpawner::ToggleGlobalSpawn();
    ItemSpawner::ToggleGlobalSpawn();
    _timeMultiplier = _daySpeed;
    PlayerSetup* player = PlayerSetup::Instance.Get();
    // Undoes what NightTime added, so both must use the same constant.
    if (PlayerHealth* health = player ? player->CharacterHealth.Get() : nullptr)
        health->RemoveBodyTempModifier(Global::Constants::TemperatureConstants::NightTemperatureModifier);
    else
        Missing("player", "day's warmth");

    // A record loaded during a day already counted has the flag set and skips this block;
    // otherwise each load would add a day, show the notices and change the weather.
    if (WorldData && !WorldData->IsDayTime) {
        const int old = WorldData->TotalDays;
        WorldData->IsDayTime = true;
        WorldData->TotalDays = old + 1;
        Debugging::Print(Debugging::MessageLevel::Log, "Day event", "Day " + std::to_string(WorldData->TotalDays), {},
                         "DayTimeManager");
        if (ToolTipManager* tips = ToolTipManager::Instance.Get()) {
            // The subtitle is left out on the very first day, when the count goes from 0 to 1.
            tips->ShowToolTip("Day " + std::to_string(WorldData->TotalDays), old != 0 ? "Another day to survive.." : "",
                              7.0f, ToolTipManager::UiClickType::None);
            const int day = WorldData->TotalDays;
            if (day == 2 || day == 7 || day == 20)
                tips->ShowTimedToolTip("Zombies mutated!", "Better watch your way", 20.0f, 10.0f);
        } else {
            Missing("tooltip service", "day notice");
        }
        if (GameplayManager* game = GameplayManager::Instance.Get())
            game->AddTotalDaysSurvived();
        else
            Missing("game manager", "days survived");
        // Called without an argument and only for a newly counted day, which leaves a loaded
        // record's weather to SetWorldData.
        if (WeatherManager* weather = WeatherManager::Instance.Get())
            weather->SetWeather();
        else
            Missing("weather manager", "daily weather");
    } else {
        Debugging::Print(Debugging::MessageLevel::Log, "Day event",
                         "Day " + std::to_string(WorldData ? WorldData->TotalDays : 0) + " (counted already)", {},
                         "DayTimeManager");
    }
    // Outside the counting block, because the ambience has to be set after loading as well.
    if (AmbientManager* ambient = AmbientManager::Instance.Get())
        ambient->SetAmbient();
    else
        Missing("ambience", "day loop");
}

// Mirrors DayTime: speed, spawning, cold and ambience follow on each call, while the notice
// depends on the record's flag.
void DayTimeManager::NightTime()
{
    IsDayTime = false;
    AISpawner::ToggleGlobalSpawn();
    ItemSpawner::ToggleGlobalSpawn();
    _timeMultiplier = _nightSpeed;
    PlayerSetup* player = PlayerSetup::Instance.Get();
    // Stays in force until DayTime removes it by the same constant.
    if (PlayerHealth* health = player ? player->CharacterHealth.Get() : nullptr)
        health->AddBodyTempModifier(Global::Constants::TemperatureConstants::NightTemperatureModifier);
    else
        Missing("player", "night's cold");
    Debugging::Print(Debugging::MessageLevel::Log, "Night event",
                     "Night of day " + std::to_string(WorldData ? WorldData->TotalDays : 0), {}, "DayTimeManager");
    // Clearing the record's flag is what allows the next DayTime to count a day. It also keeps the
    // notice from appearing again when a night already announced is loaded.
    if (WorldData && WorldData->IsDayTime) {
        WorldData->IsDayTime = false;
        if (ToolTipManager* tips = ToolTipManager::Instance.Get())
            tips->ShowToolTip("Night is coming",
                              "I should produce light already. Or search for a light source? I don't know...\nI should "
                              "beware of Night Chasers.",
                              7.0f, ToolTipManager::UiClickType::None);
        else
            Missing("tooltip service", "night notice");
    }
    if (AmbientManager* ambient = AmbientManager::Instance.Get())
        ambient->SetAmbient();
    else
        Missing("ambience", "night loop");
}
