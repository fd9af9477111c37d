#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

// Plays one of a short list of button clips by index. The first live manager is Instance.
class ButtonsSoundManager : public Engine::MonoBehaviour {
    QV_COMPONENT(ButtonsSoundManager)

public:
    static Engine::Ref<ButtonsSoundManager> Instance;

    Engine::Ref<Engine::AudioSource> mySource;
    std::vector<std::shared_ptr<Engine::AudioClip>> buttonSounds;

    void Awake() override;

    // One-shot over whatever plays. An index outside the list plays nothing and is reported.
    void PlaySound(int soundIndex);
    // For callers that do not test Instance first: nothing without a manager.
    static void PlayOnInstance(int soundIndex);
};
