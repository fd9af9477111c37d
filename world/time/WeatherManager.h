/*
 * Declares the weather manager and the arguments of its change event. The weather is kept twice,
 * in this object and in the clock's world record; SetWeather(Weather) writes both and then raises
 * the event, while season settings are static and shared by everyone who asks for a season.
 */
#pragma once

#include "core/types/WeatherType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <memory>

namespace Engine {
class Material;
}

struct WeatherEventArgs {
    WeatherEventArgs(Global::Types::WeatherType::Weather weather, Global::Types::WeatherType::Weather previousWeather)
        : Weather(weather), PreviousWeather(previousWeather)
    {
    }
    Global::Types::WeatherType::Weather Weather;
    // Equals Weather when the same weather is set twice running.
    Global::Types::WeatherType::Weather PreviousWeather;
};

// The season of the day count and one weather a day: tint, clouds, camera ambience, loop and the
// change event every health listens to.
class WeatherManager : public Engine::MonoBehaviour {
    QV_COMPONENT(WeatherManager)

public:
    using Season = Global::Types::WeatherType::Season;
    using Weather = Global::Types::WeatherType::Weather;

    static Engine::Ref<WeatherManager> Instance;
    // Together with numberOfSeasons this makes a cycle of 4 * 3 = 12 days.
    static inline int daysPerSeason = 4;
    static inline int numberOfSeasons = 3;

    std::shared_ptr<Engine::Material> TerrainMat;
    Engine::Color TerrainDefaultClrMult{0.5f, 0.5f, 0.5f, 1.0f};
    Engine::Color TerrainRainClrMult{0.269f, 0.343f, 0.443f, 1.0f};
    Engine::Color TerrainSnowClrMult{0.8f, 0.8f, 0.8f, 1.0f};

    // The arguments are a temporary made for the call, so a listener that needs them later must
    // copy them.
    Engine::Event<WeatherManager*, const WeatherEventArgs&> OnWeatherChange;

    int m_WeatherChance = 0;
    int m_WeatherRandom = 0;

    void Awake() override;
    void OnDestroy() override;

    static Season GetCurrentSeason(int TotalDay);
    // The daily roll.
    void SetWeather();
    void SetWeather(Weather Weather);
    // The world record's weather.
    Weather CurrentWeather() const;
    // Reads this object's own field, which can differ from CurrentWeather() once a loaded record
    // has replaced the old one, until SetWeather runs again.
    Weather GetWeather() const { return m_currentWeather; }
    void MinimizeWeatherEffects(bool Minimize);
    static float GetWeatherTemperature(Weather Weather);
    static int GetChanceToRain(Season CurrentSeason);
    static float GetChanceToSnow(Season currentSeason);

private:
    Weather m_currentWeather = Weather::Sun;
    bool _isEffectMinimized = false;
};
