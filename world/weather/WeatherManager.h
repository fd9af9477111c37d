#pragma once

#include "core/types/WeatherType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

struct WeatherEventArgs {
    Global::Types::WeatherType::Weather Weather = Global::Types::WeatherType::Weather::Sun;
    // Equal to Weather when the same weather is set again.
    Global::Types::WeatherType::Weather PreviousWeather = Global::Types::WeatherType::Weather::Sun;
};

// The weather of the world. So far it stores the weather and tells the listeners, and halves
// the ambience while the weather effects are minimised (under a roof); the daily roll, sky and
// terrain tint come with the weather's own work.
class WeatherManager : public Engine::MonoBehaviour {
    QV_COMPONENT(WeatherManager)

public:
    using Weather = Global::Types::WeatherType::Weather;

    static Engine::Ref<WeatherManager> Instance;

    Weather CurrentWeather = Weather::Sun;
    Engine::Event<const Engine::Object*, const WeatherEventArgs&> OnWeatherChange;

    void Awake() override;
    void OnDestroy() override;

    // Stores the weather in the live world record too, then raises OnWeatherChange.
    void SetWeather(Weather weather);
    // The weather's body-temperature offset in degrees.
    static float GetWeatherTemperature(Weather weather);

    float AmbienceVolume = 1.0f;
    void MinimizeWeatherEffects(bool Minimize);
    bool IsMinimized() const { return m_Minimized; }

private:
    bool m_Minimized = false;
    float m_VolumeBefore = 1.0f;
};
