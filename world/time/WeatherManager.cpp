/*
 * Derives the season from the day count, rolls the day's weather and applies it. The daily
 * SetWeather() stores the season in the clock's world record and picks a weather;
 * SetWeather(Weather) stores that too, then updates ambience, camera, terrain and clouds, and
 * finally raises OnWeatherChange. The clock and its record are optional: without them the manager
 * works from day 0 and its own field.
 */
#include "world/time/WeatherManager.h"

#include "core/common/Debugging.h"
#include "core/types/AmbientType.h"
#include "engine/platform/Random.h"
#include "engine/platform/Text.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"
#include "world/ambient/AmbientManager.h"
#include "world/time/DayTimeManager.h"
#include "world/time/SkyConfig.h"

#include <string>

Engine::Ref<WeatherManager> WeatherManager::Instance;

using Global::Debugging;

void WeatherManager::Awake()
{
    if (!Instance) Instance = this;
}

void WeatherManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

WeatherManager::Season WeatherManager::GetCurrentSeason(int TotalDay)
{
    // Settings of zero or less fall back to 4 and 3, which also keeps the divisions below from
    // dividing by zero.
    const int per = daysPerSeason > 0 ? daysPerSeason : 4;
    const int count = numberOfSeasons > 0 ? numberOfSeasons : 3;
    // With 4 days and 3 seasons, days 0 to 2 give season 0, day 3 gives (3 + 1) / 4 = 1, and day
    // 11 gives 3 % 3 = 0 again.
    int s = (TotalDay + 1) / per;
    s %= count;
    // The remainder of a negative number is negative in C++: day -9 gives -8 / 4 = -2, then -2 + 3
    // = 1.
    if (s < 0) s += count;
    return static_cast<Season>(s);
}

WeatherManager::Weather WeatherManager::CurrentWeather() const
{
    const DayTimeManager* clock = DayTimeManager::Instance.Get();
    if (clock == nullptr || !clock->WorldData) return m_currentWeather;
    return static_cast<Weather>(clock->WorldData->CurrentWeather);
}

void WeatherManager::SetWeather()
{
    DayTimeManager* clock = DayTimeManager::Instance.Get();
    const int days = clock && clock->WorldData ? clock->WorldData->TotalDays : 0;
    const Season season = GetCurrentSeason(days);
    if (clock && clock->WorldData) clock->WorldData->CurrentSeason = static_cast<int>(season);
    // Winter skips the roll, so m_WeatherChance and m_WeatherRandom keep the values of an earlier
    // day.
    if (season == Season::Winter) {
        SetWeather(Weather::Snow);
        return;
    }
    m_WeatherChance = season == Season::Summer ? 2 : 7;
    m_WeatherRandom = Engine::Random::Range(1, 10);
    // In summer a draw of 2 brings rain and a draw of 3 sun; in the rainy season 7 is still rain.
    SetWeather(m_WeatherRandom <= m_WeatherChance ? Weather::Rain : Weather::Sun);
}

void WeatherManager::SetWeather(Weather weather)
{
    using Global::Types::AmbientType;
    // Taken before the field is overwritten, because the event at the end reports both weathers.
    const Weather previous = m_currentWeather;
    m_currentWeather = weather;
    DayTimeManager* clock = DayTimeManager::Instance.Get();
    // Written before the calls below, so that anything they reach through CurrentWeather() already
    // sees the new weather.
    if (clock && clock->WorldData) clock->WorldData->CurrentWeather = static_cast<int>(weather);
    Debugging::Print(Debugging::MessageLevel::Log, "Weather",
                     std::string(Global::Types::EnumText(weather)), {}, "WeatherManager");

    if (AmbientManager* ambient = AmbientManager::Instance.Get()) ambient->SetAmbient();

    AmbientType::Ambient camera = AmbientType::Ambient::None;
    const Engine::Color* tint = nullptr;
    const char* preset = nullptr;
    switch (weather) {
    case Weather::Snow: camera = AmbientType::Ambient::Snow, tint = &TerrainSnowClrMult, preset = "Snow"; break;
    case Weather::Rain: camera = AmbientType::Ambient::Rain, tint = &TerrainRainClrMult, preset = "Rain"; break;
    case Weather::Sun: camera = AmbientType::Ambient::Normal, tint = &TerrainDefaultClrMult, preset = "Morning"; break;
    // The other weathers leave preset null: camera, terrain and clouds stay as they are, yet the
    // record, the ambience and the event are still handled.
    default: break;
    }
    if (preset != nullptr) {
        const PlayerSetup* player = PlayerSetup::Instance.Get();
        if (PlayerCamera* cam = player ? player->CharacterCam.Get() : nullptr) cam->SetAmbient(camera);
        if (TerrainMat) TerrainMat->SetColor("_Color_Multiplier", *tint);
        // A missing preset was reported by the look-up; the clouds stay as they are.
        const auto config = clock ? SkyConfig::GetConfig(clock->SkyConfigs, preset) : nullptr;
        Engine::Material* sky = Engine::RenderSettings::skybox.get();
        if (config && sky) {
            sky->SetFloat(SkyConfig::CloudTransparencyRef, config->CloudTransparency);
            sky->SetFloat(SkyConfig::CloudThicknessRef, config->CloudThickness);
        }
        // The clouds' colour follows the clock's light and this weather's shade.
        if (clock) clock->RefreshCloudColor();
    }
    // Raised last, when the new state is in place, and also when the same weather is set again.
    OnWeatherChange.Raise(this, WeatherEventArgs(weather, previous));
}

void WeatherManager::MinimizeWeatherEffects(bool Minimize)
{
    // A repeated request stops here, so the ambient manager is told only of changes.
    if (Minimize == _isEffectMinimized) return;
    _isEffectMinimized = Minimize;
    if (AmbientManager* ambient = AmbientManager::Instance.Get()) ambient->MinimizeAmbientSound(Minimize);
}

float WeatherManager::GetWeatherTemperature(Weather weather)
{
    switch (weather) {
    case Weather::Sun: return 0.0f;
    case Weather::Heatwave: return 5.0f;
    case Weather::Rain: return -1.5f;
    case Weather::Heavy_Rain: return -1.6f;
    case Weather::Storm: return -1.7f;
    case Weather::Snow: return -2.2f;
    case Weather::Snow_Storm: return -2.25f;
    case Weather::Blizzard: return -2.5f;
    case Weather::Dust_Storm: return 0.0f;
    }
    // Reached by a value outside the enumeration, which is possible because CurrentWeather() casts
    // a plain integer from the record.
    Debugging::Print(Debugging::MessageLevel::Error, "Cannot get weather temperature",
                     Engine::Text::Format("Weather [{0}] is not handled", static_cast<int>(weather)), {}, {});
    return 0.0f;
}

int WeatherManager::GetChanceToRain(Season CurrentSeason)
{
    // The daily roll has its own copies of 2 and 7 and does not call this, so a change to the odds
    // must be made in both places.
    switch (CurrentSeason) {
    case Season::Summer: return 2;
    case Season::Rainy: return 7;
    default: return 0;
    }
}

float WeatherManager::GetChanceToSnow(Season currentSeason) { return currentSeason == Season::Winter ? 10.0f : 0.0f; }
