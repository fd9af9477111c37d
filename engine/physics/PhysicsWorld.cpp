#include "engine/physics/PhysicsWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Vehicle.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Log.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

namespace Engine::detail {

namespace {

std::unique_ptr<PhysicsWorld> g_World;
bool g_HookInstalled = false;

// Touching for callbacks: collisions within a small contact offset, triggers only when overlapping.
constexpr float kCollisionTouch = 0.01f;
constexpr float kTriggerTouch = 0.0f;
// Bullet multiplies the two frictions; this gives the usual 0.6 for two default surfaces.
constexpr float kFriction = 0.7745967f;
constexpr float kMovingBoundsSlack = 1.0f;
// Parts this world moves itself (standalone colliders, kinematic bodies) keep more slack, a
// metre and a tenth of their half size on top of the above, as the pairs of those parts are
// chosen again each time they leave their bounds (see MoveBounds).
constexpr float kOwnMovesSlack = 1.0f;
constexpr float kOwnMovesSlackShare = 0.1f;

Rigidbody* BodyOf(const btCollisionObject* o)
{
    return o->getUserIndex() == BodyObject ? static_cast<Rigidbody*>(o->getUserPointer()) : nullptr;
}

Collider* SingleOf(const btCollisionObject* o)
{
    return o->getUserIndex() == ColliderObject ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

class OverlapFilter final : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const PhysicsWorld& world) : m_World(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (o0->getUserIndex() == QueryObject || o1->getUserIndex() == QueryObject) return false;
        Collider* s0 = SingleOf(o0);
        Collider* s1 = SingleOf(o1);
        Rigidbody* b0 = s0 ? s0->attachedRigidbody() : BodyOf(o0);
        Rigidbody* b1 = s1 ? s1->attachedRigidbody() : BodyOf(o1);
        if (b0 == nullptr && b1 == nullptr) return false;
        if (b0 == b1) return false;
        const bool trigger0 = s0 && s0->isTrigger();
        const bool trigger1 = s1 && s1->isTrigger();
        if (!trigger0 && !trigger1) {
            // Only a dynamic body gets pushed; kinematic and static parts pass through each other.
            const bool dyn0 = s0 == nullptr && !b0->isKinematic();
            const bool dyn1 = s1 == nullptr && !b1->isKinematic();
            if (!dyn0 && !dyn1) return false;
        }
        if (s0 && s1) return m_World.ShouldCollide(s0, s1);
        // A standalone part against a body: only when it may meet one of the body's parts, so a
        // sight volume on its own layer is never paired with the crowd of bodies it spans.
        if (s0 && b1) return m_World.MeetsAnyPart(s0, b1);
        if (s1 && b0) return m_World.MeetsAnyPart(s1, b0);
        return true;
    }

private:
    const PhysicsWorld& m_World;
};

// Bullet works out the bounds of every awake object again at each step. Static and kinematic
// objects (standalone colliders, triggers following a walker, kinematic bodies) move only when
// this world moves them, and it sets their bounds right then; here they only keep their place
// among the moving objects, so one that rests for a step is not moved to the tree of resting
// ones and searched for pairs again when it next moves.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override
    {
        auto* broadphase = static_cast<btDbvtBroadphase*>(getBroadphase());
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
            auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
            if (proxy == nullptr) continue;
            if (!o->isStaticOrKinematicObject()) {
                updateSingleAabb(o);
                continue;
            }
            // The same bounds again: no new pairs are looked for, the proxy stays among the
            // moving ones. One already touched this step is left alone.
            if (proxy->stage != broadphase->m_stageCurrent)
                broadphase->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, m_dispatcher1);
        }
    }
};

// Layers and ignored pairs for bodies that use their one collider's shape directly, checked at
// every step as compound children are, so a change applies to pairs that already exist.
void FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    // A trigger pair's points are found afresh at every step: kept points of a pair whose bounds
    // still overlap would hold an overlap that has ended.
    if (pair.m_algorithm != nullptr) {
        const auto* t0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* t1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!t0->hasContactResponse() || !t1->hasContactResponse()) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
    }
    if (g_World == nullptr || !g_World->FiltersPairs()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const Collider* c0 = PhysicsWorld::DirectCollider(o0);
    const Collider* c1 = PhysicsWorld::DirectCollider(o1);
    if (c0 != nullptr && c1 != nullptr && !g_World->ShouldCollide(c0, c1)) {
        // Drop what the pair found before, or its old contacts would still push.
        if (pair.m_algorithm != nullptr) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Per-child filtering inside bodies' compound shapes (layers and ignored pairs).
bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b)
{
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (ca == nullptr || cb == nullptr || g_World == nullptr) return true;
    return g_World->ShouldCollide(ca, cb);
}

bool Overlaps(const btVector3& amin, const btVector3& amax, const btVector3& bmin, const btVector3& bmax)
{
    return amin.x() <= bmax.x() && amax.x() >= bmin.x() && amin.y() <= bmax.y() && amax.y() >= bmin.y()
        && amin.z() <= bmax.z() && amax.z() >= bmin.z();
}

btTransform BodyPoseFromTransform(const Rigidbody* b)
{
    const Transform* t = b->transform();
    return btTransform(ToBt(t->rotation().normalized()), ToBt(t->TransformPoint(b->centerOfMass())));
}

void SendToObject(GameObject* go, int kind, Collider* other, const Collision* collision)
{
    if (go == nullptr || go->IsMarkedForDestroy() || !go->activeInHierarchy()) return;
    // Index loop: a callback may add components.
    for (std::size_t i = 0; i < go->Components().size(); ++i) {
        Component* c = go->Components()[i].get();
        switch (kind) {
        case 0: Runtime::Invoke(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); }); break;
        case 1: Runtime::Invoke(c, "OnTriggerStay", [&] { c->OnTriggerStay(other); }); break;
        case 2: Runtime::Invoke(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); }); break;
        case 3: Runtime::Invoke(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(*collision); }); break;
        case 4: Runtime::Invoke(c, "OnCollisionStay", [&] { c->OnCollisionStay(*collision); }); break;
        default: Runtime::Invoke(c, "OnCollisionExit", [&] { c->OnCollisionExit(*collision); }); break;
        }
    }
}

// Fills c in place, so its contact list keeps its capacity from event to event.
void DescribeOther(Collision& c, Collider* other, const Vector3& relativeVelocity)
{
    c.collider = other;
    Rigidbody* rb = other->attachedRigidbody();
    c.rigidbody = rb;
    GameObject* go = rb ? rb->gameObject() : other->gameObject();
    c.gameObject = go;
    c.transform = go ? go->transform() : nullptr;
    c.relativeVelocity = relativeVelocity;
    c.contacts.clear();
    c.impulse = Vector3::zero();
}

} // namespace

struct PhysicsWorld::PendingEvent {
    int kind = 0;  // 0..2 trigger enter/stay/exit, 3..5 collision enter/stay/exit
    Ref<Collider> a;
    Ref<Collider> b;
    Vector3 relativeVelocity;  // of b relative to a
    int touch = -1;            // the step's touch holding the contacts, if any
};

struct PhysicsWorld::Touch {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    PairState* state = nullptr;
    std::vector<ContactPoint> contacts;  // normals towards a
    Vector3 impulse;                     // on a
};

PhysicsWorld& PhysicsWorld::Get()
{
    if (!g_World) {
        g_World = std::make_unique<PhysicsWorld>();
        if (!g_HookInstalled) {
            g_HookInstalled = true;
            Runtime::onPhysicsSimulate.AddListener([](float dt) {
                if (g_World) g_World->Step(dt);
            });
        }
    }
    return *g_World;
}

PhysicsWorld* PhysicsWorld::Existing() { return g_World.get(); }

PhysicsWorld::PhysicsWorld()
{
    m_Config = std::make_unique<btDefaultCollisionConfiguration>();
    m_Dispatcher = std::make_unique<btCollisionDispatcher>(m_Config.get());
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_World = std::make_unique<DynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(), m_Config.get());
    // Static parts get their bounds refreshed when they move; no need to redo them every step.
    m_World->setForceUpdateAllAabbs(false);
    // Moving bounds are stretched ahead by an eighth of their size, and every moving bound keeps a
    // metre of slack round it: a walker's parts (a sight volume tens of metres across, a marker, a
    // capsule) are then sorted into the tree again every few dozen steps rather than at every step.
    // Each re-sort looks for new pairs among everything the bound covers, for a crowd hundreds of
    // sight volumes and markers. Looser bounds only decide which pairs are looked at closely;
    // contacts and trigger overlaps are still found exactly.
    m_Broadphase->m_prediction = 0.25f;
    gDbvtMargin = kMovingBoundsSlack;
    m_Filter = std::make_unique<OverlapFilter>(*this);
    m_World->getPairCache()->setOverlapFilterCallback(m_Filter.get());
    gCompoundChildShapePairCallback = &ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
    m_Dispatcher->setNearCallback(&FilteredNearCallback);
    m_LayerMatrix.fill(~0u);
    SetGravity(Vector3(0.0f, -9.81f, 0.0f));
}

PhysicsWorld::~PhysicsWorld()
{
    // Registered parts give their Bullet objects back before the world goes.
    auto bodies = m_Bodies;
    for (Rigidbody* b : bodies) UnregisterBody(b);
    auto colliders = m_Colliders;
    for (Collider* c : colliders) UnregisterCollider(c, false);
    for (WheelCollider* w : m_LooseWheels) w->m_Car = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}

void PhysicsWorld::Reset()
{
    if (!g_World) return;
    // Live parts move into a fresh world with default settings.
    std::vector<Ref<Rigidbody>> bodies(g_World->m_Bodies.begin(), g_World->m_Bodies.end());
    std::vector<Ref<Collider>> colliders(g_World->m_Colliders.begin(), g_World->m_Colliders.end());
    g_World.reset();
    if (bodies.empty() && colliders.empty()) return;
    PhysicsWorld& fresh = Get();
    for (auto& c : colliders) {
        if (Collider* p = c.Get()) {
            fresh.RegisterCollider(p);
            if (auto* w = dynamic_cast<WheelCollider*>(p)) fresh.RegisterWheel(w);
        }
    }
    for (auto& b : bodies) {
        if (Rigidbody* p = b.Get()) fresh.RegisterBody(p);
    }
}

// ---- settings ----

bool PhysicsWorld::LayersCollide(int a, int b) const
{
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (m_LayerMatrix[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide)
{
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error(fmt::format("Physics.IgnoreLayerCollision: layers must be 0 to 31 (got {} and {})", a, b));
        return;
    }
    auto set = [&](int x, int y) {
        auto& row = m_LayerMatrix[static_cast<std::size_t>(x)];
        row = collide ? (row | (1u << y)) : (row & ~(1u << y));
    };
    set(a, b);
    set(b, a);
    m_AllLayersCollide = std::all_of(m_LayerMatrix.begin(), m_LayerMatrix.end(), [](std::uint32_t row) { return row == ~0u; });
    CleanAllPairs();
    m_RepairPending = true;
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const
{
    if (m_Ignored.empty() || a->m_Id == 0 || b->m_Id == 0) return false;
    return m_Ignored.count(PairKey(a->m_Id, b->m_Id)) != 0;
}

bool PhysicsWorld::ShouldCollide(const Collider* a, const Collider* b) const
{
    if (a == b) return false;
    if (a->m_Body != nullptr && a->m_Body == b->m_Body) return false;
    const GameObject* ga = a->gameObject();
    const GameObject* gb = b->gameObject();
    if (ga && gb && !LayersCollide(ga->layer, gb->layer)) return false;
    if (IsIgnored(a, b)) return false;
    return m_PairFilter == nullptr || m_PairFilter(*a, *b);
}

bool PhysicsWorld::MeetsAnyPart(const Collider* c, const Rigidbody* b) const
{
    for (const Collider* part : b->m_Children) {
        if (ShouldCollide(c, part)) return true;
    }
    return false;
}

void PhysicsWorld::SetPairFilter(PhysicsPairFilter filter)
{
    if (filter == m_PairFilter) return;
    m_PairFilter = filter;
    CleanAllPairs();
    m_RepairPending = true;
}

void PhysicsWorld::RepairAll()
{
    // Pairs the broadphase refused under the old settings are never offered again while their
    // bounds stay put: offer every overlap once more (both trees, each against itself and the other).
    m_RepairPending = false;
    struct Offer final : btDbvt::ICollide {
        btOverlappingPairCache* cache = nullptr;
        void Process(const btDbvtNode* a, const btDbvtNode* b) override
        {
            auto* pa = static_cast<btDbvtProxy*>(a->data);
            auto* pb = static_cast<btDbvtProxy*>(b->data);
            if (pa == pb) return;
            if (pa > pb) std::swap(pa, pb);
            cache->addOverlappingPair(pa, pb);
        }
    } offer;
    offer.cache = m_Broadphase->getOverlappingPairCache();
    btDbvt* sets = m_Broadphase->m_sets;
    sets[0].collideTTpersistentStack(sets[0].m_root, sets[0].m_root, offer);
    sets[0].collideTTpersistentStack(sets[0].m_root, sets[1].m_root, offer);
    sets[1].collideTTpersistentStack(sets[1].m_root, sets[1].m_root, offer);
}

void PhysicsWorld::SetIgnore(Collider* a, Collider* b, bool ignore)
{
    if (a->m_Id == 0 || b->m_Id == 0) {
        Log::Warning("Physics.IgnoreCollision: both colliders must be enabled and active");
        return;
    }
    const auto key = PairKey(a->m_Id, b->m_Id);
    if (ignore) {
        if (m_Ignored.insert(key).second) {
            ++m_IgnoreCount[a->m_Id];
            if (b->m_Id != a->m_Id) ++m_IgnoreCount[b->m_Id];
        }
    } else if (m_Ignored.erase(key) != 0) {
        --m_IgnoreCount[a->m_Id];
        if (b->m_Id != a->m_Id) --m_IgnoreCount[b->m_Id];
        m_RepairPending = true;
    }
    for (Collider* c : {a, b}) {
        if (c->m_Object) CleanPairs(c->m_Object.get());
        else if (c->m_Body && c->m_Body->m_Body) CleanPairs(c->m_Body->m_Body.get());
    }
}

void PhysicsWorld::SetGravity(const Vector3& g)
{
    gravity = g;
    m_World->setGravity(ToBt(g));
    for (Rigidbody* b : m_Bodies) b->m_Body->activate(true);
}

// ---- pairs and waking ----

void PhysicsWorld::CleanPairs(btCollisionObject* object)
{
    if (object->getBroadphaseHandle() == nullptr) return;
    m_World->getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), m_Dispatcher.get());
}

void PhysicsWorld::CleanAllPairs()
{
    auto& objects = m_World->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) CleanPairs(objects[i]);
    for (Rigidbody* b : m_Bodies) b->m_Body->activate(true);
}

void PhysicsWorld::WakeBodiesNear(const btVector3& min, const btVector3& max)
{
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    for (Rigidbody* b : m_Bodies) {
        btRigidBody* rb = b->m_Body.get();
        if (rb->isActive() || b->m_IsKinematic) continue;
        btVector3 bmin, bmax;
        rb->getCollisionShape()->getAabb(rb->getWorldTransform(), bmin, bmax);
        if (Overlaps(min - pad, max + pad, bmin, bmax)) rb->activate(true);
    }
}

// ---- colliders ----

Rigidbody* PhysicsWorld::FindBody(const Collider* c) const
{
    for (const GameObject* go = c->gameObject(); go != nullptr; go = go->Parent()) {
        if (Rigidbody* rb = go->GetComponent<Rigidbody>(); rb && rb->m_Registered) return rb;
    }
    return nullptr;
}

void PhysicsWorld::BuildShape(Collider* c)
{
    c->m_Shape.reset();
    const Vector3 scale = c->transform()->lossyScale();
    c->m_BuiltScale = scale;
    c->m_BuiltRevision = c->m_ShapeRevision;
    if (!IsFinite(scale)) {
        c->ReportDegenerate("its object's scale is not finite");
        return;
    }
    c->m_Shape = c->CreateShape(scale);
    if (c->m_Shape) {
        c->m_Shape->setUserPointer(c);
        c->m_Shape->setUserIndex(static_cast<int>(c->m_Id));
        c->m_DegenerateReported = false;
    }
}

void PhysicsWorld::Place(Collider* c)
{
    c->m_Body = FindBody(c);
    c->m_SyncedVersion = c->transform()->ChangeVersion();
    if (auto* wheel = dynamic_cast<WheelCollider*>(c)) {
        (void)wheel;
        return;  // wheels are rays of their body's vehicle, not shapes
    }
    BuildShape(c);
    if (!c->m_Shape) return;
    Rigidbody* body = c->m_Body;
    if (body != nullptr && !c->m_IsTrigger && !c->IsConcave()) {
        AddChild(body, c);
        return;
    }
    if (body != nullptr && c->IsConcave() && !c->m_IsTrigger) {
        Log::Warning("Collider on '" + c->gameObject()->name
                     + "': a concave shape cannot be part of a Rigidbody; it follows the body without mass");
    }
    Vector3 p;
    Quaternion q;
    c->ShapePose(p, q);
    if (!IsFinite(p) || !IsFinite(q)) {
        c->ReportDegenerate("its position or rotation is not finite");
        c->m_Shape.reset();
        return;
    }
    c->m_Object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c->m_Object.get();
    o->setCollisionShape(c->m_Shape.get());
    o->setWorldTransform(ToBt(p, q));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    o->setUserIndex(ColliderObject);
    o->setUserPointer(c);
    o->setFriction(kFriction);
    o->setRestitution(0.0f);
    int flags = body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->m_IsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    if (body != nullptr || c->m_IsTrigger) o->setActivationState(DISABLE_DEACTIVATION);
    else o->setActivationState(ISLAND_SLEEPING);
    m_World->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    btVector3 min, max;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), min, max);
    WakeBodiesNear(min, max);
}

void PhysicsWorld::Unplace(Collider* c)
{
    if (c->m_Object) {
        btCollisionObject* o = c->m_Object.get();
        btVector3 min, max;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), min, max);
        m_World->removeCollisionObject(o);
        c->m_Object.reset();
        WakeBodiesNear(min, max);
    }
    if (c->m_Body != nullptr && c->m_ChildIndex >= 0) RemoveChild(c->m_Body, c);
    c->m_Body = nullptr;
}

void PhysicsWorld::RegisterCollider(Collider* c)
{
    if (c->m_Id != 0) return;
    std::uint32_t id;
    if (!m_FreeIds.empty()) {
        id = m_FreeIds.back();
        m_FreeIds.pop_back();
    } else {
        id = static_cast<std::uint32_t>(m_Slots.size());
        m_Slots.push_back(nullptr);
        m_ListAt.push_back(0);
        m_Partners.emplace_back();
        m_IgnoreCount.push_back(0);
    }
    m_Slots[id] = c;
    c->m_Id = id;
    m_ListAt[id] = static_cast<std::uint32_t>(m_Colliders.size());
    m_Colliders.push_back(c);
    m_Watch.push_back({c->gameObject(), 0});
    Place(c);
}

void PhysicsWorld::LinkPair(std::uint32_t a, std::uint32_t b)
{
    m_Partners[a].push_back(b);
    m_Partners[b].push_back(a);
}

void PhysicsWorld::UnlinkPair(std::uint32_t a, std::uint32_t b)
{
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        auto& list = m_Partners[from];
        if (auto it = std::find(list.begin(), list.end(), to); it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
}

void PhysicsWorld::UnregisterCollider(Collider* c, bool sendExits)
{
    if (c->m_Id == 0) return;
    Unplace(c);
    c->m_Shape.reset();
    const std::uint32_t id = c->m_Id;
    std::vector<PendingEvent> exits;
    // Only the pairs it is in, whatever the size of the world.
    std::vector<std::uint32_t> partners = std::move(m_Partners[id]);
    m_Partners[id].clear();
    for (const std::uint32_t otherId : partners) {
        auto it = m_Pairs.find(PairKey(id, otherId));
        if (it == m_Pairs.end()) continue;
        UnlinkPair(id, otherId);
        Collider* other = m_Slots[otherId];
        if (sendExits && other != nullptr) {
            PendingEvent e;
            e.kind = it->second.trigger ? 2 : 5;
            e.a = c;
            e.b = other;
            exits.push_back(std::move(e));
        }
        m_Pairs.erase(it);
    }
    if (m_IgnoreCount[id] != 0) {
        std::erase_if(m_Ignored, [this, id](std::uint64_t key) {
            const auto a = static_cast<std::uint32_t>(key >> 32), b = static_cast<std::uint32_t>(key);
            if (a != id && b != id) return false;
            --m_IgnoreCount[a == id ? b : a];
            return true;
        });
        m_IgnoreCount[id] = 0;
    }
    m_Slots[id] = nullptr;
    m_FreeIds.push_back(id);
    c->m_Id = 0;
    const std::uint32_t at = m_ListAt[id];
    if (at < m_Colliders.size() && m_Colliders[at] == c) {
        m_Colliders[at] = m_Colliders.back();
        m_Watch[at] = m_Watch.back();
        m_ListAt[m_Colliders[at]->m_Id] = at;
        m_Colliders.pop_back();
        m_Watch.pop_back();
    }
    if (!exits.empty()) Deliver(exits);
}

void PhysicsWorld::RebuildCollider(Collider* c)
{
    if (c->m_Id == 0) return;
    Unplace(c);
    c->m_Shape.reset();
    Place(c);
}

// ---- bodies ----

void PhysicsWorld::AddChild(Rigidbody* b, Collider* c)
{
    Vector3 p;
    Quaternion q;
    c->ShapePose(p, q);
    const btTransform local = BodyPoseFromTransform(b).inverse() * ToBt(p, q);
    b->m_Compound->addChildShape(local, c->m_Shape.get());
    c->m_ChildIndex = static_cast<int>(b->m_Children.size());
    b->m_Children.push_back(c);
    // Pairs are chosen by the body's parts (MeetsAnyPart): a new part may meet what the others
    // could not, so the body's pairs are found again.
    UpdateBodyShape(b, true);
}

void PhysicsWorld::RemoveChild(Rigidbody* b, Collider* c)
{
    const int i = c->m_ChildIndex;
    const int last = static_cast<int>(b->m_Children.size()) - 1;
    if (i < 0 || i > last || b->m_Children[static_cast<std::size_t>(i)] != c) return;
    // Bullet moves the last child into the freed index; mirror it.
    b->m_Compound->removeChildShapeByIndex(i);
    if (i != last) {
        b->m_Children[static_cast<std::size_t>(i)] = b->m_Children.back();
        b->m_Children[static_cast<std::size_t>(i)]->m_ChildIndex = i;
    }
    b->m_Children.pop_back();
    c->m_ChildIndex = -1;
    b->m_Compound->recalculateLocalAabb();
    if (b->m_Registered) UpdateBodyShape(b);
}

void PhysicsWorld::UpdateChildPose(Rigidbody* b, Collider* c)
{
    Vector3 p;
    Quaternion q;
    c->ShapePose(p, q);
    if (!IsFinite(p) || !IsFinite(q)) return;
    const btTransform local = BodyPoseFromTransform(b).inverse() * ToBt(p, q);
    const btTransform& old = b->m_Compound->getChildTransform(c->m_ChildIndex);
    if ((old.getOrigin() - local.getOrigin()).length2() < 1e-10f
        && std::abs(old.getRotation().dot(local.getRotation())) > 1.0f - 1e-7f) {
        return;
    }
    b->m_Compound->updateChildTransform(c->m_ChildIndex, local, true);
    if (b->m_Body->getCollisionShape() != WantedShape(b)) UpdateBodyShape(b);
    else if (b->m_IsKinematic) MoveBounds(b->m_Body.get());
    else m_World->updateSingleAabb(b->m_Body.get());
}

bool PhysicsWorld::IsIdentity(const btTransform& t)
{
    // About 1e-5 m and 1e-5 rad: float noise of composing two equal poses, not a placement.
    constexpr float kTolerance = 1e-10f;
    if (t.getOrigin().length2() > kTolerance) return false;
    const btMatrix3x3& m = t.getBasis();
    for (int i = 0; i < 3; ++i) {
        btVector3 axis(0.0f, 0.0f, 0.0f);
        axis[i] = 1.0f;
        if ((m.getRow(i) - axis).length2() > kTolerance) return false;
    }
    return true;
}

btCollisionShape* PhysicsWorld::WantedShape(Rigidbody* b)
{
    if (b->m_Children.empty()) return b->m_Empty.get();
    // One collider at the body's centre of mass, unrotated: its shape is the body's shape. The
    // compound still holds it, for the inertia and for switching back when it moves off.
    if (b->m_Children.size() == 1 && IsIdentity(b->m_Compound->getChildTransform(0))) {
        return b->m_Children[0]->m_Shape.get();
    }
    return b->m_Compound.get();
}

Collider* PhysicsWorld::DirectCollider(const btCollisionObject* o)
{
    if (Collider* single = SingleOf(o)) return single;
    const Rigidbody* b = BodyOf(o);
    if (b == nullptr || b->m_Children.size() != 1) return nullptr;
    Collider* c = b->m_Children[0];
    return o->getCollisionShape() == c->m_Shape.get() ? c : nullptr;
}

void PhysicsWorld::UpdateBodyShape(Rigidbody* b, bool repair)
{
    btRigidBody* rb = b->m_Body.get();
    btCollisionShape* want = WantedShape(b);
    if (rb->getCollisionShape() != want || (repair && b->m_Registered)) {
        m_World->removeRigidBody(rb);
        rb->setCollisionShape(want);
        RefreshMass(b);
        AddBodyToWorld(b);
    } else {
        RefreshMass(b);
        CleanPairs(rb);
        m_World->updateSingleAabb(rb);
    }
    rb->activate(true);
}

void PhysicsWorld::RefreshMass(Rigidbody* b)
{
    btRigidBody* rb = b->m_Body.get();
    if (b->m_IsKinematic) {
        rb->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    } else {
        btVector3 inertia(1.0f, 1.0f, 1.0f);
        if (!b->m_Children.empty()) b->m_Compound->calculateLocalInertia(b->m_Mass, inertia);
        else inertia *= b->m_Mass / 6.0f;
        // Flat shapes give a zero axis, which would let the body spin freely.
        const float floor = b->m_Mass * 1e-4f;
        inertia.setMax(btVector3(floor, floor, floor));
        rb->setMassProps(b->m_Mass, inertia);
    }
    rb->updateInertiaTensor();
}

void PhysicsWorld::AddBodyToWorld(Rigidbody* b)
{
    btRigidBody* rb = b->m_Body.get();
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b->m_IsKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    if (b->m_IsKinematic) rb->forceActivationState(DISABLE_DEACTIVATION);
    else rb->forceActivationState(ACTIVE_TAG);
    if (b->m_UseGravity) rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(b->m_UseGravity ? ToBt(gravity) : btVector3(0.0f, 0.0f, 0.0f));
    const auto c = b->m_Constraints;
    using RC = RigidbodyConstraints;
    rb->setLinearFactor(btVector3(HasConstraint(c, RC::FreezePositionX) ? 0.0f : 1.0f,
                                  HasConstraint(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                                  HasConstraint(c, RC::FreezePositionZ) ? 0.0f : 1.0f));
    rb->setAngularFactor(btVector3(HasConstraint(c, RC::FreezeRotationX) ? 0.0f : 1.0f,
                                   HasConstraint(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                                   HasConstraint(c, RC::FreezeRotationZ) ? 0.0f : 1.0f));
    RefreshMass(b);
    m_World->addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RegisterBody(Rigidbody* b)
{
    if (b->m_Registered) return;
    b->m_Compound = std::make_unique<btCompoundShape>(true, 0);
    b->m_Empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b->m_Mass, nullptr, b->m_Empty.get(), btVector3(1.0f, 1.0f, 1.0f));
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    b->m_Body = std::make_unique<btRigidBody>(info);
    btRigidBody* rb = b->m_Body.get();
    rb->setUserIndex(BodyObject);
    rb->setUserPointer(b);
    rb->setSleepingThresholds(0.05f, 0.05f);
    btTransform pose = BodyPoseFromTransform(b);
    if (!IsFinite(pose)) {
        Log::Error("Rigidbody on '" + b->gameObject()->name + "': the position is not finite; placed at the origin");
        pose.setIdentity();
    }
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    b->m_Registered = true;
    m_Bodies.push_back(b);
    AddBodyToWorld(b);
    if (!b->m_IsKinematic) {
        rb->setLinearVelocity(ToBt(b->m_Velocity));
        rb->setAngularVelocity(ToBt(b->m_AngularVelocity));
    }
    b->m_SyncedVersion = b->transform()->ChangeVersion();
    ReattachBelow(b);
}

void PhysicsWorld::ReattachBelow(Rigidbody* b)
{
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(true)) {
        if (c->m_Id == 0) continue;
        if (dynamic_cast<WheelCollider*>(c) != nullptr) continue;
        if (FindBody(c) == c->m_Body) continue;
        Unplace(c);
        Place(c);
    }
    RebuildVehicle(b);
}

void PhysicsWorld::UnregisterBody(Rigidbody* b)
{
    if (!b->m_Registered) return;
    btRigidBody* rb = b->m_Body.get();
    if (!b->m_IsKinematic) {
        b->m_Velocity = FromBt(rb->getLinearVelocity());
        b->m_AngularVelocity = FromBt(rb->getAngularVelocity());
    }
    b->m_Registered = false;
    b->m_Vehicle.reset();
    for (WheelCollider* w : b->gameObject()->GetComponentsInChildren<WheelCollider>(true)) {
        if (w->m_Car == b) {
            w->m_Car = nullptr;
            w->m_WheelIndex = -1;
            if (w->IsRegistered()) m_LooseWheels.push_back(w);
        }
    }
    m_World->removeRigidBody(rb);
    auto children = std::move(b->m_Children);
    b->m_Children.clear();
    for (Collider* c : children) {
        c->m_ChildIndex = -1;
        c->m_Body = nullptr;
    }
    // Standalone parts (triggers, concave shapes) that followed the body.
    std::vector<Collider*> followers;
    for (Collider* c : m_Colliders) {
        if (c->m_Body == b) followers.push_back(c);
    }
    for (Collider* c : followers) Unplace(c);
    std::erase(m_Bodies, b);
    b->m_Body.reset();
    b->m_Compound.reset();
    b->m_Empty.reset();
    for (Collider* c : children) {
        c->m_Shape.reset();
        Place(c);
    }
    for (Collider* c : followers) {
        c->m_Shape.reset();
        Place(c);
    }
}

void PhysicsWorld::RefreshBody(Rigidbody* b)
{
    if (!b->m_Registered) return;
    btRigidBody* rb = b->m_Body.get();
    m_World->removeRigidBody(rb);
    if (b->m_IsKinematic) {
        rb->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rb->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    AddBodyToWorld(b);
    rb->activate(true);
}

// ---- stepping ----

void PhysicsWorld::MoveBounds(btCollisionObject* o)
{
    // Bullet's own bounds update re-sorts a part whenever it leaves its slack, and each re-sort
    // looks for new pairs among everything the bounds cover: for a walker's sight volume in a
    // crowd, hundreds of volumes, markers and bodies. Handed wider bounds, the part is re-sorted
    // less often; the pairs it gets are still tested exactly at every step.
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    if (proxy == nullptr) return;
    btVector3 min, max;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), min, max);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
    if (!IsFinite(FromBt(min)) || !IsFinite(FromBt(max))) {
        m_World->updateSingleAabb(o);
        return;
    }
    if (proxy->stage != btDbvtBroadphase::STAGECOUNT && proxy->leaf->volume.Contain(btDbvtVolume::FromMM(min, max))) {
        // Still inside: the proxy keeps the bounds it was sorted with and stays among the moving ones.
        if (proxy->stage != m_Broadphase->m_stageCurrent)
            m_Broadphase->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, m_Dispatcher.get());
        return;
    }
    const btVector3 half = (max - min) * 0.5f;
    const float slack = kOwnMovesSlack + kOwnMovesSlackShare * std::max({half.x(), half.y(), half.z()});
    const btVector3 pad(slack, slack, slack);
    m_Broadphase->setAabb(proxy, min - pad, max + pad, m_Dispatcher.get());
}

void PhysicsWorld::SyncStandalone(Collider* c)
{
    // A layer change needs nothing here: the near-phase filter reads the layers at every step.
    btCollisionObject* o = c->m_Object.get();
    const Transform* t = c->transform();
    if (t->ChangeVersion() == c->m_SyncedVersion) return;
    c->m_SyncedVersion = t->ChangeVersion();
    // Moved under (or out from under) a body by reparenting. A part on its body's object or right
    // below it (a walker's sight volumes) cannot have changed body without being placed again.
    const bool underItsBody = c->m_Body != nullptr
        && (c->gameObject() == c->m_Body->gameObject() || t->parent() == c->m_Body->transform());
    if (t->lossyScale() != c->m_BuiltScale || (!underItsBody && FindBody(c) != c->m_Body)) {
        RebuildCollider(c);
        return;
    }
    Vector3 p;
    Quaternion q;
    c->ShapePose(p, q);
    if (!IsFinite(p) || !IsFinite(q)) {
        c->ReportDegenerate("its position or rotation is not finite; it stays where it was");
        return;
    }
    o->setWorldTransform(ToBt(p, q));
    MoveBounds(o);
    if (c->m_Body == nullptr) {
        btVector3 min, max;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), min, max);
        WakeBodiesNear(min, max);
    }
}

void PhysicsWorld::SyncBody(Rigidbody* b)
{
    Transform* t = b->transform();
    btRigidBody* rb = b->m_Body.get();
    const bool moved = t->ChangeVersion() != b->m_SyncedVersion;
    if (moved) {
        b->m_SyncedVersion = t->ChangeVersion();
        const btTransform pose = BodyPoseFromTransform(b);
        if (!IsFinite(pose)) {
            Log::Error("Rigidbody on '" + b->gameObject()->name + "': the position is not finite; ignored");
        } else {
            // A transform change is a teleport, never a sweep.
            rb->setCenterOfMassTransform(pose);
            rb->setInterpolationWorldTransform(pose);
            if (b->m_IsKinematic) MoveBounds(rb);
            else m_World->updateSingleAabb(rb);
            rb->activate(true);
        }
    }
    if (!moved) {
        // Usual case: nothing moved inside the body either, so there is nothing to copy or redo.
        bool any = false;
        for (const Collider* c : b->m_Children) {
            if (c->gameObject() != b->gameObject() && c->transform()->ChangeVersion() != c->m_SyncedVersion) {
                any = true;
                break;
            }
        }
        if (!any) return;
    }
    // A rebuild below changes the body's list: walk a copy, kept from body to body.
    std::vector<Collider*>& children = m_ChildScratch;
    children.assign(b->m_Children.begin(), b->m_Children.end());
    for (Collider* c : children) {
        const Transform* ct = c->transform();
        const bool own = c->gameObject() == b->gameObject();
        if (own && !moved) continue;
        if (!own && ct->ChangeVersion() == c->m_SyncedVersion && !moved) continue;
        c->m_SyncedVersion = ct->ChangeVersion();
        if (ct->lossyScale() != c->m_BuiltScale || (!own && FindBody(c) != b)) {
            RebuildCollider(c);
            continue;
        }
        // A part on the body's own object keeps its place in the body as the body moves: only its
        // shape settings and the centre of mass place it, and a change of either places it anew.
        if (own) continue;
        UpdateChildPose(b, c);
    }
}

void PhysicsWorld::SyncTransforms()
{
    // Most of a level is static parts that never move, scattered in memory. Their transforms'
    // versions are read in batches straight from the objects (the loads overlap), and a collider
    // itself is only looked at when its transform changed since the last pass.
    constexpr std::size_t kBatch = 32;
    std::array<const Transform*, kBatch> transforms{};
    for (std::size_t start = 0; start < m_Colliders.size(); start += kBatch) {
        const std::size_t count = std::min(kBatch, m_Colliders.size() - start);
        for (std::size_t k = 0; k < count; ++k) transforms[k] = m_Watch[start + k].object->transform();
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint64_t version = transforms[k]->ChangeVersion();
            Watch& watch = m_Watch[start + k];
            if (version == watch.seen) continue;
            watch.seen = version;
            Collider* c = m_Colliders[start + k];
            if (c->m_Object) {
                if (version != c->m_SyncedVersion) SyncStandalone(c);
            } else if (c->m_BuiltRevision != c->m_ShapeRevision) {
                RebuildCollider(c);
            } else if (!c->m_Shape && version != c->m_SyncedVersion && dynamic_cast<WheelCollider*>(c) == nullptr) {
                // Left out for a bad scale or pose: try again once the transform changes.
                RebuildCollider(c);
            }
        }
    }
    for (std::size_t i = 0; i < m_Bodies.size(); ++i) SyncBody(m_Bodies[i]);
}

void PhysicsWorld::ApplyPending(Rigidbody* b, float dt)
{
    btRigidBody* rb = b->m_Body.get();
    const btTransform current = rb->getWorldTransform();
    if (b->m_MovePosition || b->m_MoveRotation) {
        const Transform* t = b->transform();
        const Vector3 scaledCom = Vector3::Scale(b->m_CenterOfMass, t->lossyScale());
        const Quaternion rot = b->m_MoveRotation ? b->m_MoveRotation->normalized() : FromBt(current.getRotation());
        const Vector3 pos = b->m_MovePosition ? *b->m_MovePosition
                                              : FromBt(current.getOrigin()) - FromBt(current.getRotation()) * scaledCom;
        const btTransform target(ToBt(rot), ToBt(pos + rot * scaledCom));
        if (b->m_IsKinematic) {
            // Only the world pose: Bullet derives the sweep velocity from the previous one.
            rb->setWorldTransform(target);
            b->m_MovedKinematic = true;
        } else {
            rb->setCenterOfMassTransform(target);
            rb->setInterpolationWorldTransform(target);
        }
        if (b->m_IsKinematic) MoveBounds(rb);
        else m_World->updateSingleAabb(rb);
        b->m_MovePosition.reset();
        b->m_MoveRotation.reset();
    }
    if (b->m_IsKinematic) {
        b->m_PreStepVelocity = FromBt((rb->getWorldTransform().getOrigin() - rb->getInterpolationWorldTransform().getOrigin()) / dt);
        b->m_PendingLinear = b->m_PendingLinearRate = b->m_PendingAngular = Vector3::zero();
        b->m_PendingAngularRate = b->m_PendingTorqueImpulse = b->m_PendingTorque = Vector3::zero();
        return;
    }
    const btVector3 lf = rb->getLinearFactor();
    const btVector3 af = rb->getAngularFactor();
    const btMatrix3x3& invI = rb->getInvInertiaTensorWorld();
    btVector3 v = rb->getLinearVelocity() + ToBt(b->m_PendingLinear + b->m_PendingLinearRate * dt) * lf;
    btVector3 w = rb->getAngularVelocity()
        + (invI * ToBt(b->m_PendingTorqueImpulse + b->m_PendingTorque * dt)
           + ToBt(b->m_PendingAngular + b->m_PendingAngularRate * dt)) * af;
    const bool pushed = b->m_PendingLinear.sqrMagnitude() > 0.0f || b->m_PendingLinearRate.sqrMagnitude() > 0.0f
        || b->m_PendingAngular.sqrMagnitude() > 0.0f || b->m_PendingAngularRate.sqrMagnitude() > 0.0f
        || b->m_PendingTorqueImpulse.sqrMagnitude() > 0.0f || b->m_PendingTorque.sqrMagnitude() > 0.0f;
    b->m_PendingLinear = b->m_PendingLinearRate = b->m_PendingAngular = Vector3::zero();
    b->m_PendingAngularRate = b->m_PendingTorqueImpulse = b->m_PendingTorque = Vector3::zero();
    v *= std::max(0.0f, 1.0f - b->m_Drag * dt);
    w *= std::max(0.0f, 1.0f - b->m_AngularDrag * dt);
    rb->setLinearVelocity(v);
    rb->setAngularVelocity(w);
    if (pushed) rb->activate(true);
    b->m_PreStepVelocity = FromBt(v);
}

void PhysicsWorld::WriteBack(Rigidbody* b)
{
    btRigidBody* rb = b->m_Body.get();
    Transform* t = b->transform();
    if (b->m_IsKinematic && !b->m_MovedKinematic) return;
    b->m_MovedKinematic = false;
    if (!b->m_IsKinematic && !rb->isActive()) return;
    const btTransform& w = rb->getWorldTransform();
    if (!IsFinite(w) || !IsFinite(FromBt(rb->getLinearVelocity()))) {
        Log::Error("Rigidbody on '" + b->gameObject()->name + "': the simulation diverged; the body is put back and stopped");
        const btTransform pose = BodyPoseFromTransform(b);
        rb->setCenterOfMassTransform(pose);
        rb->setInterpolationWorldTransform(pose);
        rb->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rb->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        m_World->updateSingleAabb(rb);
        return;
    }
    const Quaternion rot = FromBt(w.getRotation()).normalized();
    Vector3 pos = FromBt(w.getOrigin());
    const Vector3& com = b->m_CenterOfMass;
    if (com.x != 0.0f || com.y != 0.0f || com.z != 0.0f) pos -= rot * Vector3::Scale(b->m_CenterOfMass, t->lossyScale());
    t->SetPositionAndRotation(pos, rot);
    b->m_SyncedVersion = t->ChangeVersion();
}

void PhysicsWorld::Step(float dt)
{
    if (!(dt > 0.0f) || !std::isfinite(dt) || m_Stepping) return;
    m_Stepping = true;
    SyncTransforms();
    if (m_RepairPending) RepairAll();
    for (std::size_t i = 0; i < m_Bodies.size(); ++i) {
        ApplyPending(m_Bodies[i], dt);
        if (m_Bodies[i]->m_Vehicle) UpdateVehicle(m_Bodies[i], dt);
    }
    m_World->stepSimulation(dt, 0);
    RebalanceBroadphase();
    for (std::size_t i = 0; i < m_Bodies.size(); ++i) WriteBack(m_Bodies[i]);
    // Still stepping while callbacks run: a callback cannot start another step.
    ProcessContacts();
    m_Stepping = false;
}

void PhysicsWorld::RebalanceBroadphase()
{
    // Bullet grows its trees one insertion at a time and only tidies a little per step, so a
    // scene loaded at once leaves a lopsided tree that slows every query: rebuild after big changes.
    // Only the tree of resting parts: the moving one is rebuilt by Bullet as things move.
    btDbvt& tree = m_Broadphase->m_sets[1];
    const int leaves = tree.m_leaves;
    if (std::abs(leaves - m_BalancedLeaves) > std::max(32, m_BalancedLeaves / 10)) {
        tree.optimizeTopDown();
        m_BalancedLeaves = leaves;
    }
}

// ---- contacts ----

Collider* PhysicsWorld::Resolve(const btCollisionObject* object, int childIndex)
{
    if (Collider* single = SingleOf(object)) return single;
    if (Rigidbody* b = BodyOf(object)) {
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->m_Children.size()) {
            return b->m_Children[static_cast<std::size_t>(childIndex)];
        }
        if (b->m_Children.size() == 1) return b->m_Children[0];
    }
    return nullptr;
}

Collider* PhysicsWorld::ResolveWrapper(const btCollisionObjectWrapper* wrapper)
{
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent) {
        if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    }
    return Resolve(wrapper->getCollisionObject(), -1);
}

void PhysicsWorld::ProcessContacts()
{
    // Scratch kept from step to step: most pairs touch for many steps, so nothing is allocated
    // once a scene has settled.
    ++m_ContactStep;
    std::size_t touchCount = 0;
    std::uint64_t lastKey = 0;
    Touch* last = nullptr;
    const int manifolds = m_Dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            Collider* c0 = Resolve(o0, pt.m_index0);
            Collider* c1 = Resolve(o1, pt.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            const bool trigger = c0->m_IsTrigger || c1->m_IsTrigger;
            if (pt.getDistance() > (trigger ? kTriggerTouch : kCollisionTouch)) continue;
            const auto key = PairKey(c0->m_Id, c1->m_Id);
            if (last == nullptr || key != lastKey) {
                auto [it, fresh] = m_Pairs.try_emplace(key);
                PairState& state = it->second;
                if (fresh) {
                    state.a = std::min(c0->m_Id, c1->m_Id);
                    state.b = std::max(c0->m_Id, c1->m_Id);
                    state.trigger = trigger;
                    state.fresh = true;
                    LinkPair(state.a, state.b);
                }
                if (state.seenStep != m_ContactStep) {
                    state.seenStep = m_ContactStep;
                    if (touchCount == m_Touches.size()) m_Touches.emplace_back();
                    Touch& t = m_Touches[touchCount];
                    state.touch = static_cast<int>(touchCount++);
                    // A body's side comes first, whichever way round the library keeps the pair.
                    const bool bodyFirst = BodyOf(o1) != nullptr && BodyOf(o0) == nullptr;
                    t.a = bodyFirst ? c1 : c0;
                    t.b = bodyFirst ? c0 : c1;
                    t.trigger = trigger;
                    t.state = &state;
                    t.contacts.clear();
                    t.impulse = Vector3::zero();
                }
                last = &m_Touches[static_cast<std::size_t>(state.touch)];
                lastKey = key;
            }
            Touch& t = *last;
            if (trigger) continue;
            const bool flipped = t.a != c0;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = FromBt(pt.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
            cp.separation = pt.getDistance();
            cp.thisCollider = t.a;
            cp.otherCollider = t.b;
            t.contacts.push_back(cp);
            t.impulse += cp.normal * pt.getAppliedImpulse();
        }
    }

    std::vector<PendingEvent>& events = m_Events;
    events.clear();
    auto velocityOf = [](const Collider* c) {
        const Rigidbody* rb = c->attachedRigidbody();
        return rb ? rb->m_PreStepVelocity : Vector3::zero();
    };
    for (std::size_t i = 0; i < touchCount; ++i) {
        Touch& t = m_Touches[i];
        PairState& state = *t.state;
        bool enter = state.fresh;
        state.fresh = false;
        if (!enter && state.trigger != t.trigger) {
            // The pair changed kind (a trigger flag flipped): end the old contact first.
            PendingEvent e;
            e.kind = state.trigger ? 2 : 5;
            e.a = t.a;
            e.b = t.b;
            events.push_back(std::move(e));
            state.trigger = t.trigger;
            enter = true;
        }
        PendingEvent e;
        e.kind = (t.trigger ? 0 : 3) + (enter ? 0 : 1);
        e.a = t.a;
        e.b = t.b;
        if (!t.trigger) {
            e.relativeVelocity = velocityOf(t.b) - velocityOf(t.a);
            e.touch = static_cast<int>(i);
        }
        events.push_back(std::move(e));
    }
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();) {
        if (it->second.seenStep == m_ContactStep) {
            ++it;
            continue;
        }
        Collider* a = m_Slots[it->second.a];
        Collider* b = m_Slots[it->second.b];
        if (a != nullptr && b != nullptr) {
            PendingEvent e;
            e.kind = it->second.trigger ? 2 : 5;
            e.a = a;
            e.b = b;
            events.push_back(std::move(e));
        }
        UnlinkPair(it->second.a, it->second.b);
        it = m_Pairs.erase(it);
    }
    if (!events.empty()) Deliver(events);
}

void PhysicsWorld::Deliver(std::vector<PendingEvent>& events)
{
    Collision forA;  // describes b
    Collision forB;  // describes a
    for (std::size_t i = 0; i < events.size(); ++i) {
        const PendingEvent& e = events[i];
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (a == nullptr || b == nullptr) continue;
        const bool exit = e.kind == 2 || e.kind == 5;
        // A part switched off by an earlier callback has already sent its exits.
        if (!exit && (!a->IsRegistered() || !b->IsRegistered())) continue;
        if (e.kind >= 3) {
            DescribeOther(forA, b, e.relativeVelocity);
            DescribeOther(forB, a, -e.relativeVelocity);
            if (e.touch >= 0) {
                const Touch& t = m_Touches[static_cast<std::size_t>(e.touch)];
                forA.contacts.assign(t.contacts.begin(), t.contacts.end());
                forA.impulse = t.impulse;
                forB.contacts.assign(t.contacts.begin(), t.contacts.end());
                for (ContactPoint& cp : forB.contacts) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
                forB.impulse = -t.impulse;
            }
        }
        auto sendSide = [&](Collider* self, Collider* other, const Collision& info) {
            GameObject* own = self->gameObject();
            Rigidbody* rb = self->attachedRigidbody();
            GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
            SendToObject(own, e.kind, other, &info);
            if (bodyObject != nullptr && bodyObject != own) SendToObject(bodyObject, e.kind, other, &info);
        };
        sendSide(a, b, forA);
        if (e.b.Get() == nullptr || e.a.Get() == nullptr) continue;
        sendSide(b, a, forB);
    }
}

float PhysicsWorld::Reach(const Vector3& origin) const
{
    if (m_World->getNumCollisionObjects() == 0) return 0.0f;
    btVector3 min, max;
    m_Broadphase->getBroadphaseAabb(min, max);
    const btVector3 o = ToBt(origin);
    float far = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const btVector3 corner((i & 1) ? max.x() : min.x(), (i & 2) ? max.y() : min.y(), (i & 4) ? max.z() : min.z());
        far = std::max(far, (corner - o).length());
    }
    return far + 1.0f;
}

} // namespace Engine::detail
