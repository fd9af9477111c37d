#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>

class ObjectTargetting;
class PlayerSetup;

// A switchable front attachment (a light, a laser): a HUD button switches its part on and off,
// and a targeting on that part moves the aiming dot while on.
class GunAttachment_Interact : public Engine::MonoBehaviour {
    QV_COMPONENT(GunAttachment_Interact)

public:
    Engine::Ref<Engine::GameObject> Attachment;
    // Switched on; every new model starts off.
    bool isOn = false;
    std::shared_ptr<Engine::AudioClip> ToggleSound;

    void Initialize(PlayerSetup* Owner);
    void ToggleAttachment();

    ObjectTargetting* Targetting() const;

private:
    Engine::Ref<ObjectTargetting> _objectTargetting;
    Engine::Ref<Engine::AudioSource> _audioSource;
};

// The HUD button's component.
class GunAttachment_Interact_Button : public Engine::MonoBehaviour {
    QV_COMPONENT(GunAttachment_Interact_Button)

public:
    void Interact();
};
