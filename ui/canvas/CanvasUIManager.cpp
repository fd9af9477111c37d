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
