#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>

// An open button: makes a screen from a template; with DestroyLastInstantiated it closes the
// screen it made instead when that still exists.
class InstantiatePrefab : public Engine::MonoBehaviour {
    QV_COMPONENT(InstantiatePrefab)

public:
    Engine::Ref<Engine::GameObject> Prefab;
    Engine::Ref<Engine::Transform> Parent;
    bool DestroyLastInstantiated = false;
    std::shared_ptr<Engine::AudioClip> soundEffect;
    Engine::Ref<Engine::AudioSource> mySource;
    Engine::Ref<Engine::GameObject> InstantiatedObject;

    void InstantiateNow();
};
