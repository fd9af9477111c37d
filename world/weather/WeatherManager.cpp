#include "world/weather/WeatherManager.h"

Engine::Ref<WeatherManager> WeatherManager::Instance;

void WeatherManager::Awake()
{
    if (!Instance) Instance = this;
}

void WeatherManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void WeatherManager::MinimizeWeatherEffects(bool Minimize)
{
    if (Minimize == m_Minimized) return;
    m_Minimized = Minimize;
    if (Minimize) {
        m_VolumeBefore = AmbienceVolume;
        AmbienceVolume *= 0.5f;
    } else {
        AmbienceVolume = m_VolumeBefore;
    }
}
