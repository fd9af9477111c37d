/*
 * Carries vectors, quaternions and poses between the engine's math types and Bullet's, and tests
 * scalars, vectors, quaternions and transforms for NaN or infinity.
 */
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace Engine::detail {

// Bullet's algebra is coordinate-wise the engine's, so values copy across unchanged.
inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
// Normalizing here, unlike in the plain quaternion overload, keeps a rotation that has drifted off
// unit length from reaching the transform as it is.
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q.normalized()), ToBt(p)); }

inline bool IsFinite(float f) { return std::isfinite(f); }
inline bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quaternion& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool IsFinite(const btTransform& t)
{
    const btVector3& o = t.getOrigin();
    // btTransform keeps its rotation as a 3x3 basis, so it is tested through the quaternion
    // derived from it.
    const btQuaternion r = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(r.x())
        && std::isfinite(r.y()) && std::isfinite(r.z()) && std::isfinite(r.w());
}

} // namespace Engine::detail
