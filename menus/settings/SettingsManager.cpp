#include "menus/settings/SettingsManager.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/camera/PlayerCamera.h"
#include "game/controls/SwipeRotate_Camera.h"
#include "game/controls/VirtualJoystick.h"
#include "game/player/PlayerSetup.h"

#include <cmath>

Engine::Ref<SettingsManager> SettingsManager::SettingsStartupInstance;

void SettingsManager::Awake()
{
    if (!SettingsStartupInstance) SettingsStartupInstance = this;
}

void SettingsManager::OnDestroy()
{
    if (SettingsStartupInstance.Get() == this) SettingsStartupInstance.Reset();
}

void SettingsManager::LoadAndRunSettings()
{
    using Engine::PlayerPrefs;
    // The look, draw distance and stick; the other settings come with the settings model's own work.
    ChangeViewSensitivity(PlayerPrefs::GetFloat("LookSensitivity", DefaultLookSensitivity));
    ChangeViewSmoothness(PlayerPrefs::GetFloat("LookSmoothness", DefaultLookSmoothness));
    ChangeDrawDistance(PlayerPrefs::GetInt("DrawDistance", DefaultDrawDistance));
    TurnFloatingJoystick(PlayerPrefs::GetInt("FloatingJoystick", 0) != 0);
    ++m_Applied;
}

void SettingsManager::ChangeDrawDistance(int Value)
{
    Engine::PlayerPrefs::SetInt("DrawDistance", Value);
    if (const PlayerSetup* player = PlayerSetup::Instance.Get(); player && player->CharacterCam)
        player->CharacterCam->SetCameraDrawDistance(Value * 10);
}

void SettingsManager::ChangeViewSensitivity(float Value)
{
    if (!std::isfinite(Value) || Value < 0.0f) Value = DefaultLookSensitivity;
    Engine::PlayerPrefs::SetFloat("LookSensitivity", Value);
    if (SwipeRotate_Camera* look = SwipeRotate_Camera::Instance.Get()) look->SetSensitivity(Value);
}

void SettingsManager::ChangeViewSmoothness(float Value)
{
    if (!std::isfinite(Value) || Value < 0.0f) Value = DefaultLookSmoothness;
    Engine::PlayerPrefs::SetFloat("LookSmoothness", Value);
    if (SwipeRotate_Camera* look = SwipeRotate_Camera::Instance.Get()) look->SetSmoothness(Value);
}

void SettingsManager::TurnFloatingJoystick(bool onOrOff)
{
    Engine::PlayerPrefs::SetInt("FloatingJoystick", onOrOff ? 1 : 0);
    if (VirtualJoystickFloating* host = VirtualJoystickFloating::Instance.Get()) {
        host->FloatingJoystick = onOrOff;
        if (!onOrOff) host->InstantiateJoyStick();
    }
}
