/*
 * Eases the camera's field of view, switches its clip planes, and writes curve motions plus a roll
 * into the local rotation of its node. One routine blends the field of view; another, shared by
 * motions and roll, is started on demand and ends itself when it has nothing left to show.
 * _isCamControlActive keeps a second control routine from starting beside the first. Named roll
 * requests are reduced to one target, which the control routine approaches. Awake has to run
 * before the clip planes are reset, because the values to return to are read there.
 */
#include "game/camera/CamControlExtension.h"

#include "core/types/CameraConstants.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <cmath>

using Global::Constants::CameraConstants;

// The stored clip planes are left out as well; the copy reads them from its own camera in Awake.
CamControlExtension::CamControlExtension(const CamControlExtension& other)
    : Engine::MonoBehaviour(other),
      IsExtensionEnabled(other.IsExtensionEnabled),
      Cam(other.Cam),
      FOVChangeSpeed(other.FOVChangeSpeed),
      TiltSpeed(other.TiltSpeed),
      ShakeCurve(other.ShakeCurve),
      MinNearClipping(other.MinNearClipping)
{
}

void CamControlExtension::Awake()
{
    // Replaces whatever was set before with the camera on this object. Its clip planes at this
    // moment are what SetNearClippingToMin(false) and ResetCameraClipping go back to.
    Cam = gameObject()->GetComponent<Engine::Camera>();
    if (const Engine::Camera* cam = Cam.Get()) {
        _nearClipping = cam->nearClipPlane;
        _farClipping = cam->farClipPlane;
        _targetFieldOfView = cam->fieldOfView;
    }
}

void CamControlExtension::OnDisable()
{
    // Deactivation ends the routines; the next request must start them again.
    _isCamControlActive = false;
}

void CamControlExtension::SetCameraViewAngle(float FieldOfView)
{
    // A NaN blended into the field of view would stay there, as each later blend starts from the
    // current value.
    if (!IsExtensionEnabled || !std::isfinite(FieldOfView)) return;
    StopCameraViewAngleEnum();
    // Stored even when the object is inactive and no routine starts, so TargetFieldOfView still
    // gives the last accepted request.
    _targetFieldOfView = FieldOfView;
    if (gameObject()->activeInHierarchy()) _setCamViewAngleEnum = StartCoroutine(SetCameraViewAngleRoutine(FieldOfView));
}

void CamControlExtension::StopCameraViewAngleEnum() { StopCoroutine(_setCamViewAngleEnum); }

Engine::Routine CamControlExtension::SetCameraViewAngleRoutine(float FieldOfView)
{
    // The blend factor grows from 0 and is capped at 1. At a speed of 3.5 it gets there after
    // about 0.29 seconds, and from then on the target is written directly in each frame.
    float counter = 0.0f;
    co_await Engine::WaitForEndOfFrame();
    // Runs until the next request replaces it, holding the target once reached.
    while (true) {
        counter += Engine::Time::deltaTime() * FOVChangeSpeed;
        if (Engine::Camera* cam = Cam.Get())
            cam->fieldOfView = cam->fieldOfView + (FieldOfView - cam->fieldOfView) * std::min(counter, 1.0f);
        co_await Engine::WaitForEndOfFrame();
    }
}

void CamControlExtension::SetNearClippingToMin(bool Toggle)
{
    if (Engine::Camera* cam = Cam.Get()) cam->nearClipPlane = Toggle ? MinNearClipping : _nearClipping;
}

void CamControlExtension::OverrideCameraClipping(float NearClip, float FarClip)
{
    Engine::Camera* cam = Cam.Get();
    if (cam == nullptr) return;
    cam->nearClipPlane = NearClip;
    // A far distance of 0 or less leaves the far plane as it is, so a caller can change the near
    // plane alone.
    if (FarClip > 0.0f) cam->farClipPlane = FarClip;
}

void CamControlExtension::ResetCameraClipping()
{
    Engine::Camera* cam = Cam.Get();
    if (cam == nullptr) return;
    cam->nearClipPlane = _nearClipping;
    cam->farClipPlane = _farClipping;
}

// Tilts below the threshold count as level; a tilt exactly at the threshold is kept.
float CamControlExtension::RoundOffRollAngle(float Tilt)
{
    return std::fabs(Tilt) < CameraConstants::RollTriggerThreshold ? 0.0f : Tilt;
}

void CamControlExtension::OverrideCameraRollAngle(float Tilt)
{
    if (!std::isfinite(Tilt)) return;
    const float r = RoundOffRollAngle(Tilt);
    // Compares the rounded values, so repeating the same request does not touch the routine.
    if (r == _targetRollModifier) return;
    // Written straight to the target without a named entry; the next change to the named rolls
    // computes the target afresh and replaces it.
    _targetRollModifier = r;
    StartCameraControl();
}

void CamControlExtension::SetCameraRollAngle(const std::string& RollName, float Tilt)
{
    const float r = RoundOffRollAngle(Tilt);
    bool found = false;
    // An existing name is updated in place and so keeps its position, which matters for ties in
    // UpdateTargetRollAngle.
    for (auto& [name, value] : _rollModifiers) {
        if (name == RollName) {
            value = r;
            found = true;
        }
    }
    if (!found) _rollModifiers.emplace_back(RollName, r);
    UpdateTargetRollAngle();
}

void CamControlExtension::RemoveCameraRollAngle(const std::string& RollName)
{
    std::erase_if(_rollModifiers, [&](const auto& entry) { return entry.first == RollName; });
    UpdateTargetRollAngle();
}

void CamControlExtension::ClearCameraRollAngles()
{
    _rollModifiers.clear();
    UpdateTargetRollAngle();
}

void CamControlExtension::UpdateTargetRollAngle()
{
    // The largest magnitude wins and keeps its sign. The strict comparison leaves a tie to the
    // earlier entry: 5, -8, 8 gives -8.
    float target = 0.0f;
    for (const auto& [name, value] : _rollModifiers) {
        if (std::fabs(value) > std::fabs(target)) target = value;
    }
    _targetRollModifier = target;
    if (std::fabs(_targetRollModifier) >= CameraConstants::RollTriggerThreshold &&
        std::fabs(_rollModifier) >= CameraConstants::RollTriggerThreshold)
        StartCameraControl();
}

void CamControlExtension::CameraShake(CamShakeType CamShakeType, float OverrideIntensity)
{
    if (!IsExtensionEnabled) return;
    switch (CamShakeType) {
    // The arguments after the curve are intensity, speed, duration, randomize and loop. The
    // duration of 0 here plays the curves for their own length; the other kinds loop them for a
    // fixed time from random phases.
    case CamShakeType::Default: StartCameraControl(ShakeCurve, OverrideIntensity, 1.0f, 0.0f, false, false); break;
    case CamShakeType::Explosion: StartCameraControl(ShakeCurve, OverrideIntensity * 0.55f, 2.5f, 0.65f, true, true); break;
    case CamShakeType::Hit: StartCameraControl(ShakeCurve, OverrideIntensity * 0.7f, 0.8f, 0.2f, true, true); break;
    case CamShakeType::Damaged: StartCameraControl(ShakeCurve, OverrideIntensity * 0.75f, 0.45f, 0.5f, true, true); break;
    case CamShakeType::Recoil: StartCameraControl(ShakeCurve, OverrideIntensity * 0.9f, 1.5f, 0.3f, true, true); break;
    }
}

std::shared_ptr<CamControlEntity> CamControlExtension::StartCameraControl(std::shared_ptr<AnimationCurve3> AnimCurve,
                                                                          float Intensity, float Speed, float Duration,
                                                                          bool Randomize, bool Loop)
{
    auto motion = std::make_shared<CamControlEntity>(std::move(AnimCurve), Intensity, Speed, Randomize, Loop, Duration);
    // Added before the start, so the control routine finds the motion on its first pass. The
    // returned pointer is the handle for RemoveCameraControl.
    _controllers.push_back(motion);
    StartCameraControl();
    return motion;
}

void CamControlExtension::AddRotationAdditive(const std::shared_ptr<AnimationCurve3>& AnimCurve, bool Rerun)
{
    if (!Rerun) {
        for (const auto& motion : _controllers) {
            // Compares the curve objects, not their keys: two equal curves in separate objects may
            // run side by side.
            if (motion && motion->AnimCurve3 == AnimCurve) return;
        }
    }
    StartCameraControl(AnimCurve, 1.0f, 1.0f, 0.0f, false, false);
}

void CamControlExtension::AddRotationAdditive(const std::string& ID, const std::shared_ptr<AnimationCurve3>& AnimCurve,
                                              bool Rerun)
{
    const auto found = _togglingControllers.find(ID);
    // Without Rerun an id in use keeps its motion, even if another curve is passed.
    if (found != _togglingControllers.end() && !Rerun) return;
    // A rerun replaces the older motion so the id keeps exactly one.
    if (found != _togglingControllers.end()) RemoveCameraControl(found->second);
    // The negative duration never meets the end test in CamControlEntity::Evaluate, so the motion
    // runs until it is removed.
    _togglingControllers[ID] = StartCameraControl(AnimCurve, 1.0f, 1.0f, -1.0f, false, true);
}

void CamControlExtension::RemoveRotationAdditive(const std::string& ID)
{
    const auto found = _togglingControllers.find(ID);
    if (found == _togglingControllers.end()) return;
    // The motion is held in both containers; it leaves the running list first, while the map entry
    // that found points to is still valid.
    RemoveCameraControl(found->second);
    _togglingControllers.erase(found);
}

void CamControlExtension::RemoveCameraControl(const std::shared_ptr<CamControlEntity>& Controller)
{
    std::erase(_controllers, Controller);
}

void CamControlExtension::ClearCameraControls() { _controllers.clear(); }

void CamControlExtension::StartCameraControl()
{
    // On an inactive object nothing starts. Motions already added stay in the list and play once a
    // later call starts the routine.
    if (_isCamControlActive || !gameObject()->activeInHierarchy()) return;
    StopCoroutine(_camControlEnum);
    _camControlEnum = StartCoroutine(CameraControlRoutine());
}

void CamControlExtension::StopCameraControl()
{
    // Ends the routine without touching the motions or the rotation last written. Clearing the
    // flag lets the next request start it again.
    StopCoroutine(_camControlEnum);
    _isCamControlActive = false;
}

Engine::Routine CamControlExtension::CameraControlRoutine()
{
    _isCamControlActive = true;
    // The first pass skips the end test: a roll that was just requested still has _rollModifier at
    // 0 and would end the routine before its first easing step.
    bool first = true;
    while (true) {
        if (!first && _controllers.empty() &&
            (std::fabs(_rollModifier) < CameraConstants::RollTriggerThreshold ||
             std::fabs(_targetRollModifier) < CameraConstants::RollTriggerThreshold)) {
            // Clears what the last samples left in the rotation; without it the camera would stay
            // tilted after the final motion.
            transform()->SetLocalRotation(Engine::Quaternion::identity());
            _isCamControlActive = false;
            co_return;
        }
        first = false;
        const float dt = Engine::Time::deltaTime();
        Engine::Vector3 sum;
        // From the end, so finished motions can leave during the walk.
        for (std::size_t i = _controllers.size(); i-- > 0;) {
            // The copied pointer keeps the motion alive while its entry is erased. Erasing at i
            // shifts just the entries behind it, which have already been visited.
            const std::shared_ptr<CamControlEntity> motion = _controllers[i];
            if (!motion) continue;
            Engine::Vector3 sample;
            const bool finished = motion->Evaluate(dt, sample);
            sum = sum + sample;
            if (finished) _controllers.erase(_controllers.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Closes a share of the remaining roll per frame: with a TiltSpeed of 2 and a frame of
        // 0.02 seconds, 4 percent. The clamp stops a long frame from overshooting the target.
        if (!Engine::Mathf::Approximately(_rollModifier, _targetRollModifier))
            _rollModifier = Engine::Mathf::Lerp(_rollModifier, _targetRollModifier, Engine::Mathf::Clamp01(dt * TiltSpeed));
        // The roll is added to the z axis of the summed motions. The whole local rotation is then
        // overwritten, so rotation set on this node from elsewhere does not last while the routine
        // runs.
        sum.z += _rollModifier;
        transform()->SetLocalEulerAngles(sum);
        co_await Engine::WaitForEndOfFrame();
    }
}
