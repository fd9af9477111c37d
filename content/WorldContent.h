#pragma once

#include <memory>

namespace Engine {
class GameObject;
class Material;
} // namespace Engine

namespace Content {

// The ground material every map shares, which the weather tints.
const std::shared_ptr<Engine::Material>& GroundMaterial();
// The game scene's clock on the sun, the weather, the ambience and the billboard manager.
void AddWorldServices(Engine::GameObject* sun);

} // namespace Content
