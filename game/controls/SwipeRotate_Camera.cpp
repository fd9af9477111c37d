/*
 * Gathers finger drags, or the mouse axes in PC mode, into the shared static deltaX and deltaY and
 * hands them out once a frame. OnDrag adds each event's step to the totals; LateUpdate scales
 * them, calls the listeners, turns a transform itself under water or while riding, picks the gain
 * for the next drags and zeroes the totals. Initialize loads the settings and looks up the player,
 * and LateUpdate repeats it until a player with a camera is there. SwipeRotate_Camera_Sub feeds
 * its own drags into the same object.
 */
#include "game/controls/SwipeRotate_Camera.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "game/riding/PlayerDrive.h"
#include "ui/canvas/CanvasUIManager.h"

#include <cmath>

using Global::Debugging;

Engine::Ref<SwipeRotate_Camera> SwipeRotate_Camera::Instance;
float SwipeRotate_Camera::deltaX = 0.0f;
float SwipeRotate_Camera::deltaY = 0.0f;

namespace {

// A usable speed: finite and not negative.
bool Usable(float value) { return std::isfinite(value) && value >= 0.0f; }

// With the band at 1.5, a step of 1.5 becomes 0.15 while 1.6 passes whole. The step already
// includes the sensitivity, so a higher gain leaves the band with a smaller finger movement.
float Damp(float step) { return step >= -SwipeRotate_Camera::DampingBand && step <= SwipeRotate_Camera::DampingBand ? step * 0.1f : step; }

} // namespace

// The rect, the player reference and m_Anchored also keep their defaults, so the copy finds its
// own rect in Awake and anchors itself on its first OnEnable.
SwipeRotate_Camera::SwipeRotate_Camera(const SwipeRotate_Camera& other)
    : Engine::MonoBehaviour(other),
      CamTrfm(other.CamTrfm),
      PlayerTrfm(other.PlayerTrfm),
      maxSpeed(other.maxSpeed),
      rotationSpeed(other.rotationSpeed),
      lerpRate(other.lerpRate),
      dir(other.dir),
      rotationSpeedInput(other.rotationSpeedInput)
{
}

void SwipeRotate_Camera::Awake()
{
    Instance = this;
    // Null when the object has a plain transform; OnEnable then skips the anchoring and OnDrag
    // ignores its events.
    RectTrfm = dynamic_cast<Engine::RectTransform*>(transform());
}

void SwipeRotate_Camera::OnDestroy()
{
    // A newer look area may have taken Instance over in its Awake; the older one must not clear
    // it.
    if (Instance.Get() == this) Instance.Reset();
}

void SwipeRotate_Camera::OnEnable()
{
    // Anchoring and loading the settings happen once per object, so switching it off and on again
    // does neither.
    if (m_Anchored) return;
    m_Anchored = true;
    if (Engine::RectTransform* rect = RectTrfm.Get()) {
        // The size is read before the anchors move, because a rect stretched between its anchors
        // changes size with them.
        const Engine::Rect r = rect->rect();
        const float width = r.width;
        const float height = r.height;
        // Keeps its size, held to the lower-right corner of the parent.
        rect->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
        // With both anchors on one corner the offsets count from that corner: a 400 by 300 area
        // spans from (-400, 0) to (0, 300).
        rect->SetOffsetMax({0.0f, height});
        rect->SetOffsetMin({-width, 0.0f});
        _rectSizeX = width;
        _rectSizeY = height;
    }
    Initialize();
}

void SwipeRotate_Camera::SetSensitivity(float value)
{
    // Negative, infinite and NaN values are replaced. Zero is accepted and makes drags and mouse
    // turn nothing.
    if (!Usable(value)) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Look area", "The look sensitivity is not usable; it takes the default",
                         {}, gameObject()->name);
        value = DefaultSensitivity;
    }
    // Drags use rotationSpeedInput, which LateUpdate refreshes from this value, so a change made
    // during play takes hold after the next completed LateUpdate.
    rotationSpeed = value;
}

void SwipeRotate_Camera::SetSmoothness(float value)
{
    if (!Usable(value)) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Look area", "The look smoothness is not usable; it takes the default",
                         {}, gameObject()->name);
        value = DefaultSmoothness;
    }
    lerpRate = value;
}

void SwipeRotate_Camera::Initialize()
{
    SetSensitivity(Engine::PlayerPrefs::GetFloat("LookSensitivity", DefaultSensitivity));
    // Must follow SetSensitivity, which fills rotationSpeed; otherwise the first drags would use
    // the old gain.
    rotationSpeedInput = rotationSpeed;
    SetSmoothness(Engine::PlayerPrefs::GetFloat("LookSmoothness", DefaultSmoothness));
    PlayerSetup* setup = PlayerSetup::Instance.Get();
    if (setup == nullptr) return;
    // Stored even if the camera is not there yet; LateUpdate checks for the camera separately and
    // calls Initialize again.
    _playerSetup = setup;
    const PlayerCamera* camera = setup->CharacterCam.Get();
    if (!setup->CharacterMovement || camera == nullptr) return;
    // A transform that is already set is kept. CamTrfm is the one turned while riding, PlayerTrfm
    // the one turned under water.
    if (!CamTrfm) CamTrfm = camera->camHolder;
    if (!PlayerTrfm && camera->playerCamera) PlayerTrfm = camera->playerCamera->transform();
}

void SwipeRotate_Camera::RegisterDragListener(const void* owner, DragListener FuncToCall)
{
    if (!FuncToCall) return;
    for (const Listener& listener : _dragListeners) {
        // The first callback stays and the new one is dropped, so replacing a callback means
        // unregistering the owner first.
        if (listener.owner == owner) return;
    }
    _dragListeners.push_back({owner, std::move(FuncToCall)});
}

void SwipeRotate_Camera::UnregisterDragListener(const void* owner)
{
    std::erase_if(_dragListeners, [owner](const Listener& listener) { return listener.owner == owner; });
}

void SwipeRotate_Camera::OnBeginDrag(Engine::PointerEventData&) { _dragInitiated = false; }

void SwipeRotate_Camera::OnDrag(Engine::PointerEventData& e)
{
    const Engine::RectTransform* rect = RectTrfm.Get();
    if (rect == nullptr) return;
    // A zero-size area turns nothing.
    const Engine::Rect r = rect->rect();
    // Written as a negated comparison so that a NaN size is rejected as well.
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    Engine::Vector2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, e.position, e.pressEventCamera(), local))
        return;
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
    pointerPos = local;
    if (!_dragInitiated) {
        _dragInitiated = true;
        // The first event of a drag only sets the starting point; without this the view would jump
        // by the distance from the last drag.
        initPointerPos = pointerPos;
        return;
    }
    // Each event's own movement is damped, not the running total.
    const Engine::Vector2 step = (pointerPos - initPointerPos) * rotationSpeedInput;
    // At a gain of 1, an event that moves 12 units adds 12 and one that moves 1 unit adds 0.1, so
    // fifty single-unit events add 5, not 50.
    deltaY += Damp(step.y);
    deltaX += Damp(step.x);
    mDeltaDir = deltaY > 0.0f ? 1.0f : -1.0f;
    initPointerPos = pointerPos;
}

void SwipeRotate_Camera::OnEndDrag(Engine::PointerEventData&)
{
    _dragInitiated = false;
    // Movement gathered since the last frame is dropped, so turning stops as soon as the finger
    // lifts.
    deltaX = 0.0f;
    deltaY = 0.0f;
}

void SwipeRotate_Camera::LateUpdate()
{
    const PlayerSetup* setup = _playerSetup.Get();
    if (!PlayerTrfm || setup == nullptr || !setup->CharacterCam) {
        Initialize();
        setup = _playerSetup.Get();
        if (!PlayerTrfm || setup == nullptr || !setup->CharacterCam) return;
    }
    // The totals are public and written from outside too; one NaN would otherwise reach the
    // listeners and the rotations.
    if (!std::isfinite(deltaX)) deltaX = 0.0f;
    if (!std::isfinite(deltaY)) deltaY = 0.0f;
    // With the cursor unlocked, PC mode takes the drag path below.
    const bool pcMode = CanvasUIManager::Instance && CanvasUIManager::ControlsPcMode &&
                        Engine::Cursor::lockState() == Engine::CursorLockMode::Locked;
    if (pcMode) {
        deltaX = Engine::Input::GetAxis("Mouse X") * rotationSpeedInput;
        deltaY = Engine::Input::GetAxis("Mouse Y") * rotationSpeedInput;
    } else {
        // Only the drag total is scaled by the frame time: 12 gathered units in a 0.02 second
        // frame become 0.24.
        const float dt = Engine::Time::deltaTime();
        deltaX *= dt;
        deltaY *= dt;
    }
    // A listener may register another while being called.
    const std::vector<Listener> listeners = _dragListeners;
    // The list is a copy, so a listener removed during this loop still gets this frame's call and
    // its target must live that long.
    for (const Listener& listener : listeners) listener.call(deltaX, deltaY, _dragInitiated);

    const PlayerMovement* movement = setup->CharacterMovement.Get();
    const PlayerDrive* drive = setup->CharacterDrive.Get();
    // The first matching state wins, in the order ladder, water, riding. On a ladder nothing is
    // turned here; the listeners alone get the movement.
    if (movement != nullptr && movement->isClimbingLadder) {
        rotationSpeedInput = rotationSpeed;
    } else if (movement != nullptr && movement->isUnderWater) {
        rotationSpeedInput = rotationSpeed;
        if (Engine::Transform* node = PlayerTrfm.Get()) {
            // Pitch turns about the node's own right axis and yaw about the world's up axis, which
            // keeps roll from building up.
            node->Rotate(Engine::Vector3::right(), -deltaY, Engine::Space::Self);
            node->Rotate(Engine::Vector3::up(), deltaX, Engine::Space::World);
        }
    } else if (drive != nullptr && drive->IsRiding) {
        rotationSpeedInput = rotationSpeed;
        if (Engine::Transform* node = CamTrfm.Get()) {
            node->Rotate(Engine::Vector3::right(), -deltaY, Engine::Space::Self);
            node->Rotate(Engine::Vector3::up(), deltaX, Engine::Space::World);
        }
    } else {
        const PlayerCamera* camera = setup->CharacterCam.Get();
        // While aiming, a camRotationSpeed of 0.5 and a sensitivity of 2 give a gain of 1. It
        // applies to input read after this point.
        rotationSpeedInput = camera->IsAiming ? camera->camRotationSpeed * rotationSpeed : rotationSpeed;
    }
    // Cleared only after the listeners and rotations have used them, so one movement is not
    // applied twice.
    deltaX = 0.0f;
    deltaY = 0.0f;
}

// ---- Extra drag surface ----

SwipeRotate_Camera* SwipeRotate_Camera_Sub::Target()
{
    // Looked up again on demand, because the look area may wake after this surface is enabled.
    // With no look area the events are dropped.
    if (!SwipeRotate) SwipeRotate = SwipeRotate_Camera::Instance;
    return SwipeRotate.Get();
}

void SwipeRotate_Camera_Sub::OnEnable() { SwipeRotate = SwipeRotate_Camera::Instance; }

void SwipeRotate_Camera_Sub::OnBeginDrag(Engine::PointerEventData& e)
{
    if (SwipeRotate_Camera* look = Target()) look->OnBeginDrag(e);
}

void SwipeRotate_Camera_Sub::OnDrag(Engine::PointerEventData& e)
{
    if (SwipeRotate_Camera* look = Target()) look->OnDrag(e);
}

void SwipeRotate_Camera_Sub::OnEndDrag(Engine::PointerEventData& e)
{
    if (SwipeRotate_Camera* look = Target()) look->OnEndDrag(e);
}
