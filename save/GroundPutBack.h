#pragma once

#include "engine/math/Vector3.h"

#include <optional>
#include <string>

// The top of the ground under (x, z): the highest surface tagged "Terrain" on the terrain layer
// (the map's heightfield, roads, the test ground's floor), or none where there is no ground.
std::optional<float> GroundHeightAt(float x, float z);

// A saved position more than `tolerance` below the ground comes back `lift` metres above it; x, z
// and everything else are kept. Logs a line naming `what` when it moves anything.
Engine::Vector3 PutBackOnGround(const Engine::Vector3& saved, float tolerance, float lift, const std::string& what,
                                const std::string& source);
