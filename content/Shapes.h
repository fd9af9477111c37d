#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Primitives.h"

#include <string>

namespace Engine {
class GameObject;
}

namespace Content {

// Gives an object a visible stand-in body: a shared primitive mesh in one flat colour, as a
// child so the object's own scale and pose stay free for the game.
Engine::GameObject* AddShape(Engine::GameObject* owner, Engine::PrimitiveType type, const Engine::Vector3& size,
                             const Engine::Color& color, const Engine::Vector3& localPosition = {});

} // namespace Content
