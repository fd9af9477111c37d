#pragma once

#include "engine/core/Behaviour.h"

// A gun's front attachment (a light, say). So far its on/off switch.
class GunAttachment_Interact : public Engine::MonoBehaviour {
    QV_COMPONENT(GunAttachment_Interact)

public:
    bool isOn = false;

    void ToggleAttachment() { isOn = !isOn; }
};
