/*
 * Stores each node's pose relative to its parent and works out the world pose when it is asked
 * for. Setters for world values convert them to local ones through the parent, and a change ends
 * in MarkDirty, which flags the node and its whole subtree; localToWorldMatrix then rebuilds the
 * cached matrix and rotation on the next read, parents first. Parent and child hold raw pointers
 * to each other, so AttachChild and DetachFromParent must keep both sides in step. Children that
 * left from the front stay in the vector as dead slots until DropLeftFront removes them.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include "engine/core/ChangeStamps.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace Engine {

// The kept Euler angles are not copied, so the copy reports angles worked out from its rotation
// until some are set on it.
Transform::Transform(const Transform& other)
    : Component(other),
      m_LocalPosition(other.m_LocalPosition),
      m_LocalScale(other.m_LocalScale),
      m_LocalRotation(other.m_LocalRotation)
{
}

Transform::~Transform()
{
    // The runtime unlinks before freeing; this only guards against stale links.
    DetachFromParent();
    // The dead slots may point to children already freed, so they must go before the loop writes
    // through the pointers.
    DropLeftFront();
    for (Transform* child : m_Children) child->m_Parent = nullptr;
}

// The walk goes on even below a node that is already dirty, because hasChanged, the version and
// the stamp must record every move, not just the first since the last read. The flag is set before
// OnPoseChanged so an override that reads this pose gets the new one; the children are not marked
// yet at that point.
void Transform::MarkDirty()
{
    hasChanged = true;
    ++m_Version;
    ChangeStamps::BumpPose(StampSlot());
    m_Dirty = true;
    OnPoseChanged();
    for (std::size_t i = m_LeftFront; i < m_Children.size(); ++i) m_Children[i]->MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const
{
    if (m_Dirty) {
        const Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        if (m_Parent) {
            m_LocalToWorld = m_Parent->localToWorldMatrix() * local;
            // The rotation is built from quaternions rather than taken out of the matrix, so scale
            // in the hierarchy cannot distort it.
            m_WorldRotation = m_Parent->rotation() * m_LocalRotation;
        } else {
            m_LocalToWorld = local;
            m_WorldRotation = m_LocalRotation;
        }
        m_Dirty = false;
    }
    return m_LocalToWorld;
}

Vector3 Transform::position() const
{
    if (!m_Parent) return m_LocalPosition;
    return localToWorldMatrix().GetPosition();
}

void Transform::SetPosition(const Vector3& p)
{
    if (m_Parent) SetLocalPosition(m_Parent->InverseTransformPoint(p));
    else SetLocalPosition(p);
}

Quaternion Transform::rotation() const
{
    if (!m_Parent) return m_LocalRotation;
    // Called for its side effect: it brings m_WorldRotation up to date.
    localToWorldMatrix();
    return m_WorldRotation;
}

void Transform::SetRotation(const Quaternion& q)
{
    // Taking the parent's turn off the left leaves the local part: if the parent is turned 90
    // degrees about an axis and q is that same turn, the local rotation is identity.
    if (m_Parent) SetLocalRotation(Quaternion::Inverse(m_Parent->rotation()) * q);
    else SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    // One pass over the children for both: marking a deep hierarchy moved is the cost here.
    if (m_Parent) {
        m_LocalRotation = (Quaternion::Inverse(m_Parent->rotation()) * q).normalized();
        m_LocalPosition = m_Parent->InverseTransformPoint(p);
    } else {
        m_LocalRotation = q.normalized();
        m_LocalPosition = p;
    }
    MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p)
{
    m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    m_LocalRotation = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s)
{
    m_LocalScale = s;
    MarkDirty();
}

// Multiplies scales axis by axis and ignores rotation: a parent of (2, 2, 2) and a local (3, 1, 1)
// give (6, 2, 2). Under a turned parent with uneven scale this is an approximation.
Vector3 Transform::lossyScale() const
{
    if (!m_Parent) return m_LocalScale;
    const Vector3 p = m_Parent->lossyScale();
    return Vector3(p.x * m_LocalScale.x, p.y * m_LocalScale.y, p.z * m_LocalScale.z);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const
{
    // The inverse is worked out on each call; for many points, take worldToLocalMatrix once and
    // reuse it.
    return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const
{
    return localToWorldMatrix().inverse().MultiplyVector(v);
}

// Only links the two. The caller must have detached the child from its old parent and must mark it
// dirty afterwards. Dead slots are dropped first so that index counts live children; an index past
// the end appends.
void Transform::AttachChild(Transform* child, std::size_t index)
{
    DropLeftFront();
    child->m_Parent = this;
    index = std::min(index, m_Children.size());
    m_Children.insert(m_Children.begin() + static_cast<std::ptrdiff_t>(index), child);
}

void Transform::DetachFromParent()
{
    if (!m_Parent) return;
    std::vector<Transform*>& siblings = m_Parent->m_Children;
    std::size_t& front = m_Parent->m_LeftFront;
    // With A, B and C, A leaving moves front to 1 and B leaving moves it to 2, without shifting
    // the vector; when C leaves, front reaches 3 and the list is cleared. A child that leaves from
    // further back is erased at once.
    if (front < siblings.size() && siblings[front] == this) {
        if (++front == siblings.size()) {
            siblings.clear();
            front = 0;
        }
    } else {
        m_Parent->DropLeftFront();
        std::erase(siblings, this);
    }
    m_Parent = nullptr;
}

// Const so that readers can call it, yet it edits the vector, which invalidates iterators into it.
void Transform::DropLeftFront() const
{
    if (m_LeftFront == 0) return;
    m_Children.erase(m_Children.begin(), m_Children.begin() + static_cast<std::ptrdiff_t>(m_LeftFront));
    m_LeftFront = 0;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    SetParentInternal(newParent, worldPositionStays, true);
}

void Transform::SetParentInternal(Transform* newParent, bool worldPositionStays, bool notify)
{
    if (newParent == m_Parent) return;
    // A cycle would make root and MarkDirty run without end.
    if (newParent != nullptr && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("SetParent: cannot parent '" + (gameObject() ? gameObject()->name : std::string())
                   + "' under itself or its own child");
        return;
    }
    GameObject* go = gameObject();
    if (newParent && go && newParent->gameObject() && newParent->gameObject()->IsTemplate() != go->IsTemplate()) {
        Log::Error("SetParent: a template and a scene object cannot be joined ('" + go->name + "')");
        return;
    }
    // The world pose must be read before the links change, as it depends on the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    DetachFromParent();
    if (newParent) newParent->AttachChild(this, newParent->childCount());

    if (worldPositionStays) {
        m_Dirty = true;
        if (newParent) {
            m_LocalRotation = (Quaternion::Inverse(newParent->rotation()) * worldRot).normalized();
            m_LocalPosition = newParent->InverseTransformPoint(worldPos);
            const Vector3 ps = newParent->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives 3 locally. A parent scale of 0
            // has no inverse, so that axis becomes 0 instead of infinite.
            auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            m_LocalScale = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
        } else {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
    }
    m_Dirty = false;
    MarkDirty();

    // Runs only with a new parent, so an object moved to the top level stays in the scene it was
    // in.
    if (go && newParent && newParent->gameObject()) go->SetSceneRecursive(newParent->gameObject()->SceneHandle());
    if (go && notify) go->RefreshActiveState();
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return t;
}

Transform* Transform::GetChild(std::size_t index) const
{
    if (index >= childCount()) {
        Log::Error("Transform child out of bounds");
        return nullptr;
    }
    // Skips the dead slots: after two children left from the front, index 0 reads slot 2.
    return m_Children[m_LeftFront + index];
}

// Each step takes the first child with a matching name and does not go back to try a later
// namesake. "Arm/" finds the same child as "Arm", while an empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->Children()) {
            if (child->gameObject() && child->gameObject()->name == part) { next = child; break; }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// The walk starts at this node, so a transform counts as its own child here; SetParentInternal
// tests for that case separately.
bool Transform::IsChildOf(const Transform* other) const
{
    for (const Transform* t = this; t; t = t->m_Parent) {
        if (t == other) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const
{
    if (!m_Parent) return 0;
    const auto& siblings = m_Parent->Children();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!m_Parent) return;
    m_Parent->DropLeftFront();
    auto& siblings = m_Parent->m_Children;
    // Taken out before the index is applied, so the index is the final place: in A, B, C, moving A
    // to 1 gives B, A, C. Negative values mean first, too large ones last.
    std::erase(siblings, this);
    const std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling()
{
    // The count includes this node and so is one too high once it is taken out; the clamp brings
    // it to the end.
    if (m_Parent) SetSiblingIndex(static_cast<int>(m_Parent->childCount()));
}

void Transform::DetachChildren()
{
    // A copy, because SetParent removes each child from the real list during the loop.
    const auto children = Children();
    for (Transform* child : children) child->SetParent(nullptr, true);
}

void Transform::Translate(const Vector3& translation, Space relativeTo)
{
    if (relativeTo == Space::World) SetPosition(position() + translation);
    else SetPosition(position() + TransformDirection(translation));
}

void Transform::Translate(const Vector3& translation, const Transform* relativeTo)
{
    if (relativeTo) SetPosition(position() + relativeTo->TransformDirection(translation));
    else Translate(translation, Space::World);
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo)
{
    const Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(m_LocalRotation * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo)
{
    if (relativeTo == Space::Self) {
        SetRotation(rotation() * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle)
{
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the point, then turns the node by the same amount: around the origin,
    // 180 degrees about Y takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp)
{
    const Vector3 dir = worldPosition - position();
    // Closer than about 0.000001 units there is no usable direction, so the rotation stays as it
    // is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

} // namespace Engine

namespace {

// Compares values, so 0 equals -0, and a NaN matches nothing, which sends the caller to the
// computed angles.
bool SameBits(const Engine::Quaternion& a, const Engine::Quaternion& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

float Wrap360(float angle)
{
    float wrapped = angle - 360.0f * std::floor(angle / 360.0f);
    // -90 gives 270 and 725 gives 5, but a tiny negative such as -0.000001 rounds up to exactly
    // 360 and must become 0 to stay in range.
    if (wrapped >= 360.0f || wrapped < 0.0f) wrapped = 0.0f;
    return wrapped;
}

bool Finite(const Engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

namespace Engine {

Vector3 Transform::eulerAngles() const
{
    const Quaternion now = rotation();
    // Comparing rotations replaces explicit invalidation: a turn of this node or of a parent makes
    // the match fail without any setter clearing the flag.
    if (m_WorldEuler.valid && SameBits(now, m_WorldEuler.rotation)) return m_WorldEuler.angles;
    return now.eulerAngles();
}

void Transform::SetEulerAngles(const Vector3& e)
{
    SetRotation(Quaternion::Euler(e));
    m_WorldEuler.valid = Finite(e);
    m_WorldEuler.angles = {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
    // Read back after setting, since normalizing and the trip through the parent can leave it
    // slightly different from the quaternion made from e, and the later comparison is exact.
    m_WorldEuler.rotation = rotation();
}

Vector3 Transform::localEulerAngles() const
{
    if (m_LocalEuler.valid && SameBits(m_LocalRotation, m_LocalEuler.rotation)) return m_LocalEuler.angles;
    return m_LocalRotation.eulerAngles();
}

void Transform::SetLocalEulerAngles(const Vector3& e)
{
    SetLocalRotation(Quaternion::Euler(e));
    m_LocalEuler.valid = Finite(e);
    m_LocalEuler.angles = {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
    // Holds the normalized local value, so these angles remain in use when just a parent turns.
    m_LocalEuler.rotation = m_LocalRotation;
}

} // namespace Engine
