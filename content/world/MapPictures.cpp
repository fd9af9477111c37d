/*
 * Paints a small top-down picture of a map in layers. It loads the map file and its heightmap,
 * colours each pixel by the ground height MapWorld gives there, then draws roads and finally
 * places on top. Later layers overwrite earlier ones, so the order decides what stays visible.
 */
#include "content/world/MapPictures.h"

#include "content/world/MapFile.h"
#include "content/world/MapPlaces.h"
#include "content/world/MapTerrain.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace Content::World {

std::shared_ptr<Engine::Sprite> MapPicture(const std::filesystem::path& mapFile, int pixels)
{
    std::string why;
    const auto map = ReadMapFile(mapFile, why);
    // The reason in why is dropped, so a caller learns only that there is no picture.
    if (!map || pixels < 2) return nullptr;
    int resolution = 0;
    const auto heights = ReadHeightmap(map->HeightmapPath(), resolution, why);
    if (!heights) return nullptr;
    const MapWorld world(*map, *heights, resolution);
    const float size = map->terrain.size;
    // Metres covered by one pixel: a 1024 m map at 128 pixels gives 8.
    const float cell = size / static_cast<float>(pixels);
    auto texture = std::make_shared<Engine::Texture2D>(pixels, pixels);
    const Engine::Color water{0.15f, 0.35f, 0.6f, 1.0f}, sand{0.76f, 0.69f, 0.5f, 1.0f}, grass{0.33f, 0.49f, 0.27f, 1.0f},
        rock{0.5f, 0.47f, 0.44f, 1.0f};
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            // Samples the middle of the pixel, so at 8 m per pixel the first one reads the ground
            // at 4 m.
            const float wx = (static_cast<float>(x) + 0.5f) * cell, wz = (static_cast<float>(y) + 0.5f) * cell;
            const float h = world.Ground(wx, wz);
            Engine::Color c;
            // The tests run from low to high, so each sees only what the one before let through.
            // Grass turns to rock between 20 and 40 m, with an even mix at 30.
            if (h < LakeSurface) c = water;
            else if (h < LowestDryGround + 0.6f) c = sand;
            else c = Engine::Color::Lerp(grass, rock, std::clamp((h - 20.0f) / 20.0f, 0.0f, 1.0f));
            // Light from the north-west shows the hills.
            const float slope = world.Ground(wx - cell, wz + cell) - h;
            const float shade = std::clamp(1.0f + slope * 0.08f, 0.75f, 1.2f);
            texture->SetPixel(x, y, {std::min(c.r * shade, 1.0f), std::min(c.g * shade, 1.0f), std::min(c.b * shade, 1.0f), 1.0f});
        }
    const Engine::Color road{0.2f, 0.2f, 0.22f, 1.0f}, building{0.55f, 0.35f, 0.2f, 1.0f};
    // Fills a square around a point given in metres: radius 0 is one pixel, radius 1 is 3 by 3.
    auto dot = [&](float wx, float wz, int radius, const Engine::Color& c) {
        const int px = static_cast<int>(wx / cell), py = static_cast<int>(wz / cell);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) texture->SetPixel(px + dx, py + dy, c);
    };
    for (const MapRoad& r : map->roads)
        for (std::size_t i = 1; i < r.points.size(); ++i) {
            const MapPoint a = r.points[i - 1], b = r.points[i];
            const float length = std::hypot(b.x - a.x, b.z - a.z);
            // Steps of about half a pixel leave no gaps: 100 m at 8 m per pixel takes 25. The
            // minimum of 1 prevents a division by zero when two points coincide.
            const int steps = std::max(1, static_cast<int>(length / (cell * 0.5f)));
            for (int s = 0; s <= steps; ++s) {
                const float t = static_cast<float>(s) / static_cast<float>(steps);
                dot(a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, 0, road);
            }
        }
    for (const MapPlace& p : map->places) dot(p.at.x, p.at.z, 1, building);
    texture->Apply();
    return Engine::Sprite::Create(texture, Engine::Rect(0.0f, 0.0f, static_cast<float>(pixels), static_cast<float>(pixels)));
}

} // namespace Content::World
