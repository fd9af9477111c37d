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
// The grass template.
void RegisterWorldContent();
// On map 0: the zombie, loot, animal and car points, a tree and a grass area with their main
// spawners, and the moving water of the pool.
void AddTestGroundWorld();

inline constexpr const char* GrassTemplatePath = "Vegetation/Grass";

} // namespace Content
