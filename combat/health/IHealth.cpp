#include "combat/health/IHealth.h"

#include "core/types/TemperatureConstants.h"
#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "world/time/WeatherManager.h"

#include <algorithm>
#include <numeric>

namespace {

bool Ignored(const IHealth& health, float value)
{
    return !health.AffectedByTemperature || Engine::Mathf::Approximately(value, 0.0f);
}

void RemoveOne(std::vector<float>& list, float value)
{
    if (const auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

} // namespace

void IHealth::AddBodyTempModifier(float Modifier)
{
    if (Ignored(*this, Modifier)) return;
    m_TempModifiers.push_back(Modifier);
    Recompute();
}

void IHealth::RemoveBodyTempModifier(float Modifier)
{
    if (Ignored(*this, Modifier)) return;
    RemoveOne(m_TempModifiers, Modifier);
    Recompute();
}

void IHealth::AddHeatResistance(float Resistance)
{
    if (Ignored(*this, Resistance)) return;
    m_HeatResistances.push_back(Resistance);
    Recompute();
}

void IHealth::AddColdResistance(float Resistance)
{
    if (Ignored(*this, Resistance)) return;
    m_ColdResistances.push_back(Resistance);
    Recompute();
}

void IHealth::RemoveHeatResistance(float Resistance)
{
    if (Ignored(*this, Resistance)) return;
    RemoveOne(m_HeatResistances, Resistance);
    Recompute();
}

void IHealth::RemoveColdResistance(float Resistance)
{
    if (Ignored(*this, Resistance)) return;
    RemoveOne(m_ColdResistances, Resistance);
    Recompute();
}

void IHealth::OnWeatherChanged(WeatherManager*, const WeatherEventArgs& Args)
{
    if (Args.Weather == Args.PreviousWeather) return;
    AddBodyTempModifier(WeatherManager::GetWeatherTemperature(Args.Weather));
    RemoveBodyTempModifier(WeatherManager::GetWeatherTemperature(Args.PreviousWeather));
}

void IHealth::Recompute()
{
    m_TargetTemperature = Global::Constants::TemperatureConstants::InitialBodyTemperature +
                          std::accumulate(m_TempModifiers.begin(), m_TempModifiers.end(), 0.0f);
}

void IHealth::Start()
{
    WeatherManager* weather = WeatherManager::Instance.Get();
    if (weather == nullptr || m_Listening) return;
    Engine::Ref<IHealth> self = this;
    m_WeatherListener = weather->OnWeatherChange.AddListener(
        [self](WeatherManager* sender, const WeatherEventArgs& args) {
            if (IHealth* health = self.Get()) health->OnWeatherChanged(sender, args);
        },
        this);
    m_Listening = true;
}

void IHealth::OnDestroy()
{
    if (!m_Listening) return;
    if (WeatherManager* weather = WeatherManager::Instance.Get()) weather->OnWeatherChange.RemoveListener(m_WeatherListener);
    m_Listening = false;
}
