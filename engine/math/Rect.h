/*
 * Stores a rectangle as one corner plus a size, and computes the far edges and centre on each
 * call, so nothing goes stale when the public fields are written directly. The setters rewrite
 * corner and size, while the tests and coordinate conversions read the derived edges. A negative
 * width or height is kept as given and puts xMax() below xMin(); only Overlaps with allowInverse
 * reorders such edges, and it does so on copies.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

// Axis-aligned 2D rectangle from (x, y) with width and height; y grows upwards.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float inX, float inY, float inWidth, float inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight)
    {
    }
    constexpr Rect(const Vector2& inPosition, const Vector2& inSize)
        : x(inPosition.x), y(inPosition.y), width(inSize.x), height(inSize.y)
    {
    }

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax)
    {
        // Edges (1, 2) and (4, 6) give size (3, 4); edges passed in swapped order give a negative
        // size.
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    void Set(float newX, float newY, float newWidth, float newHeight)
    {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Moving one edge keeps the opposite edge where it is.
    void SetXMin(float value) { width += x - value; x = value; }
    // The height has to change first because it needs the old y: with y 2 and height 4, SetYMin(3)
    // leaves height 3 and yMax() still 6.
    void SetYMin(float value) { height += y - value; y = value; }
    void SetXMax(float value) { width = value - x; }
    void SetYMax(float value) { height = value - y; }
    void SetPosition(const Vector2& value) { x = value.x; y = value.y; }
    void SetSize(const Vector2& value) { width = value.x; height = value.y; }
    // Uses the current size, so call SetSize first when both change.
    void SetCenter(const Vector2& value) { x = value.x - width * 0.5f; y = value.y - height * 0.5f; }

    // Includes the min edges, excludes the max edges.
    bool Contains(const Vector2& point) const
    {
        // With a zero or negative size no point can pass both tests on that axis.
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // Touching edges do not overlap. With allowInverse, negative widths and heights are flipped first.
    bool Overlaps(const Rect& other) const
    {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    bool Overlaps(const Rect& other, bool allowInverse) const
    {
        if (!allowInverse) return Overlaps(other);
        return Flipped(*this).Overlaps(Flipped(other));
    }

    // Point at normalised coordinates, clamped to the rectangle.
    static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized)
    {
        return {Mathf::Lerp(rect.x, rect.xMax(), normalized.x), Mathf::Lerp(rect.y, rect.yMax(), normalized.y)};
    }
    // Normalised coordinates of a point, clamped to [0, 1].
    static Vector2 PointToNormalized(const Rect& rect, const Vector2& point)
    {
        return {Mathf::InverseLerp(rect.x, rect.xMax(), point.x), Mathf::InverseLerp(rect.y, rect.yMax(), point.y)};
    }

private:
    static Rect Flipped(Rect r)
    {
        // An x of 5 with width -3 becomes x 2 with width 3, covering the same span.
        if (r.width < 0.0f) { r.x += r.width; r.width = -r.width; }
        if (r.height < 0.0f) { r.y += r.height; r.height = -r.height; }
        return r;
    }
};

// Exact comparison, unlike the approximate one for Vector2.
inline bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

} // namespace Engine
