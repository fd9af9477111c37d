#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>

// A close button: takes a screen off the game canvas's stack and destroys it.
class DestroyGameObject : public Engine::MonoBehaviour {
    QV_COMPONENT(DestroyGameObject)

public:
    std::shared_ptr<Engine::AudioClip> soundEffect;
    // The game canvas's source, found on the first frame.
    Engine::Ref<Engine::AudioSource> audioSource;

    void Start() override;
    void DestroyNow(Engine::GameObject* WhichObject);
    // Resumes the game first.
    void DestroyAndTimeScale(Engine::GameObject* WhichObject);
};
