#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

class GameObject;
struct UiDrawList;

// Clips the drawing and the hit tests of everything under its rectangle to that rectangle.
class RectMask2D : public Behaviour {
    QV_COMPONENT(RectMask2D)
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& other) = default;

    // The screen rectangle that clips `go` (every enabled mask on it and above it intersected);
    // false when nothing clips it.
    static bool ClipRectFor(const GameObject* go, Rect& clip);
    // False when a mask above `go` leaves the point outside.
    static bool Passes(const GameObject* go, const Vector2& screenPoint);
    // Clips the vertices added from `firstVertex` on (axis-aligned quads keep their texture
    // mapping; anything fully outside collapses to nothing).
    static void Clip(UiDrawList& list, std::size_t firstVertex, const Rect& clip);
};

} // namespace Engine
