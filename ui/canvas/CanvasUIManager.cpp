#include "ui/canvas/CanvasUIManager.h"

#include "engine/input/Input.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"

Engine::Ref<CanvasUIManager> CanvasUIManager::Instance;
bool CanvasUIManager::ControlsPcMode = false;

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

void CanvasUIManager::TogglePcMode() { SetPcMode(!ControlsPcMode); }

void CanvasUIManager::SetPcMode(bool on)
{
    ControlsPcMode = on;
    Engine::Cursor::SetLockState(on ? Engine::CursorLockMode::Locked : Engine::CursorLockMode::None);
    Engine::Cursor::SetVisible(!on);
}

void CanvasUIManager::ChangeCameraView()
{
    if (const PlayerSetup* player = PlayerSetup::Instance.Get(); player && player->CharacterCam)
        player->CharacterCam->ChangeCameraView();
}

void CanvasUIManager::ChangeCameraViewPlayer()
{
    if (const PlayerSetup* player = PlayerSetup::Instance.Get(); player && player->CharacterCam)
        player->CharacterCam->ViewPlayer();
}
