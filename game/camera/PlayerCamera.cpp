/*
 * Steers the player's camera through a holder that follows a target in the world, a pitch node,
 * and a view node that carries the offset of the current view. ChangeCameraView picks target and
 * offset; MoveCameraHolder takes the drag deltas, turns rig and body, and places the holder, while
 * routines ease the offsets. Initialize has to supply the player setup first, as MoveCameraHolder
 * does nothing without it. LateUpdate compares the view with the water line and looks for a roof
 * to switch the ambient effects. Shakes, field of view and rotation motions are passed on to
 * CamControlExtension.
 */
#include "game/camera/PlayerCamera.h"

#include "combat/equipment/PlayerEquipment.h"
#include "combat/health/PlayerHealth.h"
#include "core/common/Debugging.h"
#include "core/types/Common.h"
#include "core/types/EnumText.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "game/clothing/PlayerClothing.h"
#include "game/controls/SwipeRotate_Camera.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "game/riding/PlayerDrive.h"
#include "game/startup/GameplayManager.h"
#include "world/time/WeatherManager.h"

#include <cmath>
#include <exception>
#include <string>

using Global::Debugging;
using Global::Types::AmbientType;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;

namespace {

const char* StateName(PlayerCamera::CameraState state)
{
    switch (state) {
    case PlayerCamera::CameraState::FirstPerson: return "FirstPerson";
    case PlayerCamera::CameraState::ThirdPerson: return "ThirdPerson";
    case PlayerCamera::CameraState::Scope: return "Scope";
    case PlayerCamera::CameraState::ViewCharacter: return "ViewCharacter";
    case PlayerCamera::CameraState::CarView_FirstPerson: return "CarView_FirstPerson";
    case PlayerCamera::CameraState::CarView_ThirdPerson: return "CarView_ThirdPerson";
    case PlayerCamera::CameraState::Anim_Emotion: return "Anim_Emotion";
    case PlayerCamera::CameraState::Anim_Cooking: return "Anim_Cooking";
    case PlayerCamera::CameraState::Stationary: return "Stationary";
    }
    // Reached for a value outside the enumerators, which the casts from the remembered view number
    // would let through.
    return "?";
}

bool IsFinite(float v) { return std::isfinite(v); }

} // namespace

// Takes settings and object references. The player setup, the follow target, the running routines
// and the look area registration are left out, so a copy needs its own Initialize and registers
// its own listener.
PlayerCamera::PlayerCamera(const PlayerCamera& other)
    : Engine::MonoBehaviour(other),
      cameraCulling(other.cameraCulling),
      ShakeRecoverySpeed(other.ShakeRecoverySpeed),
      ScopeShakeRecoverySpeed(other.ScopeShakeRecoverySpeed),
      playerCamera(other.playerCamera),
      CamControlExtension(other.CamControlExtension),
      camTrfm(other.camTrfm),
      camModeTrfm(other.camModeTrfm),
      camHolder(other.camHolder),
      camPitchController(other.camPitchController),
      emptyScopeTrfmPos(other.emptyScopeTrfmPos),
      firstPersonView(other.firstPersonView),
      thirdPersonView(other.thirdPersonView),
      carFirstPersonView(other.carFirstPersonView),
      carView(other.carView),
      emotionView(other.emotionView),
      thirdPersonStandOffset(other.thirdPersonStandOffset),
      thirdPersonCrouchOffset(other.thirdPersonCrouchOffset),
      changePosSpeed(other.changePosSpeed),
      changeCameraViewSpeed(other.changeCameraViewSpeed),
      firstPersonRotSpeed(other.firstPersonRotSpeed),
      thirdPersonRotSpeed(other.thirdPersonRotSpeed),
      thirdPersonBlockingOffset(other.thirdPersonBlockingOffset),
      thirdPersonBlockingOffsetDelay(other.thirdPersonBlockingOffsetDelay),
      CarFirstPersonViewSpeed(other.CarFirstPersonViewSpeed),
      CarThirdPersonViewSpeed(other.CarThirdPersonViewSpeed),
      upperRotLimit(other.upperRotLimit),
      lowerRotLimit(other.lowerRotLimit),
      CamState(other.CamState),
      WalkCamAnim(other.WalkCamAnim),
      SprintCamAnim(other.SprintCamAnim),
      ReloadCamAnim(other.ReloadCamAnim),
      BobCamAnim(other.BobCamAnim),
      UnstableCamAnim(other.UnstableCamAnim),
      camHolderPosAdditiveRangeMultiplier(other.camHolderPosAdditiveRangeMultiplier),
      camHolderPosAdditiveSpeedMultiplier(other.camHolderPosAdditiveSpeedMultiplier),
      fog_UnderWater(other.fog_UnderWater),
      fog_Rain(other.fog_Rain),
      particle_Rain(other.particle_Rain),
      fog_Snow(other.fog_Snow),
      particle_Snow(other.particle_Snow)
{
}

void PlayerCamera::Trace(const std::string& text) const
{
    Debugging::Print(Debugging::MessageLevel::Log, "Player camera", text, {}, gameObject()->name);
}

PlayerSetup* PlayerCamera::playerSetup() const { return _playerSetup.Get(); }

void PlayerCamera::OnEnable() { RegisterWithLookArea(); }

void PlayerCamera::OnDestroy()
{
    // The listener was registered with this pointer as its key, so the same pointer removes it.
    if (SwipeRotate_Camera* look = SwipeRotate_Camera::Instance.Get()) look->UnregisterDragListener(this);
}

void PlayerCamera::RegisterWithLookArea()
{
    SwipeRotate_Camera* look = SwipeRotate_Camera::Instance.Get();
    // Called again from LateUpdate, so a look area that appears late or is replaced is still
    // picked up. For one already registered the comparison ends the call here.
    if (look == nullptr || m_LookAreaRegistered == look) return;
    // The callback holds a Ref and checks it on each drag instead of relying on a raw pointer to
    // this camera.
    Engine::Ref<PlayerCamera> self(this);
    look->RegisterDragListener(this, [self](float dx, float dy, bool dragging) {
        if (PlayerCamera* camera = self.Get()) camera->MoveCameraHolder(dx, dy, dragging);
    });
    m_LookAreaRegistered = look;
}

// ---- Views ----

void PlayerCamera::Initialize(PlayerSetup* setup)
{
    // Stored before the view change, which reads the follow target and the clothing from it.
    _playerSetup = setup;
    ChangeCameraView(CameraState::ThirdPerson, false, 0.0f, nullptr);
    if (Transform* view = camModeTrfm.Get(); view != nullptr && view->childCount() > 0)
        playerInteractArea = view->GetChild(0);
    DetachHolder();
    RegisterWithLookArea();
}

void PlayerCamera::DetachHolder()
{
    // MoveCameraHolder places the holder in world space; a parent would move it a second time.
    if (Transform* holder = camHolder.Get(); holder != nullptr && holder->parent() != nullptr)
        holder->SetParent(nullptr, true);
}

void PlayerCamera::ChangeCameraView(CameraState state, bool copyLastYRot, float yRotation, Transform* TrfmArg)
{
    // Set before the switch. For the states that just break there, nothing else is arranged here:
    // target and offset stay as they were.
    CamState = state;
    const PlayerSetup* setup = _playerSetup.Get();
    switch (state) {
    case CameraState::FirstPerson:
        DetachHolder();
        SetFollowTarget(setup ? setup->CharacterUpperBody.Get() : nullptr, firstPersonView);
        FirstPersonRenderingMode(true);
        break;
    case CameraState::ThirdPerson:
        DetachHolder();
        SetFollowTarget(setup ? setup->CharacterTransform.Get() : nullptr, thirdPersonView);
        FirstPersonRenderingMode(false);
        break;
    case CameraState::CarView_FirstPerson:
        DetachHolder();
        SetFollowTarget(setup ? setup->CharacterHead.Get() : nullptr, carFirstPersonView);
        FirstPersonRenderingMode(true);
        // Remembered so that the view toggle can hand the car back when it returns to third
        // person.
        _lastCarTrfmArg = TrfmArg;
        break;
    case CameraState::CarView_ThirdPerson:
        DetachHolder();
        // Without a car transform the view follows the head instead.
        SetFollowTarget(TrfmArg != nullptr ? TrfmArg : (setup ? setup->CharacterHead.Get() : nullptr), carView);
        FirstPersonRenderingMode(false);
        _lastCarTrfmArg = TrfmArg;
        break;
    case CameraState::Anim_Emotion:
        DetachHolder();
        // Changes the offset alone. The follow target is kept but not followed, since
        // MoveCameraHolder does not move its target position in this state.
        SetCamPosition(emotionView);
        FirstPersonRenderingMode(false);
        break;
    case CameraState::Scope:
    case CameraState::ViewCharacter:
    case CameraState::Anim_Cooking:
    case CameraState::Stationary: break;
    }
    if (copyLastYRot && IsFinite(yRotation)) {
        _mustYRot = Quaternion::Euler(0.0f, yRotation, 0.0f);
        // Turns the character at once. CarView uses this when the player gets out, so that the
        // character faces the way the view was looking.
        if (setup != nullptr && setup->CharacterTransform) setup->CharacterTransform->SetRotation(_mustYRot);
    }
    Trace(std::string("View ") + StateName(state));
}

void PlayerCamera::ChangeCameraView()
{
    // The aim is left before CamState is read below, so a view change made by ExitAim counts for
    // the toggle.
    if (PlayerSetup* setup = _playerSetup.Get()) {
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->ExitAim();
    }
    _camStateSet = IsInCar ? 1 : 0;
    if (IsInCar) {
        DetachHolder();
        // In a car the first-person view goes to third person, and any other state goes to first
        // person.
        CamState = CamState == CameraState::CarView_FirstPerson ? CameraState::CarView_ThirdPerson
                                                                : CameraState::CarView_FirstPerson;
        ChangeCameraView(CamState, false, 0.0f, _lastCarTrfmArg.Get());
        return;
    }
    ChangeCameraView(CamState == CameraState::ThirdPerson ? CameraState::FirstPerson : CameraState::ThirdPerson, false,
                     0.0f, nullptr);
}

void PlayerCamera::ChangeCameraView(const Vector3& camPos, const Vector3& lookAtPos)
{
    // Fixed view: camPos is the world position of the holder and lookAtPos the point it looks at.
    SetCamPosition(firstPersonView);
    mTargetCamHolderPos = camPos;
    CamState = CameraState::Stationary;
    FirstPersonRenderingMode(false);
    // Starts the idle drift, which ChangeCameraViewTemp_Revert ends when it goes back to a view
    // that is not Stationary.
    CameraHolderPosition_Additive(CamHolderPosAdditiveType::CamIdleMovement);
    DetachHolder();
    _holderTargetPos = camPos;
    // Despite its name this holds a point in the world, which MoveCameraHolder passes to LookAt.
    _holderTargetRot = lookAtPos;
    Trace("View Stationary");
}

void PlayerCamera::LeaveScopeForTemporaryView()
{
    // Scope and temporary view share the one remembered view, so the aim is left first.
    if (CamState != CameraState::Scope) return;
    if (PlayerSetup* setup = _playerSetup.Get()) {
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->ExitAim();
    }
    // Tested again, so ExitScopeView runs only if ExitAim has not already left the scope.
    if (CamState == CameraState::Scope) ExitScopeView();
}

void PlayerCamera::ChangeCameraViewTemp(CameraState state) { ChangeCameraViewTemp(state, false, 0.0f); }

void PlayerCamera::ChangeCameraViewTemp(CameraState state, bool copyLastYRot, float yRotation)
{
    LeaveScopeForTemporaryView();
    // Saved before the change overwrites CamState. One view is remembered, so a temporary view
    // should be reverted before the next one begins.
    mLastCamView = static_cast<int>(CamState);
    ChangeCameraView(state, copyLastYRot, yRotation, nullptr);
}

void PlayerCamera::ChangeCameraViewTemp(const Vector3& camPos, const Vector3& lookAtPos)
{
    LeaveScopeForTemporaryView();
    mLastCamView = static_cast<int>(CamState);
    ChangeCameraView(camPos, lookAtPos);
}

void PlayerCamera::ChangeCameraViewTemp_Revert()
{
    ChangeCameraView(static_cast<CameraState>(mLastCamView), false, 0.0f, nullptr);
    if (static_cast<CameraState>(mLastCamView) != CameraState::Stationary)
        CameraHolderPosition_Additive(CamHolderPosAdditiveType::None);
}

// Puts the camera under the view node with no offset of its own. The first call toggles the view,
// which after Initialize and outside a car means first person, and also opens the water check in
// CheckUnderWater. Later calls keep first person and turn any other state, such as Scope, into
// third person.
void PlayerCamera::SetCameraParent()
{
    if (Transform* cam = camTrfm.Get(); cam != nullptr && camModeTrfm) {
        cam->SetParent(camModeTrfm.Get(), false);
        cam->SetLocalPosition({0.0f, 0.0f, 0.0f});
        cam->SetLocalRotation(Quaternion::identity());
    }
    if (!m_StartViewSet) {
        m_StartViewSet = true;
        ChangeCameraView();
        return;
    }
    // A respawn keeps the first- or third-person view held at death.
    const CameraState keep = CamState == CameraState::FirstPerson ? CameraState::FirstPerson : CameraState::ThirdPerson;
    if (PlayerSetup* setup = _playerSetup.Get()) {
        if (PlayerEquipment* equipment = setup->CharacterEquipment.Get()) equipment->ExitAim();
    }
    ChangeCameraView(keep, false, 0.0f, nullptr);
}

void PlayerCamera::SetFollowTarget(Transform* Target, const Vector3& CamPosition)
{
    trfmToFollow = Target;
    Transform* holder = camHolder.Get();
    Transform* view = camModeTrfm.Get();
    if (holder != nullptr && Target != nullptr) {
        // The view's world position is saved and put back around the jump of the holder, so the
        // picture does not jump. The routine started by SetCamPosition then eases the view to its
        // new offset.
        const Vector3 viewWorld = view ? view->position() : Vector3{};
        holder->SetPosition(Target->position());
        // MoveCameraHolder writes this value to the holder even in states that do not follow, so
        // it has to match the new place.
        mTargetCamHolderPos = Target->position();
        if (view != nullptr) view->SetPosition(viewWorld);
    }
    SetCamPosition(CamPosition);
}

void PlayerCamera::SetCamPosition(const Vector3& pos)
{
    // _targetPos is the unblocked offset that BlockingTest measures from and restores; the second
    // copy is the goal of the easing routine.
    _targetPos = pos;
    mSetCameraPos_targPos = pos;
    // A running move is replaced, so the blend starts again from wherever the view is now.
    StopCoroutine(_setCamPosEnum);
    if (gameObject()->activeInHierarchy()) _setCamPosEnum = StartCoroutine(SetCameraPositionRoutine());
}

Engine::Routine PlayerCamera::SetCameraPositionRoutine()
{
    float counter = 0.0f;
    co_await Engine::WaitForEndOfFrame();
    while (true) {
        Transform* view = camModeTrfm.Get();
        if (view == nullptr) co_return;
        // The factor grows with time and is applied to the current position, so the move speeds up
        // towards its end. At a speed of 5 it finishes after about 0.2 seconds, where the exact
        // offset is written.
        counter += Engine::Time::deltaTime() * changeCameraViewSpeed;
        if (counter >= 1.0f) {
            view->SetLocalPosition(mSetCameraPos_targPos);
            co_return;
        }
        view->SetLocalPosition(Vector3::Lerp(view->localPosition(), mSetCameraPos_targPos, counter));
        co_await Engine::WaitForEndOfFrame();
    }
}

void PlayerCamera::CarView(bool isOnCar, Transform* CarTrfm)
{
    IsInCar = isOnCar;
    if (isOnCar) {
        ChangeCameraView(CameraState::CarView_ThirdPerson, false, 0.0f, CarTrfm);
        return;
    }
    // The yaw is read before the view changes and handed over as the character's new heading.
    const float yaw = camModeTrfm ? camModeTrfm->eulerAngles().y : 0.0f;
    ChangeCameraView(CameraState::FirstPerson, true, yaw, nullptr);
}

void PlayerCamera::ScopeView(Transform* ScopeCamPos, float cameraRotationSpeed)
{
    if (ScopeCamPos == nullptr) return;
    camRotationSpeed = IsFinite(cameraRotationSpeed) ? cameraRotationSpeed : 1.0f;
    // A zero offset puts the view right on the scope's camera point.
    SetFollowTarget(ScopeCamPos, Vector3{});
    // Must come before CamState becomes Scope, because ExitScopeView returns to the state saved
    // here.
    mLastCamView = static_cast<int>(CamState);
    CamState = CameraState::Scope;
    Trace("View Scope");
}

void PlayerCamera::ExitScopeView()
{
    if (camRotationSpeed == 0.0f) camRotationSpeed = 1.0f;
    ChangeCameraView(static_cast<CameraState>(mLastCamView), false, 0.0f, nullptr);
}

void PlayerCamera::ViewPlayer()
{
    const PlayerSetup* setup = _playerSetup.Get();
    // The character view is not available while riding, and the toggle keeps its value.
    if (setup != nullptr && setup->CharacterDrive && setup->CharacterDrive->IsRiding) return;
    _isViewPlayer = !_isViewPlayer;
    if (_isViewPlayer) {
        // Entering changes the state alone; MoveCameraHolder then follows the upper body with the
        // offset already in use. Leaving goes to third person, whatever the view was before.
        CamState = CameraState::ViewCharacter;
        Trace("View ViewCharacter");
    } else {
        ChangeCameraView(CameraState::ThirdPerson, false, 0.0f, nullptr);
    }
}

void PlayerCamera::FirstPersonRenderingMode(bool mode)
{
    // Recorded first, so the flag holds the requested mode even if the clothing cannot be
    // switched.
    m_FirstPersonRendering = mode;
    try {
        const PlayerSetup* setup = _playerSetup.Get();
        PlayerClothing* clothing = setup ? setup->CharacterClothing.Get() : nullptr;
        // Caught just below and turned into a warning, so missing clothing does not stop the view
        // change.
        if (clothing == nullptr) throw std::runtime_error("the player has no clothing");
        clothing->FirstPersonView(mode);
    } catch (const std::exception& error) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Player camera",
                         std::string("[First Person Rendering Mode] Error: ") + error.what(), {}, gameObject()->name);
    }
}

void PlayerCamera::CameraHolderPosition_Additive(CamHolderPosAdditiveType additiveType)
{
    currCamHolderAdditiveType = additiveType;
    // At most one drift routine runs; types other than CamIdleMovement drop the drift to zero at
    // once.
    StopCoroutine(m_eCameraHolderPosition_Additive);
    if (additiveType == CamHolderPosAdditiveType::CamIdleMovement) {
        if (gameObject()->activeInHierarchy())
            m_eCameraHolderPosition_Additive = StartCoroutine(CameraHolderPositionAdditiveRoutine());
    } else {
        mTargetCamHolderPosAdditive = Vector3{};
    }
}

Engine::Routine PlayerCamera::CameraHolderPositionAdditiveRoutine()
{
    Vector3 target;
    Vector3 velocity;
    // With a multiplier of 1 the drift targets lie between -0.5 and 0.5, both sideways and in
    // height.
    const float range = camHolderPosAdditiveRangeMultiplier * 0.5f;
    while (currCamHolderAdditiveType == CamHolderPosAdditiveType::CamIdleMovement) {
        const float dt = Engine::Time::deltaTime();
        const Vector3 before = mTargetCamHolderPosAdditive;
        mTargetCamHolderPosAdditive = Vector3::SmoothDamp(before, target, velocity, camHolderPosAdditiveSpeedMultiplier * dt,
                                                          Engine::Mathf::Infinity, dt);
        velocity = mTargetCamHolderPosAdditive - before;
        // Close to the target a new random one is drawn, which keeps the holder wandering as long
        // as the type stays CamIdleMovement.
        if (Vector3::Distance(mTargetCamHolderPosAdditive, target) < 0.05f) {
            // The holder's own right axis makes the drift run across the picture whichever way the
            // camera faces.
            const Vector3 right = camHolder ? camHolder->right() : Vector3::right();
            target = right * Engine::Random::Range(-range, range);
            target.y = Engine::Random::Range(-range, range);
        }
        co_await Engine::WaitForEndOfFrame();
    }
    mTargetCamHolderPosAdditive = Vector3{};
}

void PlayerCamera::SetCameraDrawDistance(int targetDrawDistance)
{
    Engine::LayerCulling* culling = cameraCulling.Get();
    if (culling == nullptr) return;
    // Written as a negated comparison so that NaN is caught along with zero and negative values,
    // none of which can serve as the divisor below.
    if (!(culling->defaultCullDistance > 0.0f)) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Player camera",
                         "The camera culling has no default distance; the draw distance stays as it is", {},
                         gameObject()->name);
        culling->distanceMultiplier = 1.0f;
    } else {
        // The multiplier scales the default distance to the wanted one: 300 with a default of 200
        // gives 1.5.
        culling->distanceMultiplier = static_cast<float>(targetDrawDistance) / culling->defaultCullDistance;
    }
    culling->Refresh();
}

// How far the view sits behind the holder: a local z of -3 gives 3.
float PlayerCamera::GetRangeAdder() const { return camModeTrfm ? -camModeTrfm->localPosition().z : 0.0f; }

// ---- Per frame ----

void PlayerCamera::ApplyPitch(float deltaY)
{
    Transform* pitch = camPitchController.Get();
    if (pitch == nullptr) return;
    const Vector3 e = pitch->localEulerAngles();
    _inputRot = {e.x - deltaY, e.y, e.z};
    float p = e.x - deltaY;
    // Angles above 180 are turned into negative ones before the clamp. For example, 350 less a
    // delta of 5 is 345, which becomes -15 and stays within limits of -60 and 80; unconverted, it
    // would be clamped to 80.
    if (p > 180.0f) p -= 360.0f;
    p = Engine::Mathf::Clamp(p, lowerRotLimit, upperRotLimit);
    // Yaw and roll are cleared, so this node carries pitch alone; the heading belongs to the
    // holder.
    _inputRot = {p, 0.0f, 0.0f};
    pitch->SetLocalEulerAngles(_inputRot);
}

void PlayerCamera::FollowToward(const Vector3& target, float factor)
{
    if (const Transform* holder = camHolder.Get())
        mTargetCamHolderPos = Vector3::Lerp(holder->position(), target, Engine::Mathf::Clamp01(factor));
}

// Turns the player to match the view, which must already have this call's pitch and yaw. Swimming
// and climbing have their own rules; otherwise the body takes the heading and the upper body the
// full direction. IsRotationOverriden keeps the body as it is, except that the upper body is still
// set under water.
void PlayerCamera::TurnBody(float deltaX, float deltaY)
{
    PlayerSetup* setup = _playerSetup.Get();
    Transform* holder = camHolder.Get();
    const Transform* view = camModeTrfm.Get();
    if (setup == nullptr || holder == nullptr || view == nullptr) return;
    const PlayerMovement* movement = setup->CharacterMovement.Get();
    Transform* character = setup->CharacterTransform.Get();
    Transform* upperBody = setup->CharacterUpperBody.Get();
    if (movement != nullptr && movement->isUnderWater) {
        // A swimmer's forward axis is turned towards the view's down direction, which lays the
        // body flat in the water. While the view looks downwards, a half turn about that axis is
        // added.
        const Vector3 down = -view->up();
        Quaternion toward = Quaternion::LookRotation(down);
        if (view->forward().y < 0.0f) toward = toward * Quaternion::AngleAxis(180.0f, Vector3::forward());
        if (!IsRotationOverriden && character != nullptr)
            character->SetRotation(Quaternion::Lerp(character->rotation(), toward,
                                                    firstPersonRotSpeed * Engine::Time::deltaTime()));
        if (upperBody != nullptr) upperBody->SetLocalRotation(Quaternion::AngleAxis(-70.0f, Vector3::right()));
    } else if (movement != nullptr && movement->isClimbingLadder) {
        // On a ladder the holder turns and the body keeps its facing.
        holder->Rotate(Vector3::right(), -deltaY, Engine::Space::Self);
        holder->Rotate(Vector3::up(), deltaX, Engine::Space::World);
    } else if (!IsRotationOverriden) {
        Vector3 flat = view->forward();
        // The heading is the view direction without its height. Looking straight up or down leaves
        // a zero vector with no heading, which the test below skips.
        flat.y = 0.0f;
        if (character != nullptr && flat.sqrMagnitude() > 0.0f) {
            const Quaternion look = Quaternion::LookRotation(flat);
            // The movement drives the body in its own frame: the body turns with the view, or the
            // player would walk the spawn's way whatever the view; the model turns with it.
            if (Transform* body = setup->transform(); body != character && character->IsChildOf(body)) body->SetRotation(look);
            character->SetRotation(look);
        }
        // Set after the body, so the body's turn cannot disturb it. The height is kept here, so
        // the upper body leans with the view while the body stays upright.
        if (upperBody != nullptr) upperBody->SetRotation(Quaternion::LookRotation(view->forward()));
    }
}

// Runs one camera step for the look area's listener: turn, follow, then place the holder. The
// deltas are angles in degrees. IsUserOverriding is the listener's dragging flag; in the car views
// the camera swings back to the character's direction while it is false.
void PlayerCamera::MoveCameraHolder(float deltaX, float deltaY, bool IsUserOverriding)
{
    PlayerSetup* setup = _playerSetup.Get();
    Transform* holder = camHolder.Get();
    if (setup == nullptr || holder == nullptr) return;
    // A bad delta counts as no movement, so following goes on and no NaN gets into the rotations.
    if (!IsFinite(deltaX)) deltaX = 0.0f;
    if (!IsFinite(deltaY)) deltaY = 0.0f;
    IsScreenSwipe = true;
    const float dt = Engine::Time::deltaTime();
    const Transform* target = trfmToFollow.Get();
    const PlayerMovement* movement = setup->CharacterMovement.Get();

    switch (CamState) {
    case CameraState::FirstPerson:
    case CameraState::ThirdPerson:
    case CameraState::Scope: {
        // Pitch and yaw come first, because TurnBody reads the resulting view direction.
        ApplyPitch(deltaY);
        Vector3 e = holder->localEulerAngles();
        e.y += deltaX;
        holder->SetLocalEulerAngles(e);
        // Removes any tilt from the holder and keeps its heading. Tilt can be left by the fixed
        // view's LookAt or by the ladder turn, and would add to the angle of the pitch node.
        if (!Engine::Mathf::Approximately(holder->forward().y, 0.0f))
            holder->SetLocalEulerAngles({0.0f, holder->localEulerAngles().y, 0.0f});
        TurnBody(deltaX, deltaY);
        if (target != nullptr) {
            if (CamState == CameraState::ThirdPerson) {
                const bool crouching = movement != nullptr && movement->isCrouching;
                FollowToward(target->position() + (crouching ? thirdPersonCrouchOffset : thirdPersonStandOffset),
                             changePosSpeed);
            } else {
                FollowToward(target->position(), changePosSpeed);
            }
        }
        // The ray is cast once in every thirdPersonBlockingOffsetDelay calls; BlockingTest resets
        // the count. The count moves in third person only, because the state is tested first.
        if (CamState == CameraState::ThirdPerson && ++_camBlockCheckDelay >= thirdPersonBlockingOffsetDelay)
            BlockingTest();
        break;
    }
    case CameraState::ViewCharacter: {
        // The orbit clamps like first person: [-60, 80] with the default limits.
        ApplyPitch(deltaY);
        Vector3 e = holder->localEulerAngles();
        e.y += deltaX;
        holder->SetLocalEulerAngles(e);
        if (holder->forward().y != 0.0f) holder->SetLocalEulerAngles({0.0f, holder->localEulerAngles().y, 0.0f});
        // Follows the upper body directly rather than trfmToFollow. TurnBody is not called, so the
        // camera goes round a character that keeps its facing.
        if (const Transform* upper = setup->CharacterUpperBody.Get()) FollowToward(upper->position(), changePosSpeed);
        break;
    }
    case CameraState::CarView_FirstPerson:
        ApplyPitch(deltaY);
        // Without a drag the view turns back towards the character's rotation.
        if (!IsUserOverriding) {
            if (const Transform* character = setup->CharacterTransform.Get())
                holder->SetRotation(Quaternion::Lerp(holder->rotation(), character->rotation(), CarFirstPersonViewSpeed * dt));
        }
        if (target != nullptr) FollowToward(target->position(), changePosSpeed);
        break;
    case CameraState::CarView_ThirdPerson:
        if (!IsUserOverriding) {
            if (const Transform* character = setup->CharacterTransform.Get()) {
                Vector3 forward = character->forward();
                // Takes the holder's own height component, so the swing is about heading and does
                // not pull the view level.
                forward.y = holder->forward().y;
                if (forward.sqrMagnitude() > 0.0f)
                    holder->SetRotation(Quaternion::Slerp(holder->rotation(), Quaternion::LookRotation(forward),
                                                          CarThirdPersonViewSpeed * dt));
            }
        }
        if (++_camBlockCheckDelay >= thirdPersonBlockingOffsetDelay) BlockingTest();
        // Follows more softly than the other views: a changePosSpeed of 0.5 becomes 0.35.
        if (target != nullptr) FollowToward(target->position(), changePosSpeed * 0.7f);
        break;
    case CameraState::Stationary:
        holder->LookAt(_holderTargetRot);
        // With the pitch node level, the holder's LookAt alone decides the direction.
        if (camPitchController) camPitchController->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        // Covers a fifth of the remaining way per call, so 1 unit away becomes 0.8 and then 0.64.
        // Such steps never quite arrive, so the last 0.05 is closed at once.
        mTargetCamHolderPos = Vector3::Distance(holder->position(), _holderTargetPos) < 0.05f
                                  ? _holderTargetPos
                                  : Vector3::Lerp(holder->position(), _holderTargetPos, 0.2f);
        break;
    case CameraState::Anim_Emotion:
    // These states leave the target position alone, so the holder stays where it was last placed.
    case CameraState::Anim_Cooking: break;
    }
    // The drift is added here and not stored in the target, so it vanishes once the additive value
    // is zero.
    holder->SetPosition(mTargetCamHolderPos + mTargetCamHolderPosAdditive);
}

void PlayerCamera::BlockingTest()
{
    _camBlockCheckDelay = 0;
    _camTrfmMustPos = _targetPos;
    Transform* holder = camHolder.Get();
    Transform* view = camModeTrfm.Get();
    if (holder == nullptr || view == nullptr) return;
    // The ray starts at the holder, shifted by the sideways and height parts of the offset, and
    // runs backwards along the line on which the view sits.
    const Vector3 origin = holder->position() + view->right() * _camTrfmMustPos.x + view->up() * _camTrfmMustPos.y;
    // The view sits behind the holder at a negative z: -3 gives a reach of 3. An offset that is
    // not behind needs no test and counts as clear.
    const float reach = -_camTrfmMustPos.z;
    // Triggers (an AI's sight sphere) do not block the view.
    const bool hit = reach > 0.0f && Engine::Physics::Raycast(origin, -view->forward(), _hit, reach,
                                                               Global::Constants::Common::CameraAdjustMask.value,
                                                               Engine::QueryTriggerInteraction::Ignore);
    if (hit) {
        Vector3 local = view->localPosition();
        // Pulls the view in front of the obstacle: a hit at 1.2 with a blocking offset of 0.2
        // gives a local z of -1.0. The other two axes keep their current values.
        local.z = thirdPersonBlockingOffset - _hit.distance;
        _camTrfmMustPos = local;
        view->SetLocalPosition(local);
        if (!hasMovedThroughBlocker) Trace("View blocked");
        hasMovedThroughBlocker = true;
    } else if (hasMovedThroughBlocker) {
        // The offset is restored once, on the first clear test after a block. Writing it on every
        // clear test would cut short the easing done by SetCameraPositionRoutine.
        hasMovedThroughBlocker = false;
        view->SetLocalPosition(_targetPos);
        Trace("View clear");
    }
}

void PlayerCamera::LateUpdate()
{
    RegisterWithLookArea();
    CheckUnderWater();
}

void PlayerCamera::CheckUnderWater()
{
    PlayerSetup* setup = _playerSetup.Get();
    if (setup == nullptr) return;
    // Until the start-up has placed the player and the view has caught up with it, body and view
    // stand where the template put them (below the water line), not where the player is.
    if (!m_StartViewSet) return;
    if (const GameplayManager* game = GameplayManager::Instance.Get(); game != nullptr && !game->IsStartupDone()) return;
    // After death the ambient effects stay as they were.
    if (const PlayerHealth* health = setup->CharacterHealth.Get(); health != nullptr && health->isDead) return;
    if (const Transform* view = camModeTrfm.Get()) {
        // The tested height lies 0.7 ahead along the view, so looking down reaches the water
        // sooner. With the water at 10 and the view at 10.5, a level look gives 10.5 and stays
        // dry, while straight down gives 9.8 and counts as under water.
        const float height = view->position().y + 0.7f * view->forward().y;
        const bool under = height <= WaterLevel;
        // Acts on the crossing alone, so an ambient set by the weather in between is not
        // overwritten in each frame.
        if (!IsUnderWater && under) {
            IsUnderWater = true;
            SetAmbient(AmbientType::Ambient::UnderWater);
        } else if (IsUnderWater && !under) {
            IsUnderWater = false;
            // A weather set that replaced the water set meanwhile stays; the water fog must not
            // come back above the surface.
            if (currentAmbient == AmbientType::Ambient::UnderWater) SetAmbient(lastAmbient);
        }
    }
    CheckAmbientMinimize();
}

void PlayerCamera::SetAmbientObjects(AmbientType::Ambient ambient, bool on)
{
    auto set = [on](const Engine::Ref<Engine::GameObject>& object) {
        // Sets without an assigned object are passed over.
        if (Engine::GameObject* go = object.Get()) go->SetActive(on);
    };
    switch (ambient) {
    case AmbientType::Ambient::Snow:
        set(fog_Snow);
        set(particle_Snow);
        break;
    case AmbientType::Ambient::Rain:
        set(fog_Rain);
        set(particle_Rain);
        break;
    case AmbientType::Ambient::UnderWater: set(fog_UnderWater); break;
    case AmbientType::Ambient::Normal:
    case AmbientType::Ambient::None: break;
    }
}

void PlayerCamera::SetAmbient(AmbientType::Ambient ambientEffect)
{
    // Besides saving work, this keeps lastAmbient different from the current one, so
    // SetAmbientToPrevious has something to return to.
    if (ambientEffect == currentAmbient) return;
    lastAmbient = currentAmbient;
    currentAmbient = ambientEffect;
    // The old set must go off before the new one comes on. A CameraFogEffect saves the fog it
    // finds and restores it when disabled; in the other order the new effect would save the old
    // set's fog, and the old one would then overwrite the new.
    SetAmbientObjects(lastAmbient, false);
    SetAmbientObjects(currentAmbient, true);
    Trace(std::string("Effects ") + Global::Types::EnumText(ambientEffect));
}

// SetAmbient stores the set it leaves, so two calls in a row end where they began.
void PlayerCamera::SetAmbientToPrevious() { SetAmbient(lastAmbient); }

void PlayerCamera::CheckAmbientMinimize()
{
    const Transform* cam = camTrfm.Get();
    if (cam == nullptr) return;
    // Triggers are no roof, and neither is the player's own body, which holds the first-person camera.
    const std::uint32_t mask = Engine::Physics::DefaultRaycastLayers & ~(1u << (gameObject()->layer & 31));
    // Anything hit within RoofTestDistance straight above the camera counts as a roof.
    const bool roof = Engine::Physics::Raycast(cam->position(), Vector3::up(), RoofTestDistance, mask,
                                               Engine::QueryTriggerInteraction::Ignore);
    MinimizeAmbientEffects(roof);
}

void PlayerCamera::MinimizeAmbientEffects(bool Minimize)
{
    // The roof test runs again and again; work is done when its answer changes.
    if (Minimize == _isAmbientMinimized) return;
    _isAmbientMinimized = Minimize;
    if (currentAmbient != AmbientType::Ambient::Snow && currentAmbient != AmbientType::Ambient::Rain) return;
    const Engine::Ref<Engine::GameObject>& particles =
        currentAmbient == AmbientType::Ambient::Snow ? particle_Snow : particle_Rain;
    // Under a roof just the particles go off. The fog object is left on, as it belongs to the
    // weather outside.
    if (Engine::GameObject* go = particles.Get()) go->SetActive(!Minimize);
    if (WeatherManager* weather = WeatherManager::Instance.Get()) weather->MinimizeWeatherEffects(Minimize);
    Trace(Minimize ? "Effects minimised" : "Effects restored");
}

void PlayerCamera::CameraPosition_Additive(CamPosAdditiveType type)
{
    // Every other type means no extra offset and eases the camera back.
    if (type != CamPosAdditiveType::Third_Person_ShootAim) {
        CameraPosition_Additive_Stop();
        return;
    }
    if (CamState != CameraState::ThirdPerson) return;
    // Moves the camera forward to 0.3 behind the holder: with a view z of -3 the offset is 2.7,
    // and -3 plus 2.7 is -0.3.
    camPosAdditive = {0.0f, 0.0f, -0.3f - thirdPersonView.z};
    CameraPosition_Additive_Run();
}

void PlayerCamera::CameraPosition_Additive(const Vector3& value)
{
    camPosAdditive = value;
    CameraPosition_Additive_Run();
}

void PlayerCamera::CameraPosition_Additive_Stop()
{
    // Returns by easing towards zero rather than by a jump.
    camPosAdditive = Vector3{};
    CameraPosition_Additive_Run();
}

void PlayerCamera::CameraPosition_Additive_Run()
{
    // The routine ends on arrival, so a new offset has to start it again. On an inactive object
    // the offset is merely stored.
    StopCoroutine(enum_CameraPosition_Additive);
    if (gameObject()->activeInHierarchy()) enum_CameraPosition_Additive = StartCoroutine(CameraPositionAdditiveRoutine());
}

Engine::Routine PlayerCamera::CameraPositionAdditiveRoutine()
{
    while (true) {
        Transform* cam = camTrfm.Get();
        if (cam == nullptr) co_return;
        // Each step covers a share of the remaining distance and would never quite arrive, so the
        // last 0.05 is closed at once and the routine ends.
        if (Vector3::Distance(cam->localPosition(), camPosAdditive) < 0.05f) {
            cam->SetLocalPosition(camPosAdditive);
            co_return;
        }
        cam->SetLocalPosition(Vector3::Lerp(cam->localPosition(), camPosAdditive,
                                            Engine::Mathf::Clamp01(changeCameraViewSpeed * Engine::Time::deltaTime())));
        co_await Engine::WaitForEndOfFrame();
    }
}

void PlayerCamera::SetScopeScreen(Transform* scope)
{
    currScopeScreen = scope;
    // The resting height from which ScopeShake measures how far the screen has been pushed.
    initScopeYPos = scope ? scope->localPosition().y : 0.0f;
}

void PlayerCamera::ScopeShake(int maxDisplacement, int shakeIntensity)
{
    try {
        Transform* scope = currScopeScreen.Get();
        if (scope == nullptr) return;
        const float height = scope->localPosition().y;
        // The limit is tested before the push, so one push may go past it: with a limit of 20 and
        // an intensity of 15, a screen at rest goes to 15, then 30, and then no higher until it
        // recovers.
        if (height - initScopeYPos <= static_cast<float>(maxDisplacement))
            scope->SetLocalPosition({0.0f, height + static_cast<float>(shakeIntensity), 0.0f});
        scope->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, static_cast<float>(Engine::Random::Range(-2, 2))));
        scope->SetLocalScale({1.1f, 1.1f, 0.0f});
        // Restarted for each shake, so recovery begins slowly again and two routines never pull on
        // the same screen.
        StopCoroutine(enum_RecoverFromScopeShake);
        enum_RecoverFromScopeShake = StartCoroutine(RecoverFromScopeShake());
    } catch (const std::exception& error) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Player camera",
                         std::string("[PlayerCamera.ScopeShape (Error)] ") + error.what(), {}, gameObject()->name);
    }
}

Engine::Routine PlayerCamera::RecoverFromScopeShake()
{
    _scopeRecovery_Lerper = 0.0f;
    while (true) {
        Transform* scope = currScopeScreen.Get();
        if (scope == nullptr) co_return;
        // Done once the screen is within 0.00001 of its parent's origin; the random tilt is
        // removed at this point and not eased.
        if (scope->localPosition().sqrMagnitude() < 1e-10f) {
            scope->SetLocalRotation(Quaternion::identity());
            co_return;
        }
        co_await Engine::WaitForEndOfFrame();
        // Read again after the wait, as the scope may have been put away or replaced in the
        // meantime.
        scope = currScopeScreen.Get();
        if (scope == nullptr) co_return;
        // The step itself grows in each frame, so recovery speeds up. At a speed of 10 with frames
        // of 0.02 seconds the steps are 0.2, 0.4 and 0.6, together 1.2 after three frames.
        _scopeRecovery_Lerper += Engine::Time::deltaTime() * ScopeShakeRecoverySpeed;
        scope->SetLocalPosition(Vector3::MoveTowards(scope->localPosition(), Vector3{}, _scopeRecovery_Lerper));
        Vector3 scale = scope->localScale();
        scale.x = Engine::Mathf::MoveTowards(scale.x, 1.0f, _scopeRecovery_Lerper);
        scale.y = Engine::Mathf::MoveTowards(scale.y, 1.0f, _scopeRecovery_Lerper);
        scale.z = 0.0f;
        scope->SetLocalScale(scale);
    }
}

// ---- Forwarding to the effects ----

bool PlayerCamera::ReportMissingExtension() const
{
    // True means missing and already reported; the forwarding methods then return at once.
    if (CamControlExtension) return false;
    Debugging::Print(Debugging::MessageLevel::Warning, "Can't execute camera control extension",
                     "Player's camera controller extension not set", {}, gameObject()->name);
    return true;
}

// The leading colons name the type, because the member with the same name hides it inside this
// class.
void PlayerCamera::CameraShake(::CamControlExtension::CamShakeType CamShakeType)
{
    if (ReportMissingExtension()) return;
    // An intensity of 1 leaves the factor of the shake kind as it is, so Hit plays at 0.7.
    CamControlExtension->CameraShake(CamShakeType, 1.0f);
}

void PlayerCamera::SetCameraViewAngle(float FieldOfView)
{
    if (ReportMissingExtension()) return;
    CamControlExtension->SetCameraViewAngle(FieldOfView);
}

void PlayerCamera::CameraControlAdditive(CamRotAdditiveType AdditiveType, bool Enable)
{
    if (ReportMissingExtension()) return;
    ::CamControlExtension* effects = CamControlExtension.Get();
    auto curveOrReport = [this](const std::shared_ptr<AnimationCurve3>& curve) {
        // Checked before a motion is added, so a missing curve gives a warning and leaves the
        // running motions untouched.
        if (curve) return true;
        Debugging::Print(Debugging::MessageLevel::Warning, "Can't execute camera control extension",
                         "The camera motion has no curve", {}, gameObject()->name);
        return false;
    };
    switch (AdditiveType) {
    case CamRotAdditiveType::Walk:
        if (!Enable) {
            effects->RemoveRotationAdditive("Walk");
        } else if (curveOrReport(WalkCamAnim)) {
            // Without Rerun a repeated request keeps the running motion instead of starting it
            // over. Walk and Sprint exclude each other, so enabling one takes the other out; if
            // the curve is missing, neither changes.
            effects->AddRotationAdditive("Walk", WalkCamAnim, false);
            effects->RemoveRotationAdditive("Sprint");
        }
        break;
    case CamRotAdditiveType::Sprint:
        if (!Enable) {
            effects->RemoveRotationAdditive("Sprint");
        } else if (curveOrReport(SprintCamAnim)) {
            effects->AddRotationAdditive("Sprint", SprintCamAnim, false);
            effects->RemoveRotationAdditive("Walk");
        }
        break;
    case CamRotAdditiveType::Reload:
        // Reload and Bob are one-shots that end with their curves, so a call with Enable false has
        // nothing to do.
        if (Enable && curveOrReport(ReloadCamAnim)) effects->AddRotationAdditive(ReloadCamAnim, false);
        break;
    case CamRotAdditiveType::Bob:
        if (Enable && curveOrReport(BobCamAnim)) effects->AddRotationAdditive(BobCamAnim, false);
        break;
    case CamRotAdditiveType::Unstable:
        if (!Enable) {
            // Kept under its own id, so it runs on top of Walk or Sprint.
            effects->RemoveRotationAdditive("Unstable");
        } else if (curveOrReport(UnstableCamAnim)) {
            effects->AddRotationAdditive("Unstable", UnstableCamAnim, false);
        }
        break;
    default:
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot run Camera Rotation Additive",
                         "Additive type [{movementType}] is not handled", {}, gameObject()->name);
        break;
    }
}

void PlayerCamera::ClearCameraControlAdditives()
{
    if (ReportMissingExtension()) return;
    // Ids without a running motion are simply skipped by RemoveRotationAdditive, so this can be
    // called in any state.
    for (const char* id : {"Walk", "Sprint", "Reload", "Bob", "Unstable"}) CamControlExtension->RemoveRotationAdditive(id);
}
