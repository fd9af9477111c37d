#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

// Plays the interface's click sounds by kind. The first manager is Instance; any later one
// removes its own object when it is created.
class UiClickSoundEffectManager : public Engine::MonoBehaviour {
    QV_COMPONENT(UiClickSoundEffectManager)

public:
    enum class UiClickType : std::int32_t {
        None = 0,
        Custom = 1,
        Click = 2,
        Open = 3,
        Close = 4,
        Info = 5,
        Error = 6,
    };

    static Engine::Ref<UiClickSoundEffectManager> Instance;

    // Click, Open, Close, Info, Error: the clip of kind k is element k - 2.
    std::vector<std::shared_ptr<Engine::AudioClip>> ClickSoundEffects;

    void Awake() override;

    // Custom plays CustomClip; None plays nothing; a kind without a clip in the list plays
    // nothing; a value that is no kind is reported.
    void PlaySound(UiClickType ClickType, const std::shared_ptr<Engine::AudioClip>& CustomClip = nullptr);

    Engine::AudioSource* audioSource() const { return _audioSource.Get(); }

private:
    Engine::Ref<Engine::AudioSource> _audioSource;
};
