/*
 * Checks box, plane, ray and rectangle geometry against results worked out by hand. Where many
 * inputs go through the same call, they sit in a table next to their expected values, and a loop
 * streams the row's name or point into the assertion so a failing row can be told apart. The box
 * tests share a fixture, and GoogleTest builds a new fixture object for each test, so one test can
 * grow the box without disturbing the others.
 */
#include "MathTestUtil.h"

#include <vector>

using namespace Engine;
using MathTest::Near;

namespace {

// Unit box centred at (0, 0, 5): spans x, y in [-1, 1] and z in [4, 6].
class BoundsTest : public testing::Test {
protected:
    // The second argument is the full size, not the half size: a size of 2 reaches 1 to either
    // side of the centre.
    Bounds box{{0, 0, 5}, {2, 2, 2}};
};

TEST_F(BoundsTest, IntersectRay_ReportsEntryDistance)
{
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    };
    // Distances are in world units along the normalised ray, so a direction of length 10 still
    // gives 4. The diagonal ray reaches x = -1 and z = 4 together after moving 2 on both axes,
    // hence 2 * sqrt(2). The corner miss is inside the x range for t = 2 to 4 but only reaches z =
    // 4 at t = 10, so the two intervals never meet.
    const std::vector<Case> cases = {
        {"straight ahead", Ray({0, 0, 0}, {0, 0, 1}), true, 4},
        {"unnormalised direction", Ray({0, 0, 0}, {0, 0, 10}), true, 4},
        {"diagonal", Ray({-3, 0, 2}, {1, 0, 1}), true, 2.8284271f},
        {"from inside", Ray({0, 0, 5}, {1, 0, 0}), true, 0},
        {"box behind", Ray({0, 0, 0}, {0, 0, -1}), false, 0},
        {"passes beside", Ray({2, 0, 0}, {0, 0, 1}), false, 0},
        {"parallel inside a slab", Ray({0.5f, 0.5f, -10}, {0, 0, 1}), true, 14},
        {"parallel outside a slab", Ray({0, 1.5f, -10}, {0, 0, 1}), false, 0},
        {"grazes an edge", Ray({1, 1, 0}, {0, 0, 1}), true, 4},
        {"misses a corner", Ray({-3, 0, 0}, {1, 0, 0.4f}), false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no row expects, so the row that begins inside the box passes only if
        // the call really writes 0. After a miss the distance is not checked.
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
        }
        // The overload without a distance has to agree with the one above on hits and misses
        // alike.
        EXPECT_EQ(box.IntersectRay(c.ray), c.hit) << c.name;
    }
}

TEST_F(BoundsTest, ContainsAndIntersects_IncludeFaces)
{
    EXPECT_TRUE(box.Contains({1, 1, 6}));
    EXPECT_FALSE(box.Contains({1.001f, 0, 5}));
    // The other box spans x from 1 to 3, so the two share only the plane x = 1. Moving its centre
    // to 2.01 opens a gap of 0.01.
    EXPECT_TRUE(box.Intersects(Bounds({2, 0, 5}, {2, 2, 2})));   // touching faces
    EXPECT_FALSE(box.Intersects(Bounds({2.01f, 0, 5}, {2, 2, 2})));
    EXPECT_TRUE(box.Intersects(Bounds({0, 0, 5}, {0.1f, 0.1f, 0.1f})));
}

TEST_F(BoundsTest, ClosestPointAndSqrDistance)
{
    EXPECT_EQ(box.ClosestPoint({0, 0, 5.5f}), Vector3(0, 0, 5.5f));
    // Each coordinate is clamped to the box on its own: 3 becomes 1, -4 becomes -1 and 0 becomes
    // 4. The offsets 2, -3 and -4 then give the squared distance 4 + 9 + 16 below. A point already
    // inside is its own closest point, at distance 0.
    EXPECT_EQ(box.ClosestPoint({3, -4, 0}), Vector3(1, -1, 4));
    EXPECT_NEAR(box.SqrDistance({3, -4, 0}), 4 + 9 + 16, 1e-4f);
    EXPECT_EQ(box.SqrDistance({0.5f, 0, 5}), 0.0f);
}

TEST_F(BoundsTest, EncapsulateAndExpand_GrowTheBox)
{
    // The steps build on each other, so their order matters: each expectation assumes the box left
    // by the calls before it.
    box.Encapsulate(Vector3(3, 0, 5));
    EXPECT_EQ(box.min(), Vector3(-1, -1, 4));
    EXPECT_EQ(box.max(), Vector3(3, 1, 6));
    // This box spans y from -10.5 to -9.5 and lies within the current box on x and z, so only the
    // lower y bound moves.
    box.Encapsulate(Bounds({0, -10, 5}, {1, 1, 1}));
    EXPECT_EQ(box.min(), Vector3(-1, -10.5f, 4));
    // The amount is added to the full size, 1 on each side here: (4, 11.5, 2) becomes (6, 13.5,
    // 4).
    box.Expand(2.0f);
    EXPECT_EQ(box.size(), Vector3(6, 13.5f, 4));
    Bounds b;
    b.SetMinMax({1, 2, 3}, {3, 6, 9});
    EXPECT_EQ(b.center, Vector3(2, 4, 6));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
}

TEST(Plane, Raycast_ReportsDistanceAndDirection)
{
    const Plane ground(Vector3::up(), Vector3(0, 1, 0)); // y = 1
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float enter;
    };
    // The slanted direction normalises to (0.6, -0.8, 0), so dropping 4 units takes 4 / 0.8 = 5. A
    // plane behind the origin is no hit but still reports its negative distance, and a parallel
    // ray reports 0.
    const std::vector<Case> cases = {
        {"straight down", Ray({0, 5, 0}, {0, -1, 0}), true, 4},
        {"slanted", Ray({0, 5, 0}, {3, -4, 0}), true, 5},
        {"from below upwards", Ray({0, -1, 0}, {0, 1, 0}), true, 2},
        {"pointing away", Ray({0, 5, 0}, {0, 1, 0}), false, -4},
        {"parallel", Ray({0, 5, 0}, {1, 0, 0}), false, 0},
    };
    for (const auto& c : cases) {
        // The distance is compared for misses too, so this start value shows that Raycast writes
        // its output whatever it returns.
        float enter = 99.0f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.name;
        EXPECT_NEAR(enter, c.enter, 1e-5f) << c.name;
        if (c.hit) {
            EXPECT_NEAR(ground.GetDistanceToPoint(c.ray.GetPoint(enter)), 0.0f, 1e-5f) << c.name;
        }
    }
}

TEST(Plane, Construction_SidesAndClosestPoint)
{
    // Clockwise seen from above gives an upward normal.
    const Plane fromPoints({0, 2, 0}, {0, 2, 1}, {1, 2, 0});
    EXPECT_EQ(fromPoints.normal, Vector3::up());
    // Points on the plane satisfy dot(normal, p) + distance = 0, so a plane at y = 2 facing up
    // stores -2.
    EXPECT_NEAR(fromPoints.distance, -2.0f, 1e-6f);
    EXPECT_TRUE(fromPoints.GetSide({5, 3, 5}));
    EXPECT_FALSE(fromPoints.GetSide({5, 1, 5}));
    // Both points lie below y = 2. Being on the same side does not require being on the positive
    // side.
    EXPECT_TRUE(fromPoints.SameSide({0, 0, 0}, {9, -9, 9}));
    EXPECT_EQ(fromPoints.ClosestPointOnPlane({4, 7, -1}), Vector3(4, 2, -1));

    Plane flipped = fromPoints;
    flipped.Flip();
    // Flipping must negate both the normal and the distance, so the plane stays in place and only
    // the sign of measured distances changes: 3 above becomes -3.
    EXPECT_NEAR(flipped.GetDistanceToPoint({0, 5, 0}), -3.0f, 1e-6f);
    EXPECT_EQ(Plane({0, 10, 0}, Vector3(0, 3, 0)).normal, Vector3::up()); // normal is normalised
}

TEST(Ray, Construction_NormalisesDirection)
{
    const Ray ray({1, 0, 0}, {0, 0, 5});
    EXPECT_EQ(ray.direction, Vector3::forward());
    // With a unit direction the parameter of GetPoint is a distance: 2 moves two units, not ten.
    EXPECT_EQ(ray.GetPoint(2), Vector3(1, 0, 2));
}

TEST(Rect, EdgesContainsAndOverlaps)
{
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);

    struct Case {
        Vector2 point;
        bool inside;
    };
    // The minimum edges belong to the rectangle and the maximum edges do not, so rectangles laid
    // side by side never both claim a point on their common edge.
    const std::vector<Case> points = {
        {{10, 20}, true}, {{39.99f, 59.99f}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.99f, 30}, false},
    };
    for (const auto& c : points) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;

    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5))); // touching edges only
    const Rect inverted(50, 70, -20, -20);       // spans (30..50, 50..70)
    // Negative sizes count as no overlap unless the second argument asks for them to be put in
    // order first. Ordered, this one shares x 30..40 and y 50..60 with r.
    EXPECT_FALSE(r.Overlaps(inverted));
    EXPECT_TRUE(r.Overlaps(inverted, true));
}

TEST(Rect, NormalizedCoordinates_ClampToRect)
{
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(Rect::NormalizedToPoint(r, {0.5f, 0.25f}), Vector2(25, 30));
    // Normalised input is clamped to [0, 1] before it is mapped, so (2, -1) acts as (1, 0) and
    // lands on a corner.
    EXPECT_EQ(Rect::NormalizedToPoint(r, {2, -1}), Vector2(40, 20));
    EXPECT_EQ(Rect::PointToNormalized(r, {25, 30}), Vector2(0.5f, 0.25f));
    EXPECT_EQ(Rect::PointToNormalized(r, {0, 100}), Vector2(0, 1));
    // An empty rectangle has no width or height to divide by, and the result is 0 rather than NaN.
    EXPECT_EQ(Rect::PointToNormalized(Rect(5, 5, 0, 0), {5, 5}), Vector2(0, 0));

    Rect moved = r;
    // Moving the left edge keeps the right edge at 40, so the width grows from 30 to 40.
    moved.SetXMin(0);
    EXPECT_EQ(moved.xMax(), 40.0f);
    EXPECT_EQ(moved.width, 40.0f);
}

} // namespace
