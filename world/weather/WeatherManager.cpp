/*
 * Holds the current weather and passes each change on to the world record and the listeners. It
 * also gives a temperature offset per weather and lowers the ambience volume on request.
 */
#include "world/weather/WeatherManager.h"

#include "core/common/Debugging.h"
#include "world/daytime/DayTimeManager.h"

#include <string>

Engine::Ref<WeatherManager> WeatherManager::Instance;

void WeatherManager::Awake()
{
    if (!Instance) Instance = this;
}

void WeatherManager::OnDestroy()
{
    // Only the registered instance clears the reference; a duplicate's destruction leaves it
    // alone.
    if (Instance.Get() == this) Instance.Reset();
}

void WeatherManager::SetWeather(Weather weather)
{
    // Built before the overwrite below, or PreviousWeather would already be the new value.
    const WeatherEventArgs args{weather, CurrentWeather};
    CurrentWeather = weather;
    if (DayTimeManager* clock = DayTimeManager::Instance.Get(); clock && clock->WorldData)
        clock->WorldData->CurrentWeather = static_cast<int>(weather);
    if (OnWeatherChange.HasListeners()) OnWeatherChange.Raise(this, args);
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
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Cannot get weather temperature",
                             "Weather [" + EnumText(weather) + "] is not handled");
    return 0.0f;
}

void WeatherManager::MinimizeWeatherEffects(bool Minimize)
{
    // A repeated minimise would save the halved volume: 0.8 drops to 0.4, and the restore would
    // then give 0.4 rather than 0.8.
    if (Minimize == m_Minimized) return;
    m_Minimized = Minimize;
    if (Minimize) {
        m_VolumeBefore = AmbienceVolume;
        AmbienceVolume *= 0.5f;
    } else {
        AmbienceVolume = m_VolumeBefore;
    }
}
