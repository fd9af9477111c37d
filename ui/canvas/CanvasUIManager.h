#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The game canvas hub. So far it gives the parent of the screens and windows; the head-up
// display and its controls come with its own work.
class CanvasUIManager : public Engine::MonoBehaviour {
    QV_COMPONENT(CanvasUIManager)

public:
    static Engine::Ref<CanvasUIManager> Instance;
    // Keyboard-and-mouse controls: the cursor is locked and the mouse looks around.
    static bool ControlsPcMode;

    // Parent of every screen and of the respawn window.
    Engine::Ref<Engine::Transform> SceneCanvas;
    // The walking joystick area; its first child is the movement stick.
    Engine::Ref<Engine::Transform> JoyStickAreaTrfm;
    Engine::Ref<Engine::GameObject> ButtonsOnLand;
    Engine::Ref<Engine::GameObject> ButtonsOnWater;

    void Awake() override;
    void OnDestroy() override;

    // The rest of the touch controls.
    Engine::Ref<Engine::GameObject> JoyStickArea;
    Engine::Ref<Engine::GameObject> ControlButtons;
    Engine::Ref<Engine::GameObject> PickUpButton;
    Engine::Ref<Engine::GameObject> CarControlUI;
    Engine::Ref<Engine::GameObject> CarUnmountUI;

    void HideAmmoIndicator();
    void EnableWaterControls();
    void EnableLandControls();
    // Switches PC mode and locks or frees the cursor to match.
    void TogglePcMode();
    void SetPcMode(bool on);
    // The view and character-view buttons.
    void ChangeCameraView();
    void ChangeCameraViewPlayer();
};
