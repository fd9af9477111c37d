#pragma once

#include "content/world/MapFile.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
}

namespace Content::World {

// What the place builders share while a map is built: its ground and its checks.
class MapWorld {
public:
    MapWorld(const MapFileData& map, const std::vector<float>& heights, int resolution);

    // The ground's height as the terrain collider has it (bilinear between samples).
    float Ground(float x, float z) const;
    std::vector<TerrainShape> Lakes() const;
    // Whether a spawn can stand at the point: on the map, on dry land, and where the player's
    // spawn sees a position (x and z above 10, 50 m or more from the origin). Reported when not.
    bool CheckPoint(const MapPoint& p, const std::string& entry) const;
    // A building-part template ("Wall_Wood") in state Generated, or null (reported) when unknown.
    Engine::GameObject* Part(const std::string& name, const Engine::Vector3& position, float yaw, Engine::Transform* parent,
                             const std::string& entry) const;
    // A spawn point of the map's file or of a place; null (reported) when its set or point is refused.
    Engine::GameObject* Spawn(const MapSpawn& spawn) const;

    const MapFileData& map;
    Engine::Transform* placesRoot = nullptr;
    Engine::Transform* spawnRoot = nullptr;

private:
    // The point of a thing the map owns (its car, its animal), `lift` metres over the ground at
    // the spawn's place and turn; null (reported) when the point is refused.
    Engine::GameObject* OwnPoint(const MapSpawn& spawn, const std::string& name, float lift) const;

    const std::vector<float>& m_Heights;
    int m_Resolution;
    mutable int m_Points = 0;
};

// Builds one place of the map by its kind; an unknown kind is reported and skipped.
void BuildPlace(MapWorld& world, const MapPlace& place);

} // namespace Content::World
