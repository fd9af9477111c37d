#include "game/controls/VirtualJoystick.h"

#include "engine/input/Input.h"

float VirtualJoystick::Horizontal() const
{
    return inputVector.x != 0.0f ? inputVector.x : Engine::Input::GetAxis("Horizontal");
}

float VirtualJoystick::Vertical() const
{
    return inputVector.z != 0.0f ? inputVector.z : Engine::Input::GetAxis("Vertical");
}
