#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

#include <memory>

// A close button: takes a screen off the game canvas's stack and destroys it.
class DestroyGameObject : public Engine::MonoBehaviour {
    QV_COMPONENT(DestroyGameObject)

public:
    std::shared_ptr<Engine::AudioClip> soundEffect;
    // The game canvas's source, found on the first frame.
    Engine::Ref<Engine::AudioSource> audioSource;

    // The template's binding: a press of closeButton closes closeTarget (resuming the game
    // first with resumeTimeScale). Button clicks are not copied with a template, so the
    // binding is made when the widget wakes.
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::GameObject> closeTarget;
    bool resumeTimeScale = false;

    void Awake() override;
    void Start() override;
    void DestroyNow(Engine::GameObject* WhichObject);
    // Resumes the game first.
    void DestroyAndTimeScale(Engine::GameObject* WhichObject);
};
