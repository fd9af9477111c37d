#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {
class Collider;
class GameObject;
class Rigidbody;
class WheelCollider;
}

namespace Engine::detail {

// What a btCollisionObject's user index says its user pointer is.
enum ObjectKind : int { QueryObject = 0, ColliderObject = 1, BodyObject = 2 };

// The one Bullet world. Colliders and bodies join it from OnEnable and leave it from OnDisable,
// so destroying every object leaves it empty.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    static PhysicsWorld* Existing();
    // Drops every registration without callbacks and restores the settings.
    static void Reset();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void RegisterCollider(Collider* c);
    // sendExits: tell the objects it touched that the contact ended.
    void UnregisterCollider(Collider* c, bool sendExits);
    // Its shape settings, trigger flag or placement changed.
    void RebuildCollider(Collider* c);
    void RegisterBody(Rigidbody* b);
    void UnregisterBody(Rigidbody* b);
    // Kinematic flag, mass, gravity or constraints changed.
    void RefreshBody(Rigidbody* b);
    void RefreshMass(Rigidbody* b);

    void Step(float dt);
    void SyncTransforms();

    // Settings.
    bool ShouldCollide(const Collider* a, const Collider* b) const;
    bool LayersCollide(int a, int b) const;
    void SetLayerCollision(int a, int b, bool collide);
    void SetIgnore(Collider* a, Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    // Whether c may meet any part of the body.
    bool MeetsAnyPart(const Collider* c, const Rigidbody* b) const;
    void SetPairFilter(PhysicsPairFilter filter);
    // Whether any layer pair or collider pair is kept apart.
    bool FiltersPairs() const { return !m_AllLayersCollide || !m_Ignored.empty() || m_PairFilter != nullptr; }
    void SetGravity(const Vector3& g);
    Vector3 gravity;
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;

    btDiscreteDynamicsWorld& dynamics() { return *m_World; }
    btBroadphaseInterface& Broadphase() { return *m_Broadphase; }
    // The collider a hit names: a standalone object's collider or a body's child.
    static Collider* Resolve(const btCollisionObject* object, int childIndex);
    static Collider* ResolveWrapper(const btCollisionObjectWrapper* wrapper);
    // The one collider an object stands for: a standalone collider, or the collider whose shape a
    // body uses directly; null for a body with a compound (its children are told apart per child).
    static Collider* DirectCollider(const btCollisionObject* object);
    // Useful reach for an infinite query from origin (0 when the world is empty).
    float Reach(const Vector3& origin) const;
    const std::vector<Collider*>& Colliders() const { return m_Colliders; }
    const std::vector<Rigidbody*>& Bodies() const { return m_Bodies; }

    // Wheels join their body's vehicle through these.
    void RegisterWheel(WheelCollider* w);
    void UnregisterWheel(WheelCollider* w);

private:
    struct PairState {
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        bool trigger = false;
        bool fresh = false;           // first seen this step
        std::uint64_t seenStep = 0;   // last step it touched
        int touch = -1;               // its entry in m_Touches for that step
    };
    struct PendingEvent;
    struct Touch;

    void Place(Collider* c);
    void Unplace(Collider* c);
    void BuildShape(Collider* c);
    void AddChild(Rigidbody* b, Collider* c);
    void RemoveChild(Rigidbody* b, Collider* c);
    void UpdateChildPose(Rigidbody* b, Collider* c);
    // repair: take the body out of the broadphase and back, so its pairs are chosen again.
    void UpdateBodyShape(Rigidbody* b, bool repair = false);
    // The empty shape, the one collider's own shape, or the compound.
    btCollisionShape* WantedShape(Rigidbody* b);
    static bool IsIdentity(const btTransform& t);
    void AddBodyToWorld(Rigidbody* b);
    void CleanPairs(btCollisionObject* object);
    void LinkPair(std::uint32_t a, std::uint32_t b);
    void UnlinkPair(std::uint32_t a, std::uint32_t b);
    void CleanAllPairs();
    void WakeBodiesNear(const btVector3& min, const btVector3& max);
    Rigidbody* FindBody(const Collider* c) const;
    void ReattachBelow(Rigidbody* b);
    // Sets the bounds of a static or kinematic object after this world moved it.
    void MoveBounds(btCollisionObject* o);
    void SyncStandalone(Collider* c);
    void SyncBody(Rigidbody* b);
    void ApplyPending(Rigidbody* b, float dt);
    void WriteBack(Rigidbody* b);
    void ProcessContacts();
    void RebalanceBroadphase();
    void RepairAll();
    void Deliver(std::vector<PendingEvent>& events);
    void RebuildVehicle(Rigidbody* b);
    void UpdateVehicle(Rigidbody* b, float dt);

    std::unique_ptr<btDefaultCollisionConfiguration> m_Config;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btOverlapFilterCallback> m_Filter;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;

    std::vector<Collider*> m_Slots{nullptr};  // by id; slot 0 is never used
    // By id, so a collider leaves in time independent of how many others there are: its place in
    // m_Colliders, the ids it has touching pairs with (keys of m_Pairs), how many ignored pairs name it.
    std::vector<std::uint32_t> m_ListAt{0};
    std::vector<std::vector<std::uint32_t>> m_Partners{{}};
    std::vector<std::uint32_t> m_IgnoreCount{0};
    std::vector<std::uint32_t> m_FreeIds;
    std::vector<Collider*> m_Colliders;
    // Parallel to m_Colliders: the collider's object and its transform version at the last sync.
    struct Watch {
        const GameObject* object;
        std::uint64_t seen;
    };
    std::vector<Watch> m_Watch;
    std::vector<Rigidbody*> m_Bodies;
    std::vector<WheelCollider*> m_LooseWheels;  // waiting for a body
    std::unordered_map<std::uint64_t, PairState> m_Pairs;
    std::unordered_set<std::uint64_t> m_Ignored;
    std::array<std::uint32_t, 32> m_LayerMatrix{};
    std::vector<Touch> m_Touches;        // this step's touching pairs (entries reused)
    std::vector<PendingEvent> m_Events;  // this step's contact events
    std::vector<Collider*> m_ChildScratch;
    std::uint64_t m_ContactStep = 0;
    PhysicsPairFilter m_PairFilter = nullptr;
    bool m_AllLayersCollide = true;
    bool m_RepairPending = false;  // settings changed: pairs refused before are offered again
    bool m_Stepping = false;
    int m_BalancedLeaves = 0;
};

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b)
{
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

} // namespace Engine::detail
