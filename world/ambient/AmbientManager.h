#pragma once

#include "core/types/WeatherType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

// The world's looping background sound: day, night, rain, snow, and the rain loop under water.
class AmbientManager : public Engine::MonoBehaviour {
    QV_COMPONENT(AmbientManager)

public:
    static Engine::Ref<AmbientManager> Instance;

    std::shared_ptr<Engine::AudioClip> DayAmbient;
    std::shared_ptr<Engine::AudioClip> NightAmbient;
    std::shared_ptr<Engine::AudioClip> RainingAmbient;
    std::shared_ptr<Engine::AudioClip> SnowAmbient;

    bool isUnderWaterAmbient = false;
    int underWaterStarts = 0;

    void Awake() override;
    void OnDestroy() override;

    // The loop of the world's weather; without a clock or a weather manager nothing changes.
    void SetAmbient();
    void SetAmbient(Global::Types::WeatherType::Weather Weather);
    void SetAmbient(bool IsDayTime);
    void PlayUnderWaterAmbient();
    void StopUnderWaterAmbient();
    void MinimizeAmbientSound(bool Minimize);
    void PlayAmbientSound();
    void PauseAmbientSound();

    Engine::AudioSource* Source() const { return _audioSource.Get(); }

private:
    void PlayClip(const std::shared_ptr<Engine::AudioClip>& clip);

    float _previousVolume = 1.0f;
    Engine::Ref<Engine::AudioSource> _audioSource;
};
