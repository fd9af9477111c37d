#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace Engine {

class NavMeshSurface;
namespace detail {
class NavSystem;
}

// Walks over a NavMeshSurface's mesh with its crowd. The crowd moves every frame after Update
// (with the animators), then the agent writes its position and, if asked, turns its transform.
class NavMeshAgent : public Behaviour {
    QV_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    float speed() const { return m_Speed; }
    void SetSpeed(float value);
    // Degrees per second.
    float angularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float value);
    float acceleration() const { return m_Acceleration; }
    void SetAcceleration(float value);
    float stoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float value);
    float radius() const { return m_Radius; }
    void SetRadius(float value);
    float height() const { return m_Height; }
    void SetHeight(float value);
    bool updatePosition = true;
    bool updateRotation = true;

    bool isStopped() const { return m_IsStopped; }
    void SetIsStopped(bool value);

    // How far off the mesh a destination may lie, across and vertically.
    static constexpr float SnapReach = 10.0f;
    // Snaps target to the mesh and asks for a path; false when that is impossible (counted in
    // destinationMisses; an agent's first miss is logged).
    bool SetDestination(const Vector3& target);
    static std::uint64_t destinationMisses() { return s_DestinationMisses; }
    Vector3 destination() const { return m_Destination; }
    void ResetPath();
    // Moves the agent to the mesh point nearest position, dropping its path.
    bool Warp(const Vector3& position);

    bool isOnNavMesh() const;
    bool pathPending() const;
    bool hasPath() const;
    // Along the path to the destination; Infinity while the path is pending, 0 without one.
    float remainingDistance() const;
    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    // The simulated position (differs from the transform while updatePosition is off).
    Vector3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::NavSystem;
    void PushParams();

    float m_Speed = 3.5f;
    float m_AngularSpeed = 120.0f;
    float m_Acceleration = 8.0f;
    float m_StoppingDistance = 0.0f;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    bool m_IsStopped = false;
    Vector3 m_Destination;

    // Crowd state while placed.
    Ref<NavMeshSurface> m_Surface;
    int m_Index = -1;
    bool m_Registered = false;
    bool m_Moving = false;          // a move request is live
    float m_Remaining = 0.0f;
    Vector3 m_Written;              // last position written to the transform
    std::uint64_t m_SyncedVersion = 0;
    Vector3 m_Before;               // the crowd's position before its last update
    bool m_StillLastUpdate = false; // that update left it where it was, standing
    bool m_MissLogged = false;
    bool m_OffMeshLogged = false;
    static inline std::uint64_t s_DestinationMisses = 0;
};

} // namespace Engine
