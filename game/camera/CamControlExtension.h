/*
 * Holds the settings and running state behind the camera's shakes, motions, roll and optics.
 * One-shot, toggled and shake motions end up in one list, which a single routine samples and sums
 * with the roll. Toggled motions are also kept by id so that they can be found and taken out
 * again. Roll requests are kept by name and reduced to one target, while the public setters leave
 * the gradual work to the two private routines.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "game/camera/CamControlEntity.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The camera's own optics and local rotation: eased field of view, the near clip while aiming,
// an eased roll and curve-driven motions summed into the camera node's local rotation.
class CamControlExtension : public Engine::MonoBehaviour {
    QV_COMPONENT(CamControlExtension)

public:
    // Selects the factors, speed and duration that CameraShake applies to ShakeCurve.
    enum class CamShakeType { Default = 0, Explosion = 1, Hit = 2, Damaged = 3, Recoil = 4 };

    bool IsExtensionEnabled = true;
    // Looked up again on this object in Awake; the methods that use it do nothing while it is
    // empty.
    Engine::Ref<Engine::Camera> Cam;
    // Blend gained per second; the field of view reaches its target after 1 / FOVChangeSpeed
    // seconds.
    float FOVChangeSpeed = 3.5f;
    float TiltSpeed = 2.0f;
    std::shared_ptr<AnimationCurve3> ShakeCurve = std::make_shared<AnimationCurve3>();
    float MinNearClipping = 0.01f;

    CamControlExtension() = default;
    // A copy takes the settings, not the running motions or routines.
    CamControlExtension(const CamControlExtension& other);

    void Awake() override;
    void OnDisable() override;

    void SetCameraViewAngle(float FieldOfView);
    // Leaves the field of view where the blend had got to.
    void StopCameraViewAngleEnum();
    void SetNearClippingToMin(bool Toggle);
    void OverrideCameraClipping(float NearClip, float FarClip);
    void ResetCameraClipping();

    // Sets the roll target directly, beside the named entries below.
    void OverrideCameraRollAngle(float Tilt);
    static float RoundOffRollAngle(float Tilt);
    void SetCameraRollAngle(const std::string& RollName, float Tilt);
    void RemoveCameraRollAngle(const std::string& RollName);
    void ClearCameraRollAngles();
    void UpdateTargetRollAngle();

    void CameraShake(CamShakeType CamShakeType, float OverrideIntensity);
    std::shared_ptr<CamControlEntity> StartCameraControl(std::shared_ptr<AnimationCurve3> AnimCurve, float Intensity,
                                                         float Speed, float Duration, bool Randomize, bool Loop);
    // One-shot: without Rerun, a motion already running on the same curve object wins.
    void AddRotationAdditive(const std::shared_ptr<AnimationCurve3>& AnimCurve, bool Rerun);
    // Endless, under an id.
    void AddRotationAdditive(const std::string& ID, const std::shared_ptr<AnimationCurve3>& AnimCurve, bool Rerun);
    void RemoveRotationAdditive(const std::string& ID);
    void RemoveCameraControl(const std::shared_ptr<CamControlEntity>& Controller);
    void ClearCameraControls();
    void StartCameraControl();
    void StopCameraControl();

    // The live list: the control routine erases finished motions from it, so iterators must not be
    // kept across frames.
    const std::vector<std::shared_ptr<CamControlEntity>>& Controllers() const { return _controllers; }
    bool HasToggling(const std::string& ID) const { return _togglingControllers.count(ID) != 0; }
    bool IsCamControlActive() const { return _isCamControlActive; }
    float RollModifier() const { return _rollModifier; }
    float TargetRollModifier() const { return _targetRollModifier; }
    float TargetFieldOfView() const { return _targetFieldOfView; }

private:
    Engine::Routine SetCameraViewAngleRoutine(float FieldOfView);
    Engine::Routine CameraControlRoutine();

    std::vector<std::shared_ptr<CamControlEntity>> _controllers;
    // Second holder of the endless motions, keyed by id; the same objects are in _controllers
    // while they run.
    std::map<std::string, std::shared_ptr<CamControlEntity>> _togglingControllers;
    // Insertion order decides ties between equal magnitudes.
    std::vector<std::pair<std::string, float>> _rollModifiers;
    // The roll shown now, which moves towards _targetRollModifier.
    float _rollModifier = 0.0f;
    float _targetRollModifier = 0.0f;
    // Both clip values are read from the camera in Awake.
    float _nearClipping = -1.0f;
    float _farClipping = -1.0f;
    // The last requested angle, not the one the camera has reached.
    float _targetFieldOfView = 0.0f;
    bool _isCamControlActive = false;
    Engine::Coroutine _setCamViewAngleEnum;
    Engine::Coroutine _camControlEnum;
};
