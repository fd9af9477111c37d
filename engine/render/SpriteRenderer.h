#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace Engine {

class Sprite;

// A 2D sprite with a tint at its object's place. The 3D pass does not draw it yet; its sprite
// and colour are kept for the code that animates them.
class SpriteRenderer : public Renderer {
    QV_COMPONENT(SpriteRenderer)
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other) = default;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // The sprite's rectangle in world units around the object (a point without a sprite).
    Bounds bounds() const override;
};

} // namespace Engine
