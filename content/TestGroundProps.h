#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// Walls to vault, a road, a slope, a ladder up a platform and a pool on the test ground.
void AddTestGroundProps();

} // namespace Content
