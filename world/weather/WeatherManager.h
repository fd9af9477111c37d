#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The weather. So far what the camera uses under a roof: the ambience sounds half as loud
// while the weather effects are minimised; the daily weather comes with the world's own work.
class WeatherManager : public Engine::MonoBehaviour {
    QV_COMPONENT(WeatherManager)

public:
    static Engine::Ref<WeatherManager> Instance;

    float AmbienceVolume = 1.0f;

    void Awake() override;
    void OnDestroy() override;
    void MinimizeWeatherEffects(bool Minimize);
    bool IsMinimized() const { return m_Minimized; }

private:
    bool m_Minimized = false;
    float m_VolumeBefore = 1.0f;
};
