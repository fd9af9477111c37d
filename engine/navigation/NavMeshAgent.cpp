/*
 * Component side of crowd navigation: setters validate and store tuning values, while requests and
 * readings go to the Detour crowd of the surface the agent stands on. m_Surface and m_Index are
 * the link to that crowd; NavSystem sets them in Place and clears them in Unplace, so crowd access
 * here checks the link first. Values set while unplaced wait in the fields and reach the crowd
 * with the next placement.
 */
#include "engine/navigation/NavMeshAgent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavSystem.h"
#include "engine/physics/BulletConvert.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace Engine {

namespace {

// NaN, infinity and negative values are refused, and zero as well unless allowZero is set. Setters
// return on false, so a refused value leaves the old setting in force.
bool Settable(const NavMeshAgent* a, const char* what, float value, bool allowZero)
{
    if (std::isfinite(value) && (value > 0.0f || (allowZero && value == 0.0f))) return true;
    Log::Error(fmt::format("NavMeshAgent on '{}': {} {} refused", a->gameObject() ? a->gameObject()->name : "?", what,
                           value));
    return false;
}

} // namespace

// Copies settings only. The crowd slot, registration, destination and log flags start at their
// defaults, because two agents sharing one m_Index would steer and remove the same crowd entry.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other), updatePosition(other.updatePosition), updateRotation(other.updateRotation),
      m_Speed(other.m_Speed), m_AngularSpeed(other.m_AngularSpeed), m_Acceleration(other.m_Acceleration),
      m_StoppingDistance(other.m_StoppingDistance), m_Radius(other.m_Radius), m_Height(other.m_Height),
      m_IsStopped(other.m_IsStopped)
{
}

NavMeshAgent::~NavMeshAgent()
{
    // An agent that was never enabled, or was already disabled, is not listed and has nothing to
    // take back.
    if (m_Registered) detail::NavSystem::RemoveAgent(this);
}

void NavMeshAgent::OnEnable() { detail::NavSystem::AddAgent(this); }

void NavMeshAgent::OnDisable() { detail::NavSystem::RemoveAgent(this); }

void NavMeshAgent::PushParams()
{
    if (m_Index < 0) return;
    NavMeshSurface* s = m_Surface.Get();
    if (s == nullptr || s->Data() == nullptr) return;
    const dtCrowdAgent* ag = s->Data()->crowd->getAgent(m_Index);
    // Starts from the live parameters so that the fields not set below, such as updateFlags and
    // separationWeight, keep what ParamsOf gave them at placement.
    dtCrowdAgentParams p = ag->params;
    p.radius = m_Radius;
    p.height = m_Height;
    p.maxAcceleration = m_Acceleration;
    // Stopping is a speed limit of 0: the target and path stay in the crowd, so the agent carries
    // on once the flag is cleared.
    p.maxSpeed = m_IsStopped ? 0.0f : m_Speed;
    p.collisionQueryRange = m_Radius * 8.0f;
    p.pathOptimizationRange = m_Radius * 30.0f;
    s->Data()->crowd->updateAgentParameters(m_Index, &p);
}

void NavMeshAgent::SetSpeed(float value)
{
    if (!Settable(this, "speed", value, true)) return;
    m_Speed = value;
    PushParams();
}

void NavMeshAgent::SetAngularSpeed(float value)
{
    if (!Settable(this, "angular speed", value, true)) return;
    // Not pushed to the crowd: turning is done by NavSystem::PostUpdate, which reads this value at
    // each update.
    m_AngularSpeed = value;
}

void NavMeshAgent::SetAcceleration(float value)
{
    if (!Settable(this, "acceleration", value, true)) return;
    m_Acceleration = value;
    PushParams();
}

void NavMeshAgent::SetStoppingDistance(float value)
{
    if (!Settable(this, "stopping distance", value, true)) return;
    // Not a crowd parameter either; PostUpdate compares it with the remaining distance to decide
    // on arrival.
    m_StoppingDistance = value;
}

void NavMeshAgent::SetRadius(float value)
{
    if (!Settable(this, "radius", value, false)) return;
    m_Radius = value;
    PushParams();
}

void NavMeshAgent::SetHeight(float value)
{
    if (!Settable(this, "height", value, false)) return;
    m_Height = value;
    PushParams();
}

void NavMeshAgent::SetIsStopped(bool value)
{
    m_IsStopped = value;
    PushParams();
}

bool NavMeshAgent::SetDestination(const Vector3& target)
{
    if (!detail::IsFinite(target)) {
        Log::Error("NavMeshAgent on '" + gameObject()->name + "': SetDestination to a position that is not a number; ignored");
        return false;
    }
    if (m_Index < 0) {
        ++s_DestinationMisses;
        if (!m_OffMeshLogged) {
            m_OffMeshLogged = true;
            Log::Warning("NavMeshAgent on '" + gameObject()->name
                         + "': SetDestination needs an active agent placed on a navigation mesh");
        }
        return false;
    }
    detail::SurfaceData& d = *m_Surface->Data();
    // Wanderers pick points up to SnapReach off the mesh (over slopes, into walls); each miss is
    // counted, and only the first one of an agent logged, so crowds do not flood the log.
    const float reach = std::max(4.0f * m_Radius, SnapReach);
    // With the default radius 0.5, 4 * 0.5 = 2 is raised to SnapReach, 10; a radius of 3 would
    // reach 12.
    const float ext[3] = {reach, std::max(m_Height * 2.0f, SnapReach), reach};
    const float p[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(d.query->findNearestPoly(p, ext, &d.filter, &ref, nearest)) || ref == 0) {
        ++s_DestinationMisses;
        if (!m_MissLogged) {
            m_MissLogged = true;
            Log::Warning(fmt::format("NavMeshAgent on '{}': destination ({}, {}, {}) is not near the navigation mesh",
                                     gameObject()->name, target.x, target.y, target.z));
        }
        return false;
    }
    if (!d.crowd->requestMoveTarget(m_Index, ref, nearest)) return false;
    // Keeps the snapped point, so destination() can differ from the position that was asked for.
    m_Destination = Vector3(nearest[0], nearest[1], nearest[2]);
    m_Moving = true;
    return true;
}

void NavMeshAgent::ResetPath()
{
    if (m_Index >= 0 && m_Surface.Get() != nullptr) m_Surface->Data()->crowd->resetMoveTarget(m_Index);
    m_Moving = false;
    m_Remaining = 0.0f;
}

bool NavMeshAgent::Warp(const Vector3& position)
{
    if (!detail::IsFinite(position)) {
        Log::Error("NavMeshAgent on '" + gameObject()->name + "': Warp to a position that is not a number; ignored");
        return false;
    }
    if (!isActiveAndEnabled()) return false;
    m_Remaining = 0.0f;
    // Place writes the transform only while updatePosition is on, so it is forced on for the call
    // and then put back. Place also releases the old crowd slot first, which drops the path; if no
    // mesh is near, the agent ends up off the mesh.
    const bool keep = updatePosition;
    updatePosition = true;
    const bool placed = detail::NavSystem::Place(*this, position);
    updatePosition = keep;
    if (!placed) Log::Warning("NavMeshAgent on '" + gameObject()->name + "': Warp target is not near the navigation mesh");
    return placed;
}

bool NavMeshAgent::isOnNavMesh() const { return m_Index >= 0 && m_Surface.Get() != nullptr; }

// Covers the three target states between a request and a usable path. Once the path is found the
// state becomes valid and hasPath takes over.
bool NavMeshAgent::pathPending() const
{
    if (!m_Moving || !isOnNavMesh()) return false;
    const unsigned char s = m_Surface->Data()->crowd->getAgent(m_Index)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE
        || s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const
{
    if (!m_Moving || !isOnNavMesh()) return false;
    return m_Surface->Data()->crowd->getAgent(m_Index)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::remainingDistance() const
{
    if (pathPending()) return Mathf::Infinity;
    // After an arrival this is the distance that was left when PostUpdate dropped the target;
    // ResetPath, Warp and a failed path set it to 0.
    if (!hasPath()) return m_Remaining;
    const dtCrowdAgent* ag = m_Surface->Data()->crowd->getAgent(m_Index);
    Vector3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    // Sums the legs from the agent through the known corners. On a line, an agent at 0 with
    // corners at 3 and 7 and a destination at 12 gives 3 + 4, plus 5 for the straight rest.
    float sum = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        sum += Vector3::Distance(at, c);
        at = c;
    }
    // Beyond the corners the crowd keeps, the rest is counted straight.
    if (ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        sum += Vector3::Distance(at, m_Destination);
    }
    return sum;
}

Vector3 NavMeshAgent::velocity() const
{
    if (!isOnNavMesh()) return Vector3::zero();
    const float* v = m_Surface->Data()->crowd->getAgent(m_Index)->vel;
    return Vector3(v[0], v[1], v[2]);
}

Vector3 NavMeshAgent::desiredVelocity() const
{
    if (!isOnNavMesh()) return Vector3::zero();
    // dvel is the velocity the crowd wants before avoidance; vel, used by velocity(), is the one
    // it actually moved with.
    const float* v = m_Surface->Data()->crowd->getAgent(m_Index)->dvel;
    return Vector3(v[0], v[1], v[2]);
}

Vector3 NavMeshAgent::nextPosition() const
{
    // Off the mesh there is no simulated position, so the transform's own is returned.
    if (!isOnNavMesh()) return transform()->position();
    const float* p = m_Surface->Data()->crowd->getAgent(m_Index)->npos;
    return Vector3(p[0], p[1], p[2]);
}

} // namespace Engine
