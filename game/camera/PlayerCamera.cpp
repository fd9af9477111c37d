#include "game/camera/PlayerCamera.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerSetup.h"

void PlayerCamera::Initialize(PlayerSetup* setup)
{
    _playerSetup = setup;
    if (Engine::Transform* view = camModeTrfm.Get(); view != nullptr && view->childCount() > 0)
        playerInteractArea = view->GetChild(0);
    if (Engine::Transform* holder = camHolder.Get()) holder->SetParent(nullptr, true);
    if (Engine::Transform* view = camModeTrfm.Get()) view->SetLocalPosition(thirdPersonView);
    AttachToPlayer();
}

void PlayerCamera::AttachToPlayer()
{
    const PlayerSetup* setup = _playerSetup.Get();
    trfmToFollow = setup ? setup->transform() : transform();
    // The camera node may have been detached on death.
    if (Engine::Transform* cam = camTrfm.Get(); cam != nullptr && camModeTrfm && cam->parent() != camModeTrfm.Get()) {
        cam->SetParent(camModeTrfm.Get(), false);
        cam->SetLocalPosition({0.0f, 0.0f, 0.0f});
        cam->SetLocalRotation(Engine::Quaternion::identity());
    }
}

void PlayerCamera::SetAmbient(Global::Types::AmbientType::Ambient ambientEffect) { CurrentAmbient = ambientEffect; }

void PlayerCamera::LateUpdate()
{
    Engine::Transform* holder = camHolder.Get();
    const Engine::Transform* target = trfmToFollow.Get();
    if (holder == nullptr || target == nullptr) return;
    holder->SetPosition(target->position() + thirdPersonStandOffset);
    holder->SetRotation(Engine::Quaternion::Euler({0.0f, target->eulerAngles().y, 0.0f}));
}

void PlayerCamera::SetCameraParent() { AttachToPlayer(); }

void PlayerCamera::SetCameraViewAngle(float FieldOfView)
{
    if (Engine::Camera* cam = playerCamera.Get()) cam->fieldOfView = FieldOfView;
}

void PlayerCamera::CameraControlAdditive(CamRotAdditiveType AdditiveType, bool Enable)
{
    const unsigned bit = 1u << static_cast<unsigned>(AdditiveType);
    m_Additives = Enable ? (m_Additives | bit) : (m_Additives & ~bit);
}

void PlayerCamera::ClearCameraControlAdditives() { m_Additives = 0; }

bool PlayerCamera::IsAdditiveOn(CamRotAdditiveType AdditiveType) const
{
    return (m_Additives & (1u << static_cast<unsigned>(AdditiveType))) != 0;
}

void PlayerCamera::ChangeCameraViewTemp(CameraState state)
{
    mLastCamView = CamState;
    CamState = state;
}

void PlayerCamera::ChangeCameraViewTemp_Revert() { CamState = mLastCamView; }

void PlayerCamera::OverrideCameraRollAngle(float angle) { rollAngleOverride = angle; }

void PlayerCamera::CameraShake(CamControlExtension::CamShakeType CamShakeType)
{
    ++ShakesRequested;
    LastShake = CamShakeType;
}
