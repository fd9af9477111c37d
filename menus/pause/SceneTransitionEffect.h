#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

// Lays a transition image over the game canvas after each single scene load.
class SceneTransitionEffect : public Engine::MonoBehaviour {
    QV_COMPONENT(SceneTransitionEffect)

public:
    Engine::Ref<Engine::GameObject> TransitionImagePrefab;
    Engine::Ref<Engine::Transform> _sceneCanvas;

    void Awake() override;
    void OnDestroy() override;
    void OnLevelFinishedLoading(Engine::Scene scene, Engine::LoadSceneMode mode);

private:
    Engine::ListenerId m_Subscription = 0;
};
