/*
 * Gives the math tests readable failure output and tolerant comparisons. The printers let
 * GoogleTest show vectors, quaternions and colours by component, while the comparison helpers
 * return an assertion result that carries both values, for use inside EXPECT_TRUE.
 */
#pragma once

#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Engine {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of the types they print.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vector4& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os)
{
    *os << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os)
{
    *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

} // namespace Engine

namespace MathTest {

inline testing::AssertionResult Near(const Engine::Vector3& actual, const Engine::Vector3& expected, float tolerance)
{
    // The tolerance limits the length of the difference, not each component. A NaN length compares
    // false and so ends up as a failure.
    if ((actual - expected).magnitude() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ")";
}

// Same rotation, whatever the sign of the quaternion.
inline testing::AssertionResult SameRotation(const Engine::Quaternion& actual, const Engine::Quaternion& expected,
                                             float toleranceDegrees = 1e-3f)
{
    // The angle is in degrees and treats q and -q as equal, which a comparison by component would
    // not.
    const float angle = Engine::Quaternion::Angle(actual, expected);
    if (angle <= toleranceDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ by " << angle << " degrees: got (" << actual.x << ", "
                                       << actual.y << ", " << actual.z << ", " << actual.w << ") expected ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ", "
                                       << expected.w << ")";
}

} // namespace MathTest
