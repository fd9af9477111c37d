#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <vector>

class WeatherManager;
struct WeatherEventArgs;

// The base of every health: here the body temperature's offsets and resistances, which the
// weather, the night and warm or cold places add and remove.
class IHealth : public Engine::MonoBehaviour {
public:
    // Only bodies that feel the temperature (the player's) react to offsets and resistances.
    bool AffectedByTemperature = true;
    float CurrentTemperature = 36.0f;

    void AddBodyTempModifier(float Modifier);
    void RemoveBodyTempModifier(float Modifier);
    void AddHeatResistance(float Resistance);
    void AddColdResistance(float Resistance);
    void RemoveHeatResistance(float Resistance);
    void RemoveColdResistance(float Resistance);

    // Swaps the offset of the previous weather for the new one's; equal weathers change nothing.
    void OnWeatherChanged(WeatherManager* Sender, const WeatherEventArgs& Args);

    const std::vector<float>& BodyTempModifiers() const { return m_TempModifiers; }
    const std::vector<float>& HeatResistances() const { return m_HeatResistances; }
    const std::vector<float>& ColdResistances() const { return m_ColdResistances; }
    // The initial body temperature plus every offset in force.
    float TargetBodyTemperature() const { return m_TargetTemperature; }

    void Start() override;
    void OnDestroy() override;

protected:
    void Recompute();

private:
    std::vector<float> m_TempModifiers;
    std::vector<float> m_HeatResistances;
    std::vector<float> m_ColdResistances;
    float m_TargetTemperature = 36.0f;
    Engine::ListenerId m_WeatherListener = 0;
    bool m_Listening = false;
};
