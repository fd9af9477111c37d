#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

enum class Space { World, Self };

class Transform : public Component {
    QV_COMPONENT(Transform)
public:
    Transform() = default;
    // A copy keeps the local pose only; Instantiate rebuilds the hierarchy.
    Transform(const Transform& other);
    ~Transform() override;

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // The angles last set, each brought into [0, 360), while the rotation is still the one they
    // gave; otherwise the angles of the rotation. So a pose read back from a file saves back to
    // the same numbers.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    const Vector3& localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);
    const Vector3& localScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right(), r)); }
    void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Transform* parent() const { return m_Parent; }
    // Keeps the world pose by default; false keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    std::size_t childCount() const { return m_Children.size() - m_LeftFront; }
    Transform* GetChild(std::size_t index) const;
    const std::vector<Transform*>& Children() const
    {
        DropLeftFront();
        return m_Children;
    }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, const Transform* relativeTo);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Set whenever the pose changes (here or above); the reader clears it.
    bool hasChanged = false;
    // Grows with every pose change; lets systems notice a move without polling the pose.
    std::uint64_t ChangeVersion() const { return m_Version; }

protected:
    virtual void OnPoseChanged() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend struct detail::Cloner;
    void MarkDirty();
    void AttachChild(Transform* child, std::size_t index);
    void DetachFromParent();
    void SetParentInternal(Transform* newParent, bool worldPositionStays, bool notify);
    void DropLeftFront() const;

    // What the per-frame passes read sits first: the version and place before the turn.
    mutable bool m_Dirty = true;
    std::uint64_t m_Version = 1;
    Transform* m_Parent = nullptr;
    Vector3 m_LocalPosition = Vector3::zero();
    Vector3 m_LocalScale = Vector3::one();
    Quaternion m_LocalRotation = Quaternion::identity();
    // Children that leave from the front are dropped lazily, so emptying a parent child by child
    // (destroying a holder of thousands of plants) is linear; every reader drops them first.
    mutable std::vector<Transform*> m_Children;
    mutable std::size_t m_LeftFront = 0;

    mutable Matrix4x4 m_LocalToWorld = Matrix4x4::identity();
    mutable Quaternion m_WorldRotation = Quaternion::identity();

    // Euler angles as set, with the rotation they produced.
    struct SetEuler {
        Vector3 angles;
        Quaternion rotation;
        bool valid = false;
    };
    SetEuler m_WorldEuler;
    SetEuler m_LocalEuler;
};

} // namespace Engine
