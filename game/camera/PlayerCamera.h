#pragma once

#include "engine/core/Behaviour.h"

// The player's camera rig. So far the view switches the head-up buttons call.
class PlayerCamera : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerCamera)

public:
    bool isFirstPerson = false;
    bool isViewingPlayer = false;

    // Between first and third person.
    void ChangeCameraView() { isFirstPerson = !isFirstPerson; }
    // Toggles the view of the character; the second call goes back.
    void ViewPlayer() { isViewingPlayer = !isViewingPlayer; }
};
