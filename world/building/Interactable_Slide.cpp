/*
 * Moves a part between its open and closed local positions, at once when forced or through
 * AnimateEnum when toggled. Both ways write the state to the part's record.
 */
#include "world/building/Interactable_Slide.h"

#include "engine/core/Time.h"
#include <cmath>
#include "engine/core/Transform.h"

void Interactable_Slide::Initialize()
{
    Interactable_OpenClose::Initialize();
    // A finite target means a stored state was forced before this start, and closing here would
    // overwrite it.
    if (std::isinf(_targPos.x)) ForceClose();
}

void Interactable_Slide::ToggleState()
{
    isAnimating = false;
    _isOpen = !_isOpen;
    if (_animateEnum) StopCoroutine(_animateEnum);
    _animateEnum = StartCoroutine(AnimateEnum());
    SaveState();
}

void Interactable_Slide::ForceOpen()
{
    _isOpen = true;
    _targPos = openPos;
    transform()->SetLocalPosition(_targPos);
    SaveState();
}

void Interactable_Slide::ForceClose()
{
    _isOpen = false;
    _targPos = closePos;
    transform()->SetLocalPosition(_targPos);
    SaveState();
}

Engine::Routine Interactable_Slide::AnimateEnum()
{
    co_await Engine::WaitForEndOfFrame();
    isAnimating = true;
    // Read from the transform, so a toggle halfway turns back from the place reached.
    _initPos = transform()->localPosition();
    _lerper = 0.0f;
    _targPos = _isOpen ? openPos : closePos;
    while (true) {
        _lerper += AnimSpeed * Engine::Time::deltaTime();
        // Ends the slide exactly on the target instead of slightly past or short of it.
        if (_lerper >= 0.975f) {
            _lerper = 1.0f;
            isAnimating = false;
        }
        transform()->SetLocalPosition(_initPos + (_targPos - _initPos) * Engine::Mathf::Clamp01(_lerper));
        if (!isAnimating) co_return;
        co_await Engine::WaitForEndOfFrame();
    }
}
