/*
 * Adds movement by position to the open/close base, with a coroutine for toggles and direct
 * placement for forced states.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "world/building/Interactable_OpenClose.h"

// An openable that slides between two local positions; it keeps its collider.
class Interactable_Slide : public Interactable_OpenClose {
    QV_COMPONENT(Interactable_Slide)

public:
    Engine::Vector3 openPos;
    Engine::Vector3 closePos;

    void Initialize() override;
    void ToggleState() override;
    void ForceOpen() override;
    void ForceClose() override;
    Engine::Routine AnimateEnum();

private:
    // Infinity means that no state has been forced or toggled yet; Initialize tests x for it and
    // then closes the part.
    Engine::Vector3 _targPos{Engine::Mathf::Infinity, Engine::Mathf::Infinity, Engine::Mathf::Infinity};
    Engine::Vector3 _initPos;
};
