#pragma once

#include "engine/math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

// A saved position (metres) or Euler rotation (degrees): {"x", "y", "z"}.
class VectorSerializer {
public:
    VectorSerializer() = default;
    VectorSerializer(float X, float Y, float Z) : x(X), y(Y), z(Z) {}
    explicit VectorSerializer(const Engine::Vector3& vector) : x(vector.x), y(vector.y), z(vector.z) {}

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Engine::Vector3 Deserialize() const { return {x, y, z}; }

    nlohmann::json ToJson() const;
    // Fills the keys that are present as numbers; false when `value` is not an object.
    bool FromJson(const nlohmann::json& value);
};
