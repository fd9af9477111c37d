#pragma once

namespace Global::Constants {

// Degrees Celsius.
class TemperatureConstants {
public:
    TemperatureConstants() = delete;

    static constexpr float InitialBodyTemperature = 36.0f;
    static constexpr float MedianBodyTemperature = 36.5f;
    static constexpr float NormalBodyTemperature_Low = 36.0f;
    static constexpr float NormalBodyTemperature_High = 37.0f;
    static constexpr float CriticalBodyTemperature_Low = 35.0f;
    static constexpr float CriticalBodyTemperature_High = 38.0f;
    // Added to the player's body temperature when night begins, removed when day begins.
    static constexpr float NightTemperatureModifier = -1.5f;
    static constexpr float MorningTemperatureModifier = 0.0f;
};

} // namespace Global::Constants
