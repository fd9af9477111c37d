#pragma once

#include "core/items/BuildingItem.h"
#include "world/building/BuildingDescription.h"

#include <string>

namespace Engine {
class GameObject;
}

class PlayerSetup;

namespace Content {

// Size of one building grid cell: floors and roofs are this far apart.
inline constexpr float BuildingGrid = 4.0f;

// A building part's template (or its preview's): the pieces that carry colliders are named with
// the part prefixes the duplicate test reads, doors and windows sit as the root's first children
// so each openable gets its own saved state back, and everything is on the buildable layer.
Engine::GameObject* BuildBuildingPart(const std::string& name, std::string tag, BuildingItem::BuildingType type,
                                      BuildingDescription::BuildingState state, int maxHealth);
// The player's building and placing components with their tints and build sound, wired into the hub.
void AddPlayerBuildingParts(Engine::GameObject* root, PlayerSetup* setup);
// The map's navigation surface over ground and built parts, unless the map has one.
void AddBuildingNavigation();

} // namespace Content
