/*
 * Answers ray, sphere-sweep and overlap queries against the Bullet world, and passes settings,
 * pair rules and stepping on to PhysicsWorld. A query checks its input, fetches the world through
 * QueryWorld, builds a Filter from the layer mask and trigger setting, and hands it to a callback
 * that Bullet drives. The Filter is asked twice: on the broadphase proxy, then on the collider a
 * hit resolves to. The callbacks hold the Filter by reference, so it must outlive them. Casts turn
 * their results into RaycastHit through MakeHit. Getters and queries go through Existing and cope
 * with null, while the setters and Simulate go through Get.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/PairFilter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Engine {

using detail::FromBt;
using detail::IsFinite;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {

// Queries on an empty world need no world at all.
PhysicsWorld* QueryWorld()
{
    PhysicsWorld* w = PhysicsWorld::Existing();
    // The sync has to come before the query, since the tests read poses from Bullet's objects and
    // not from the Transforms.
    if (w != nullptr && w->autoSyncTransforms) w->SyncTransforms();
    return w;
}

// Decides which colliders a query may report. It borrows both lists by pointer, so the caller
// keeps them alive for as long as the query runs; a null list rules nothing out.
struct Filter {
    std::uint32_t mask = 0;
    bool hitTriggers = true;
    // SphereCast fills this with what the sphere touches at its start, which can be a long list,
    // hence the hash set.
    const std::unordered_set<const Collider*>* exclude = nullptr;
    // A few colliders passed over (a caster's own parts): a short list beats a hash set.
    const std::vector<const Collider*>* skip = nullptr;

    Filter(std::uint32_t m, QueryTriggerInteraction q) : mask(m)
    {
        const PhysicsWorld* w = PhysicsWorld::Existing();
        // UseGlobal with no world counts as true, the same answer queriesHitTriggers() gives.
        // Ignore matches neither branch and leaves false.
        hitTriggers = q == QueryTriggerInteraction::Collide
            || (q == QueryTriggerInteraction::UseGlobal && (w == nullptr || w->queriesHitTriggers));
    }

    // The full test on a resolved collider. Null is accepted as input and refused, so callbacks
    // can pass on the result of Resolve unchecked.
    bool Accept(const Collider* c) const
    {
        if (c == nullptr || !c->IsRegistered()) return false;
        if (c->isTrigger() && !hitTriggers) return false;
        // The layer is that of the collider's own object, even where MakeHit later reports the
        // body's object. A collider on layer 5 under a body on layer 3 is matched against bit 5.
        if (!LayerMask::Contains(mask, c->gameObject()->layer)) return false;
        if (skip != nullptr && std::find(skip->begin(), skip->end(), c) != skip->end()) return false;
        return exclude == nullptr || exclude->count(c) == 0;
    }
    // Cheap test before the narrow phase, for objects that hold one collider.
    bool AcceptProxy(const btBroadphaseProxy* proxy) const
    {
        // The user index says what the user pointer holds, so it is read before the pointer is
        // cast to a Collider.
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == detail::ColliderObject) {
            // Standalone triggers are the objects without contact response: a ray through a
            // crowd's sight volumes passes them without reading their colliders.
            if (!hitTriggers && !o->hasContactResponse()) return false;
            return Accept(static_cast<const Collider*>(o->getUserPointer()));
        }
        // A body may carry several colliders with different layers and trigger flags, so it passes
        // here and each hit goes through Accept once its collider is resolved. Other kinds of
        // object are turned away.
        return o->getUserIndex() == detail::BodyObject;
    }
};

// Expects a non-null collider. Callers may pass a normal of any length, as the capsule test does;
// it is brought to unit length here.
RaycastHit MakeHit(Collider* c, const Vector3& point, const Vector3& normal, float distance)
{
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = c;
    Rigidbody* rb = c->attachedRigidbody();
    hit.rigidbody = rb;
    GameObject* go = rb ? rb->gameObject() : c->gameObject();
    hit.gameObject = go;
    hit.transform = go->transform();
    return hit;
}

// Collects Bullet's own ray results in two modes. With `all` set it keeps every accepted hit at
// the ray's full length; otherwise it shortens the ray at each hit and keeps the last one, which
// is the nearest. RaycastAll uses the first mode, the fallback in NearestRay::process the second.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const Filter& f, bool collectAll) : filter(f), all(collectAll)
    {
        // Has Bullet test convex shapes with its GJK convex cast in place of the default
        // sub-simplex cast.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptProxy(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        // For a convex child of a compound, Bullet passes the child's index in m_triangleIndex. A
        // hit without shape info gets -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Resolve(r.m_collisionObject, child);
        // Returning the fraction unchanged leaves the ray as long as it was, so a refused collider
        // does not hide what lies behind it.
        if (!filter.Accept(c)) return m_closestHitFraction;
        // A ray that starts inside a solid does not hit it.
        if (r.m_hitFraction <= 0.0f && !c->IsConcave()) return m_closestHitFraction;
        // A local normal is a direction, so it takes the object's rotation but not its position.
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Found f{c, r.m_hitFraction, FromBt(n)};
        if (all) {
            found.push_back(f);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        found.assign(1, f);
        return r.m_hitFraction;
    }

    struct Found {
        Collider* collider;
        // Share of the tested segment, 0 at its start and 1 at its end; the caller scales it to a
        // distance.
        float fraction;
        Vector3 normal;
    };
    const Filter& filter;
    bool all;
    std::vector<Found> found;
};

// The nearest hit along one segment, walking the broadphase directly: boxes (most of a level)
// get an exact slab test, everything else goes through Bullet's own per-shape ray test.
struct NearestRay final : btBroadphaseRayCallback {
    // Fills in the fields the broadphase reads for its own box tests. The direction is unit
    // length, so m_lambda_max is a world distance, whereas `best` is a fraction of the segment.
    NearestRay(const btVector3& f, const btVector3& t, const Filter& fl) : from(f), to(t), filter(fl)
    {
        const btVector3 d = (t - f).normalized();
        // A ray parallel to an axis gets a huge inverse in place of a division by zero.
        m_rayDirectionInverse.setValue(d.x() == 0.0f ? BT_LARGE_FLOAT : 1.0f / d.x(),
                                       d.y() == 0.0f ? BT_LARGE_FLOAT : 1.0f / d.y(),
                                       d.z() == 0.0f ? BT_LARGE_FLOAT : 1.0f / d.z());
        m_signs[0] = m_rayDirectionInverse.x() < 0.0f;
        m_signs[1] = m_rayDirectionInverse.y() < 0.0f;
        m_signs[2] = m_rayDirectionInverse.z() < 0.0f;
        length = (t - f).length();
        m_lambda_max = length;
    }

    // Objects arrive in the broadphase's order, not by distance, so each branch compares with
    // `best` before it takes a hit. Every path returns true to keep the walk going, since a later
    // object may be nearer.
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (!filter.AcceptProxy(proxy)) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        // The user index is checked as well because Box reads the user pointer as a Collider. A
        // body whose shape is a bare box takes the general route below, where Resolve finds the
        // collider.
        if (object->getUserIndex() == detail::ColliderObject && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            Box(object, static_cast<const btBoxShape*>(shape));
            return true;
        }
        // Capsules (characters and creatures, most of what moves) get an exact test too.
        if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            Capsule(object, -1, static_cast<const btCapsuleShape*>(shape), object->getWorldTransform());
            return true;
        }
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // The quick route needs at least one child and nothing but capsules; one child of
            // another shape sends the whole compound to Bullet's test, because the casts below
            // assume capsules.
            bool capsules = compound->getNumChildShapes() > 0;
            for (int i = 0; i < compound->getNumChildShapes() && capsules; ++i)
                capsules = compound->getChildShape(i)->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
            if (capsules) {
                for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                    Capsule(object, i, static_cast<const btCapsuleShape*>(compound->getChildShape(i)),
                            object->getWorldTransform() * compound->getChildTransform(i));
                }
                return true;
            }
        }
        RayCallback inner(filter, false);
        // Starting from the best fraction so far lets Bullet drop farther hits itself. Both
        // fractions run along the same from-to segment, so they compare directly.
        inner.m_closestHitFraction = best;
        btTransform a;
        a.setIdentity();
        a.setOrigin(from);
        btTransform b;
        b.setIdentity();
        b.setOrigin(to);
        btCollisionWorld::rayTestSingle(a, b, object, shape, object->getWorldTransform(), inner);
        if (!inner.found.empty() && inner.found.front().fraction < best) Take(inner.found.front().collider,
                                                                              inner.found.front().fraction,
                                                                              inner.found.front().normal);
        return true;
    }

    // Slab test in the box's own space, where the faces line up with the axes; the move there is
    // rigid, so fractions stay valid in the world. With half extent 1 on x and a ray from x = -5
    // to 5, p is -5 and d is 10: it enters at 0.4, leaves at 0.6, and the normal is -1 on x.
    void Box(const btCollisionObject* object, const btBoxShape* box)
    {
        const btTransform& w = object->getWorldTransform();
        const btVector3 p = w.invXform(from);
        const btVector3 d = w.invXform(to) - p;
        // Bullet stores the half extents less the collision margin; this call gives the full size
        // back.
        const btVector3 h = box->getHalfExtentsWithMargin();
        float enter = -BT_LARGE_FLOAT;
        float exit = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // The ray runs parallel to this pair of faces: outside them it can never hit, and
            // between them they set no limit. This also avoids dividing by almost zero.
            if (std::abs(d[i]) < 1e-12f) {
                if (std::abs(p[i]) > h[i]) return;
                continue;
            }
            float t1 = (-h[i] - p[i]) / d[i];
            float t2 = (h[i] - p[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            // The ray is inside the box once it has passed the last of its entry planes, so the
            // largest entry wins and its axis names the face that was hit.
            if (t1 > enter) {
                enter = t1;
                axis = i;
            }
            exit = std::min(exit, t2);
        }
        // Starting inside a solid is not a hit.
        if (axis < 0 || enter > exit || enter < 0.0f || enter >= best) return;
        auto* c = static_cast<Collider*>(object->getUserPointer());
        if (!filter.Accept(c)) return;
        btVector3 n(0.0f, 0.0f, 0.0f);
        // The face that was entered looks back against the ray, so the sign is the opposite of the
        // direction's.
        n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
        Take(c, enter, FromBt(w.getBasis() * n));
    }

    // Solves the ray against the capsule's side and its two end spheres in local space and keeps
    // the smallest fraction. The collider is resolved and filtered last, once the hit is known to
    // beat `best`. `child` is the index within a compound, or -1 for an object that is itself a
    // capsule.
    void Capsule(const btCollisionObject* object, int child, const btCapsuleShape* capsule, const btTransform& w)
    {
        const btVector3 p = w.invXform(from);
        const btVector3 d = w.invXform(to) - p;
        const int axis = capsule->getUpAxis();
        const float r = capsule->getRadius();
        // Distance from the middle to the centre of either round end; the radius comes on top of
        // it.
        const float h = capsule->getHalfHeight();
        // Starting inside a solid is not a hit.
        btVector3 onAxis(0.0f, 0.0f, 0.0f);
        // The nearest point on the capsule's core line. With h = 1, a start at 3 along the axis is
        // measured from the point at 1. A start exactly on the surface counts as inside.
        onAxis[axis] = std::clamp(p[axis], -h, h);
        if ((p - onAxis).length2() <= r * r) return;
        float enter = BT_LARGE_FLOAT;
        btVector3 normal(0.0f, 0.0f, 0.0f);
        // The side: an infinite cylinder round the axis, kept where the hit lies between the caps.
        btVector3 ps = p, ds = d;
        // Dropping the axis component leaves a flat ray against a circle, solved as a*t*t + 2*b*t
        // + c = 0. With radius 1 and a ray from -5 to 5 through the middle, a = 100, b = -50 and c
        // = 24, so disc = 100 and t = (50 - 10) / 100 = 0.4.
        ps[axis] = 0.0f;
        ds[axis] = 0.0f;
        const float a = ds.length2();
        // A ray along the axis cannot cross the side, and `a` would be a divisor near zero; the
        // round ends deal with that case.
        if (a > 1e-12f) {
            const float b = ps.dot(ds), c = ps.length2() - r * r, disc = b * b - a * c;
            if (disc >= 0.0f) {
                // The smaller root is where the ray goes in; the larger one would be the way out.
                const float t = (-b - std::sqrt(disc)) / a;
                const float along = p[axis] + t * d[axis];
                if (t >= 0.0f && t <= 1.0f && along >= -h && along <= h) {
                    enter = t;
                    // Points straight out from the axis with the radius as its length, not 1.
                    normal = ps + ds * t;
                }
            }
        }
        // The two round ends.
        const float dd = d.length2();
        // Whole spheres are tested although half of each lies within the capsule. A ray from
        // outside meets the capsule's surface before that inner half, so taking the smallest
        // fraction gives the right point.
        for (const float end : {-h, h}) {
            btVector3 centre(0.0f, 0.0f, 0.0f);
            centre[axis] = end;
            const btVector3 m = p - centre;
            const float b = m.dot(d), c = m.length2() - r * r, disc = b * b - dd * c;
            if (disc < 0.0f || dd <= 1e-12f) continue;
            const float t = (-b - std::sqrt(disc)) / dd;
            if (t < 0.0f || t > 1.0f || t >= enter) continue;
            enter = t;
            normal = m + d * t;
        }
        // With no hit, enter is still BT_LARGE_FLOAT, so this line covers a miss as well as a hit
        // that is too far.
        if (enter >= best) return;
        Collider* c = detail::PhysicsWorld::Resolve(object, child);
        if (!filter.Accept(c)) return;
        Take(c, enter, FromBt(w.getBasis() * normal));
    }

    // Records a new nearest hit. Callers have already checked that the fraction is below `best`.
    void Take(Collider* c, float fraction, const Vector3& n)
    {
        best = fraction;
        hit = c;
        normal = n;
        // Back from a fraction to a distance: on a segment of length 16, a hit at 0.25 gives 4.
        m_lambda_max = fraction * length;
    }

    btVector3 from;
    btVector3 to;
    const Filter& filter;
    float length = 0.0f;
    float best = 1.0f;
    Collider* hit = nullptr;
    Vector3 normal;
};

// Values that are not numbers are logged under the name in `what`. A distance of zero or less, or
// a direction shorter than about 1e-6, is refused without a message. An infinite distance passes
// and is cut down later by Reach.
bool ValidRay(const char* what, const Vector3& origin, const Vector3& direction, float maxDistance)
{
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error(std::string("Physics.") + what + ": the origin, direction or distance is not a number; nothing hit");
        return false;
    }
    return maxDistance > 0.0f && direction.sqrMagnitude() > 1e-12f;
}

// Shared by the raycast entry points. With `all` false it returns at most one hit; with `all` true
// it returns one hit per collider, nearest first. Bad input, no world and no hit give the same
// empty list.
std::vector<RaycastHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                std::uint32_t mask, QueryTriggerInteraction q, bool all, const char* what,
                                const std::vector<const Collider*>* skip = nullptr)
{
    if (!ValidRay(what, origin, direction, maxDistance)) return {};
    PhysicsWorld* w = QueryWorld();
    if (w == nullptr) return {};
    // Bullet needs an actual end point, so an infinite maxDistance is limited by what Reach gives
    // for this origin.
    const float length = std::min(maxDistance, w->Reach(origin));
    if (length <= 0.0f) return {};
    const Vector3 dir = direction.normalized();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    Filter filter(mask, q);
    filter.skip = skip;
    if (!all) {
        // Bullet walks every box along the whole ray before it knows the nearest, so a long ray
        // is cast in growing pieces and stops at the first piece with a hit.
        float start = 0.0f;
        // For a ray of length 100 the pieces are 0 to 16, 16 to 80 and 80 to 100.
        float piece = 16.0f;
        while (start < length) {
            const float end = std::min(length, start + piece);
            const btVector3 a = ToBt(origin + dir * start);
            const btVector3 b = ToBt(origin + dir * end);
            // Each piece has its own callback because `best` and the broadphase fields refer to
            // that piece alone.
            NearestRay cb(a, b, filter);
            w->Broadphase().rayTest(a, b, cb);
            if (cb.hit != nullptr) {
                // The fraction belongs to the piece, so it is scaled by the piece and added to its
                // start: 0.25 in the piece from 16 to 80 is a distance of 32.
                const float d = start + cb.best * (end - start);
                return {MakeHit(cb.hit, origin + dir * d, cb.normal, d)};
            }
            start = end;
            piece *= 4.0f;
        }
        return {};
    }
    RayCallback cb(filter, all);
    w->dynamics().rayTest(from, to, cb);
    std::vector<RaycastHit> hits;
    // Meshes report each crossed triangle: keep the nearest per collider.
    std::sort(cb.found.begin(), cb.found.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    std::unordered_set<const Collider*> seen;
    for (const auto& f : cb.found) {
        // The list is sorted by now, so the first entry for a collider is its nearest one.
        if (!seen.insert(f.collider).second) continue;
        const float d = f.fraction * length;
        hits.push_back(MakeHit(f.collider, origin + dir * d, f.normal, d));
    }
    return hits;
}

// Gathers the colliders that touch a probe object, each one once however many contact points it
// yields.
struct ContactCollector final : btCollisionWorld::ContactResultCallback {
    ContactCollector(const Filter& f, const btCollisionObject* q) : filter(f), query(q) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptProxy(proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override
    {
        // The query's closest-point tests also report shapes that are near but apart, whenever
        // their broadphase bounds meet the probe's: only shapes that touch or overlap count.
        if (point.getDistance() > 0.0f) return 0.0f;
        // The probe can come in on either side of the pair, so the other side is found by
        // comparing with it.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        Collider* c = PhysicsWorld::ResolveWrapper(other);
        // The filter runs first, which keeps null and refused colliders out of `seen`.
        if (filter.Accept(c) && seen.insert(c).second) found.push_back(c);
        return 0.0f;
    }

    const Filter& filter;
    const btCollisionObject* query;
    std::unordered_set<const Collider*> seen;
    std::vector<Collider*> found;
};

// Puts the shape into a temporary object that is not added to the world and asks Bullet for its
// contacts. The result is in the order Bullet reports, not by distance. A limit of 0 means no
// limit; any other value trims the finished list and does not end the search early.
std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, std::uint32_t mask,
                               QueryTriggerInteraction q, std::size_t limit = 0)
{
    PhysicsWorld* w = QueryWorld();
    if (w == nullptr) return {};
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    // Marks the probe as a query object, so that its user index is not taken for that of a
    // collider or a body.
    probe.setUserIndex(detail::QueryObject);
    Filter filter(mask, q);
    ContactCollector cb(filter, &probe);
    w->dynamics().contactTest(&probe, cb);
    if (limit != 0 && cb.found.size() > limit) cb.found.resize(limit);
    return cb.found;
}

// Keeps the nearest accepted hit of a convex sweep. Its `collider` stays null when nothing was
// hit, which is how SphereCast recognises a miss.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(const Filter& f) : filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptProxy(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Resolve(r.m_hitCollisionObject, child);
        if (!filter.Accept(c)) return m_closestHitFraction;
        // Of two hits at the same fraction, the one reported first stays.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        // Despite the name, Bullet gives the sweep's hit point in world space, so it needs no
        // transform.
        point = FromBt(r.m_hitPointLocal);
        normal = FromBt(normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        return r.m_hitFraction;
    }

    const Filter& filter;
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
};

} // namespace

Vector3 Physics::gravity()
{
    if (auto* w = PhysicsWorld::Existing()) return w->gravity;
    return Vector3(0.0f, -9.81f, 0.0f);
}

// A refused value leaves the present gravity in force.
void Physics::SetGravity(const Vector3& value)
{
    if (!IsFinite(value)) {
        Log::Error("Physics.gravity: the value is not finite; ignored");
        return;
    }
    PhysicsWorld::Get().SetGravity(value);
}

bool Physics::queriesHitTriggers()
{
    auto* w = PhysicsWorld::Existing();
    return w == nullptr || w->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }

// With no world this reports false, whereas queriesHitTriggers reports true.
bool Physics::autoSyncTransforms()
{
    auto* w = PhysicsWorld::Existing();
    return w != nullptr && w->autoSyncTransforms;
}

void Physics::SetAutoSyncTransforms(bool value) { PhysicsWorld::Get().autoSyncTransforms = value; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    // The world stores which layers do collide and this interface speaks of ignoring, hence the
    // negation here and in the getter.
    PhysicsWorld::Get().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2)
{
    auto* w = PhysicsWorld::Existing();
    return w != nullptr && !w->LayersCollide(layer1, layer2);
}

void SetPhysicsPairFilter(PhysicsPairFilter filter) { PhysicsWorld::Get().SetPairFilter(filter); }

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore)
{
    if (a == nullptr || b == nullptr) {
        Log::Error("Physics.IgnoreCollision: a collider is missing");
        return;
    }
    PhysicsWorld::Get().SetIgnore(a, b, ignore);
}

// A missing collider simply gives false here, while the setter logs an error.
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b)
{
    auto* w = PhysicsWorld::Existing();
    return w != nullptr && a != nullptr && b != nullptr && w->IsIgnored(a, b);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers)
{
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// On a miss `hit` is left as the caller passed it, so read it only after a true result.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
    auto hits = CastRay(origin, direction, maxDistance, layerMask, triggers, false, "Raycast");
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers)
{
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, std::uint32_t layerMask,
                       QueryTriggerInteraction triggers)
{
    const Vector3 d = end - start;
    // The difference serves as direction and, through its length, as range. If both ends coincide
    // the range is zero and the result is false with no message. Errors are logged under Raycast.
    return Raycast(start, d, hit, d.magnitude(), layerMask, triggers);
}

bool Physics::RaycastSkipping(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                              const std::vector<const Collider*>& skip, float maxDistance, std::uint32_t layerMask,
                              QueryTriggerInteraction triggers)
{
    // The nearest ray with the skipped ones filtered out: it stops at the first piece of the
    // ray with a hit instead of collecting everything along it.
    auto hits = CastRay(origin, direction, maxDistance, layerMask, triggers, false, "RaycastSkipping", &skip);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
    return CastRay(origin, direction, maxDistance, layerMask, triggers, true, "RaycastAll");
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerInteraction triggers)
{
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

// Finds what the sphere touches at its start, then sweeps with those colliders excluded. They stay
// excluded for the whole sweep, so a large mesh touched at the start is not reported farther along
// either.
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
    if (!ValidRay("SphereCast", origin, direction, maxDistance)) return false;
    if (!std::isfinite(radius) || radius <= 0.0f) {
        Log::Error(fmt::format("Physics.SphereCast: radius {} refused; it must be positive", radius));
        return false;
    }
    PhysicsWorld* w = QueryWorld();
    if (w == nullptr) return false;
    const float length = std::min(maxDistance, w->Reach(origin) + radius);
    if (length <= 0.0f) return false;
    const Vector3 dir = direction.normalized();
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    // What the sphere already overlaps at its start is passed through.
    const auto startOverlaps = Overlap(sphere, from, layerMask, triggers);
    const std::unordered_set<const Collider*> exclude(startOverlaps.begin(), startOverlaps.end());
    Filter filter(layerMask, triggers);
    filter.exclude = &exclude;
    SweepCallback cb(filter);
    w->dynamics().convexSweepTest(&sphere, from, to, cb);
    if (cb.collider == nullptr) return false;
    // The distance is how far the centre travelled, not how far away the contact point is: a
    // sphere of radius 0.5 heading straight at a wall 5 units off reports about 4.5.
    hit = MakeHit(cb.collider, cb.point, cb.normal, cb.m_closestHitFraction * length);
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                         QueryTriggerInteraction triggers)
{
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers)
{
    if (!IsFinite(position) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("Physics.OverlapSphere: the position or radius is not valid; nothing found");
        return {};
    }
    // A radius of zero is allowed and raised to a tiny sphere, which works as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, std::uint32_t layerMask,
                                           QueryTriggerInteraction triggers)
{
    if (!IsFinite(center) || !IsFinite(halfExtents) || !IsFinite(orientation) || halfExtents.x < 0.0f
        || halfExtents.y < 0.0f || halfExtents.z < 0.0f) {
        Log::Error("Physics.OverlapBox: the centre, size or orientation is not valid; nothing found");
        return {};
    }
    // Flat or zero sides are allowed; each is raised to a small minimum so that the box keeps some
    // volume.
    const Vector3 h = Vector3::Max(halfExtents, Vector3::one() * 1e-4f);
    btBoxShape box(ToBt(h));
    // Bullet's usual margin of 0.04 could exceed a thin box, so it is held to a tenth of the
    // smallest half extent: 0.1 gives 0.01, while 1 keeps 0.04. Setting the margin leaves the
    // box's outer size as it was.
    box.setMargin(std::min(0.04f, 0.1f * std::min(h.x, std::min(h.y, h.z))));
    return Overlap(box, ToBt(center, orientation), layerMask, triggers);
}

// Gives the yes-or-no answer of OverlapSphere, but its default mask is DefaultRaycastLayers
// instead of AllLayers, so with default arguments the two can disagree about the same sphere.
bool Physics::CheckSphere(const Vector3& position, float radius, std::uint32_t layerMask,
                          QueryTriggerInteraction triggers)
{
    if (!IsFinite(position) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("Physics.CheckSphere: the position or radius is not valid; nothing found");
        return false;
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    return !Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, triggers, 1).empty();
}

void Physics::SyncTransforms()
{
    if (auto* w = PhysicsWorld::Existing()) w->SyncTransforms();
}

// A step that is zero, negative or not finite is logged and the world is not advanced.
void Physics::Simulate(float step)
{
    if (!std::isfinite(step) || step <= 0.0f) {
        Log::Error(fmt::format("Physics.Simulate: step {} refused; it must be positive", step));
        return;
    }
    PhysicsWorld::Get().Step(step);
}

void Physics::Reset() { PhysicsWorld::Reset(); }

} // namespace Engine
