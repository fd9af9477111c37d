#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// A fixed movement stick in the game canvas's joystick area until the touch controls stand: the keyboard
// axes drive it while it is at rest.
void AddStandInStick(Engine::GameObject* canvas);
// Walls to vault, a road, a slope, a ladder up a platform and a pool on the test ground.
void AddTestGroundProps();

} // namespace Content
