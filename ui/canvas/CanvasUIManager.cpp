#include "ui/canvas/CanvasUIManager.h"

Engine::Ref<CanvasUIManager> CanvasUIManager::Instance;

void CanvasUIManager::Awake()
{
    if (!Instance) Instance = this;
    if (!SceneCanvas) SceneCanvas = transform();
}

void CanvasUIManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void CanvasUIManager::HideAmmoIndicator()
{
    // No ammunition indicator is shown yet.
}

void CanvasUIManager::EnableWaterControls()
{
    if (Engine::GameObject* water = ButtonsOnWater.Get()) water->SetActive(true);
    if (Engine::GameObject* land = ButtonsOnLand.Get()) land->SetActive(false);
}

void CanvasUIManager::EnableLandControls()
{
    if (Engine::GameObject* land = ButtonsOnLand.Get()) land->SetActive(true);
    if (Engine::GameObject* water = ButtonsOnWater.Get()) water->SetActive(false);
}
