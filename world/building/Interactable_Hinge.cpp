/*
 * Swings a part between its open and closed angles, either at once or over several frames. The
 * forced calls set the pose directly, while ToggleState hands the movement to AnimateEnum and
 * saves the new state before the swing has finished.
 */
#include "world/building/Interactable_Hinge.h"

#include "engine/core/Time.h"
#include <cmath>
#include "engine/core/Transform.h"

void Interactable_Hinge::Initialize()
{
    Interactable_OpenClose::Initialize();
    // A part loaded with a stored state forced it before this start; keep that state.
    if (std::isinf(_targetRot.x)) ForceClose();
}

void Interactable_Hinge::ToggleState()
{
    isAnimating = false;
    _isOpen = !_isOpen;
    // Two running swings would both write the rotation. A stopped swing leaves the collider off,
    // and the new one turns it on again when it ends.
    if (_animateEnum) StopCoroutine(_animateEnum);
    _animateEnum = StartCoroutine(AnimateEnum());
    SaveState();
}

void Interactable_Hinge::ForceOpen()
{
    _isOpen = true;
    _targetRot = openRot;
    transform()->SetLocalEulerAngles(_targetRot);
    SaveState();
    _currRot = _targetRot;
}

void Interactable_Hinge::ForceClose()
{
    _isOpen = false;
    _targetRot = closeRot;
    transform()->SetLocalEulerAngles(_targetRot);
    SaveState();
    _currRot = _targetRot;
}

Engine::Routine Interactable_Hinge::AnimateEnum()
{
    // The swinging leaf would shove whoever stands in its way.
    ToggleCollider(false);
    co_await Engine::WaitForEndOfFrame();
    isAnimating = true;
    // _currRot holds the last pose written, so a toggle in mid-swing continues from there instead
    // of jumping.
    _initRot = _currRot;
    _lerper = 0.0f;
    _targetRot = _isOpen ? openRot : closeRot;
    while (true) {
        _lerper += AnimSpeed * Engine::Time::deltaTime();
        // Snaps the last 2.5 percent; at AnimSpeed 1 that comes after about 0.975 seconds.
        if (_lerper >= 0.975f) {
            _lerper = 1.0f;
            isAnimating = false;
        }
        _currRot = _initRot + (_targetRot - _initRot) * Engine::Mathf::Clamp01(_lerper);
        transform()->SetLocalEulerAngles(_currRot);
        if (!isAnimating) {
            ToggleCollider(true);
            co_return;
        }
        co_await Engine::WaitForEndOfFrame();
    }
}
