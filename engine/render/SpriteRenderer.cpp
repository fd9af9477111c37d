/*
 * Computes a sprite's world box from its pixel rectangle, its pixels per unit and the object's
 * scale.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"

namespace Engine {

Bounds SpriteRenderer::bounds() const
{
    const Vector3 centre = transform() ? transform()->position() : Vector3::zero();
    if (!sprite || sprite->pixelsPerUnit <= 0.0f) return Bounds(centre, Vector3::zero());
    const Vector3 scale = transform() ? transform()->lossyScale() : Vector3::one();
    // 200 pixels at 100 per unit and scale -1.5 give -3; the sign is dropped below.
    const float w = sprite->rect.width / sprite->pixelsPerUnit * scale.x;
    const float h = sprite->rect.height / sprite->pixelsPerUnit * scale.y;
    return Bounds(centre, Vector3(w < 0 ? -w : w, h < 0 ? -h : h, 0.0f));
}

} // namespace Engine
