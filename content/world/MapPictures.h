#pragma once

#include <filesystem>
#include <memory>

namespace Engine {
class Sprite;
}

namespace Content::World {

// The map's picture for the world screens, drawn from its heightmap and layout: water, beach,
// grass to rock by height, roads and places. Null when the map or its heightmap cannot be read.
std::shared_ptr<Engine::Sprite> MapPicture(const std::filesystem::path& mapFile, int pixels = 128);

} // namespace Content::World
