/*
 * Listens for finished scene loads and puts a transition image on the game canvas. The listener is
 * added in Awake and removed in OnDestroy, so it lives as long as the object.
 */
#include "menus/pause/SceneTransitionEffect.h"

#include "engine/core/Lifetime.h"
#include "ui/tooltips/ToolTipManager.h"

void SceneTransitionEffect::Awake()
{
    m_Subscription = Engine::SceneManager::sceneLoaded.AddListener(
        [this](Engine::Scene scene, Engine::LoadSceneMode mode) { OnLevelFinishedLoading(scene, mode); }, this);
}

void SceneTransitionEffect::OnDestroy()
{
    // An id of 0 means no subscription.
    if (m_Subscription != 0) Engine::SceneManager::sceneLoaded.RemoveListener(m_Subscription);
    m_Subscription = 0;
}

void SceneTransitionEffect::OnLevelFinishedLoading(Engine::Scene /*scene*/, Engine::LoadSceneMode mode)
{
    // A map scene added after the game scene brings no second image.
    if (mode != Engine::LoadSceneMode::Single) return;
    ToolTipManager* tips = ToolTipManager::Instance.Get();
    // The canvas is taken from the tooltip manager at each load, since a single load replaces the
    // scene.
    if (tips == nullptr || tips->GameCanvas.Get() == nullptr) return;
    _sceneCanvas = tips->GameCanvas.Get();
    if (const Engine::GameObject* prefab = TransitionImagePrefab.Get()) Engine::Instantiate(prefab, _sceneCanvas.Get());
}
