#pragma once

#include "core/types/AmbientType.h"
#include "game/camera/CamControlExtension.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

class PlayerSetup;

// The player's camera rig: holder (yaw) -> pitch -> view node -> camera node. So far it
// follows the character in the third-person view; the views, look input and effects come
// with the camera's own work.
class PlayerCamera : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerCamera)

public:
    Engine::Ref<Engine::Camera> playerCamera;
    Engine::Ref<Engine::Transform> camTrfm;
    Engine::Ref<Engine::Transform> camModeTrfm;
    Engine::Ref<Engine::Transform> camHolder;
    Engine::Ref<Engine::Transform> camPitchController;
    Engine::Ref<Engine::Transform> playerInteractArea;
    Engine::Ref<Engine::Transform> trfmToFollow;
    Engine::Vector3 thirdPersonView{-0.4f, 0.34f, -1.57f};
    Engine::Vector3 thirdPersonStandOffset{0.0f, 0.8f, 0.0f};
    Global::Types::AmbientType::Ambient CurrentAmbient = Global::Types::AmbientType::Ambient::None;
    bool isFirstPerson = false;
    bool isViewingPlayer = false;

    void Initialize(PlayerSetup* setup);
    // Follows the character again (after death detached the camera).
    void AttachToPlayer();
    void SetAmbient(Global::Types::AmbientType::Ambient ambientEffect);
    // So far only the flags the head-up buttons switch: between first and third person, and
    // the view of the character (the second call goes back).
    void ChangeCameraView() { isFirstPerson = !isFirstPerson; }
    void ViewPlayer() { isViewingPlayer = !isViewingPlayer; }
    void LateUpdate() override;

    enum class CameraState { FirstPerson = 0, ThirdPerson = 1, Scope = 2, ViewCharacter = 3, CarView_FirstPerson = 4,
                             CarView_ThirdPerson = 5, Anim_Emotion = 6, Anim_Cooking = 7, Stationary = 8 };
    enum class CamRotAdditiveType { None = 0, Walk = 1, Sprint = 2, Reload = 3, Bob = 4, Unstable = 5 };

    // While set, looking around does not turn the body.
    bool IsRotationOverriden = false;
    CameraState CamState = CameraState::ThirdPerson;
    CameraState mLastCamView = CameraState::ThirdPerson;
    float rollAngleOverride = 0.0f;

    // Puts the camera node back under the view node.
    void SetCameraParent();
    void SetCameraViewAngle(float FieldOfView);
    void CameraControlAdditive(CamRotAdditiveType AdditiveType, bool Enable);
    void ClearCameraControlAdditives();
    bool IsAdditiveOn(CamRotAdditiveType AdditiveType) const;
    void ChangeCameraViewTemp(CameraState state);
    void ChangeCameraViewTemp_Revert();
    void OverrideCameraRollAngle(float angle);
    // Counted until the camera's effect stack plays the shake.
    void CameraShake(CamControlExtension::CamShakeType CamShakeType);
    int ShakesRequested = 0;
    CamControlExtension::CamShakeType LastShake = CamControlExtension::CamShakeType::Default;

private:
    Engine::Ref<PlayerSetup> _playerSetup;
    unsigned m_Additives = 0;
};
