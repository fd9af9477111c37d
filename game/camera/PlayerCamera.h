/*
 * Declares a camera component that combines a current view, a fixed offset for each kind of view,
 * and temporary additions to position and rotation. Callers switch views through the
 * ChangeCameraView family and feed look input through MoveCameraHolder. The results are held in
 * private targets and flags, which read-only accessors expose in part. Work that spans several
 * frames is declared as routines, with a handle member for each so that a running one can be
 * stopped. Settings and rig references are public fields, so outside code can change them between
 * any two calls.
 */
#pragma once

#include "core/types/AmbientType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/LayerCulling.h"
#include "game/camera/AnimationCurve3.h"
#include "game/camera/CamControlExtension.h"

#include <memory>

// The forward declaration is enough for the pointers and the reference held here. A file that uses
// what playerSetup() returns must include the PlayerSetup header itself.
class PlayerSetup;

// The player's camera rig: holder (yaw, world space) -> pitch node -> view node (the view's
// offset) -> camera node (effects). It knows the active view and switches between them; the
// look area drives it once per frame through MoveCameraHolder.
class PlayerCamera : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerCamera)

public:
    // The values are written out, so moving an entry does not renumber the others. Code that keeps
    // a view as a plain int depends on these numbers staying as they are.
    enum class CameraState {
        FirstPerson = 0,
        ThirdPerson = 1,
        Scope = 2,
        ViewCharacter = 3,
        CarView_FirstPerson = 4,
        CarView_ThirdPerson = 5,
        Anim_Emotion = 6,
        Anim_Cooking = 7,
        Stationary = 8,
    };
    // Apart from None, each value has an AnimationCurve3 member of the same name below, such as
    // Walk and WalkCamAnim. A new kind needs its own curve as well.
    enum class CamRotAdditiveType { None = 0, Walk = 1, Sprint = 2, Reload = 3, Bob = 4, Unstable = 5 };
    enum class CamPosAdditiveType { Null = 0, Third_Person_ShootAim = 1 };
    enum class CamHolderPosAdditiveType { None = 0, CamIdleMovement = 1 };

    // The world water line the view is tested against.
    static constexpr float WaterLevel = 12.0f;
    static constexpr float RoofTestDistance = 20.0f;

    Engine::Ref<Engine::LayerCulling> cameraCulling;
    float ShakeRecoverySpeed = 1.0f;
    float ScopeShakeRecoverySpeed = 15.0f;
    Engine::Ref<Engine::Camera> playerCamera;
    // The field has the same name as its type, so inside this class the plain name means the
    // field. The type therefore has to be written with a leading ::, as in the parameter of
    // CameraShake.
    Engine::Ref<::CamControlExtension> CamControlExtension;
    Engine::Ref<Engine::Transform> camTrfm;
    Engine::Ref<Engine::Transform> camModeTrfm;
    Engine::Ref<Engine::Transform> camHolder;
    Engine::Ref<Engine::Transform> camPitchController;
    Engine::Ref<Engine::Transform> emptyScopeTrfmPos;
    Engine::Ref<Engine::Transform> playerInteractArea;
    Engine::Ref<Engine::Transform> trfmToFollow;
    // First and third person share the x offset of -0.4. Going from one to the other adds 0.34 on
    // y and moves z from -0.12 to -1.57, a change of 1.45.
    Engine::Vector3 firstPersonView{-0.4f, 0.0f, -0.12f};
    Engine::Vector3 thirdPersonView{-0.4f, 0.34f, -1.57f};
    Engine::Vector3 carFirstPersonView{0.0f, 0.1f, 0.131f};
    Engine::Vector3 carView{-1.554f, 0.34f, -5.418f};
    Engine::Vector3 emotionView{-0.4f, 0.1f, -1.57f};
    // The standing and crouching offsets differ only in height, by 0.4. Both are zero on x and z,
    // so changing stance does not shift the view sideways.
    Engine::Vector3 thirdPersonStandOffset{0.0f, 0.8f, 0.0f};
    Engine::Vector3 thirdPersonCrouchOffset{0.0f, 0.4f, 0.0f};
    float changePosSpeed = 0.1f;
    float changeCameraViewSpeed = 5.0f;
    float firstPersonRotSpeed = 2.0f;
    float thirdPersonRotSpeed = 2.0f;
    float thirdPersonBlockingOffset = 0.3f;
    int thirdPersonBlockingOffsetDelay = 1;
    float CarFirstPersonViewSpeed = 7.0f;
    float CarThirdPersonViewSpeed = 4.0f;
    // The two limits are not symmetric: the defaults run from -60 to 80, a span of 140. The lower
    // one must stay below the upper one for them to describe a range.
    float upperRotLimit = 80.0f;
    float lowerRotLimit = -60.0f;
    CameraState CamState = CameraState::FirstPerson;
    // The curves exist as soon as the camera is constructed, so they start out non-null. A
    // constructor that leaves one out of its initializer list runs this initializer and gets a new
    // curve, while one that copies the pointer shares the other camera's curve.
    std::shared_ptr<AnimationCurve3> WalkCamAnim = std::make_shared<AnimationCurve3>();
    std::shared_ptr<AnimationCurve3> SprintCamAnim = std::make_shared<AnimationCurve3>();
    std::shared_ptr<AnimationCurve3> ReloadCamAnim = std::make_shared<AnimationCurve3>();
    std::shared_ptr<AnimationCurve3> BobCamAnim = std::make_shared<AnimationCurve3>();
    std::shared_ptr<AnimationCurve3> UnstableCamAnim = std::make_shared<AnimationCurve3>();
    bool IsInCar = false;
    bool IsAiming = false;
    bool IsRotationOverriden = false;
    bool IsUnderWater = false;
    bool IsScreenSwipe = false;
    float camHolderPosAdditiveRangeMultiplier = 0.3f;
    float camHolderPosAdditiveSpeedMultiplier = 0.5f;
    CamHolderPosAdditiveType currCamHolderAdditiveType = CamHolderPosAdditiveType::None;
    int mLastCamView = 0;
    float camRotationSpeed = 0.0f;
    Engine::Vector3 mTargetCamHolderPos;
    Engine::Vector3 mTargetCamHolderPosAdditive;
    Engine::Vector3 camPosAdditive;
    Engine::Ref<Engine::GameObject> fog_UnderWater;
    Engine::Ref<Engine::GameObject> fog_Rain;
    Engine::Ref<Engine::GameObject> particle_Rain;
    Engine::Ref<Engine::GameObject> fog_Snow;
    Engine::Ref<Engine::GameObject> particle_Snow;
    // Both values start as None, so before the first change there is no earlier ambient to go back
    // to.
    Global::Types::AmbientType::Ambient currentAmbient = Global::Types::AmbientType::Ambient::None;
    Global::Types::AmbientType::Ambient lastAmbient = Global::Types::AmbientType::Ambient::None;

    // Declaring the copy constructor suppresses the implicit default constructor, so it has to be
    // asked for here.
    PlayerCamera() = default;
    // A copy takes the rig and settings, not the running routines.
    PlayerCamera(const PlayerCamera& other);

    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Views.
    void Initialize(PlayerSetup* setup);
    void ChangeCameraView(CameraState state, bool copyLastYRot, float yRotation, Engine::Transform* TrfmArg);
    void ChangeCameraView();
    void ChangeCameraView(const Engine::Vector3& camPos, const Engine::Vector3& lookAtPos);
    // The three temporary overloads share one revert call that takes no argument, so the component
    // itself must remember the view to return to; callers do not pass it back.
    void ChangeCameraViewTemp(CameraState state);
    void ChangeCameraViewTemp(CameraState state, bool copyLastYRot, float yRotation);
    void ChangeCameraViewTemp(const Engine::Vector3& camPos, const Engine::Vector3& lookAtPos);
    void ChangeCameraViewTemp_Revert();
    void SetCameraParent();
    void SetFollowTarget(Engine::Transform* Target, const Engine::Vector3& CamPosition);
    void SetCamPosition(const Engine::Vector3& pos);
    void CarView(bool isOnCar, Engine::Transform* CarTrfm);
    void ScopeView(Engine::Transform* ScopeCamPos, float cameraRotationSpeed);
    void ExitScopeView();
    void ViewPlayer();
    void FirstPersonRenderingMode(bool mode);
    void CameraHolderPosition_Additive(CamHolderPosAdditiveType additiveType);
    void SetCameraDrawDistance(int targetDrawDistance);
    float GetRangeAdder() const;

    // Per frame.
    void MoveCameraHolder(float deltaX, float deltaY, bool IsUserOverriding);
    void CheckUnderWater();
    void SetAmbient(Global::Types::AmbientType::Ambient ambientEffect);
    void SetAmbientToPrevious();
    void CheckAmbientMinimize();
    void MinimizeAmbientEffects(bool Minimize);
    void CameraPosition_Additive(CamPosAdditiveType type);
    void CameraPosition_Additive(const Engine::Vector3& value);
    void CameraPosition_Additive_Stop();
    void CameraPosition_Additive_Run();
    void SetScopeScreen(Engine::Transform* scope);
    void ScopeShake(int maxDisplacement, int shakeIntensity);

    // Forwarded to the effects component.
    void CameraShake(::CamControlExtension::CamShakeType CamShakeType);
    void SetCameraViewAngle(float FieldOfView);
    void CameraControlAdditive(CamRotAdditiveType AdditiveType, bool Enable);
    void ClearCameraControlAdditives();

    PlayerSetup* playerSetup() const;
    bool IsViewPlayer() const { return _isViewPlayer; }
    bool IsAmbientMinimized() const { return _isAmbientMinimized; }
    bool HasMovedThroughBlocker() const { return hasMovedThroughBlocker; }
    // Returns a reference to the live member, so a caller that needs the value from one moment
    // must copy it.
    const Engine::Vector3& TargetViewOffset() const { return _targetPos; }
    // The pointer is null until a car transform has been stored, so callers must test it.
    Engine::Transform* LastCarTransform() const { return _lastCarTrfmArg.Get(); }
    // The first-person rendering last asked for.
    bool FirstPersonRendering() const { return m_FirstPersonRendering; }

private:
    void DetachHolder();
    void LeaveScopeForTemporaryView();
    void RegisterWithLookArea();
    void BlockingTest();
    void ApplyPitch(float deltaY);
    void TurnBody(float deltaX, float deltaY);
    void FollowToward(const Engine::Vector3& target, float factor);
    void SetAmbientObjects(Global::Types::AmbientType::Ambient ambient, bool on);
    bool ReportMissingExtension() const;
    void Trace(const std::string& text) const;

    // A routine can suspend and resume in a later frame. Members and scene objects it read before
    // a wait may have changed by then and must be read again.
    Engine::Routine SetCameraPositionRoutine();
    Engine::Routine CameraHolderPositionAdditiveRoutine();
    Engine::Routine CameraPositionAdditiveRoutine();
    Engine::Routine RecoverFromScopeShake();

    int _camStateSet = 0;
    Engine::Vector3 _targetPos;
    Engine::Vector3 _holderTargetPos;
    Engine::Vector3 _holderTargetRot;
    Engine::Vector3 mSetCameraPos_targPos;
    Engine::Ref<PlayerSetup> _playerSetup;
    CamRotAdditiveType _camRotAdditiveType = CamRotAdditiveType::None;
    bool _isViewPlayer = false;
    bool hasMovedThroughBlocker = false;
    int _camBlockCheckDelay = 0;
    Engine::Vector3 _camTrfmMustPos;
    Engine::RaycastHit _hit;
    Engine::Vector3 _inputRot;
    // Starts as the identity, which is a valid rotation with no turn, so it can be applied before
    // there has been any input.
    Engine::Quaternion _mustYRot = Engine::Quaternion::identity();
    Engine::Ref<Engine::Transform> _lastCarTrfmArg;
    float initScopeYPos = 0.0f;
    Engine::Ref<Engine::Transform> currScopeScreen;
    float _scopeRecovery_Lerper = 0.0f;
    // Handles of the routines declared above, empty until one is started. They refer to routines
    // running on this particular component, so they mean nothing to a copy.
    Engine::Coroutine enum_RecoverFromScopeShake;
    Engine::Coroutine enum_CameraPosition_Additive;
    Engine::Coroutine m_eCameraHolderPosition_Additive;
    Engine::Coroutine _setCamPosEnum;
    bool _isAmbientMinimized = false;
    // The start-up toggles to first person once; a respawn keeps the view.
    bool m_StartViewSet = false;
    bool m_FirstPersonRendering = false;
    // Kept as an untyped address, it can be compared but not dereferenced, and it does not keep
    // the object alive. Null means nothing has been registered yet.
    const void* m_LookAreaRegistered = nullptr;
};
