/*
 * Times two physics jobs, casting 1000 rays into a field of 2000 static boxes and stepping 200
 * moving bodies over it, through the engine and on Bullet directly. Both sides lay out the field
 * with the same formulas and draw from the same seeds in the same pattern. The engine versions
 * clear the runtime and the physics world before and after, since that state is shared between
 * benchmarks; the raw versions keep everything in a local world. Relaunches of the moving bodies
 * happen with the clock paused.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Random.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

// 2,000 unit boxes scattered over a 200 m square field, on a ground slab.
void MakeStaticField()
{
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(220, 1, 220));
    for (int i = 0; i < 2000; ++i) {
        GameObject* box = GameObject::Create("Static");
        // Fifty columns 4 m apart and forty rows 5 m apart, with three heights and a varying yaw.
        // Box 123 gets x = 23 * 4 - 100 = -8, z = 2 * 5 - 100 = -90, height 0.5 and a yaw of 4551
        // % 90 = 51 degrees.
        const float x = static_cast<float>(i % 50) * 4.0f - 100.0f;
        const float z = static_cast<float>(i / 50) * 5.0f - 100.0f;
        box->transform()->SetPosition(Vector3(x, 0.5f + static_cast<float>(i % 3), z));
        box->transform()->SetEulerAngles(Vector3(0, static_cast<float>(i * 37 % 90), 0));
        box->AddComponent<BoxCollider>();
    }
}

// The same scenes built with Bullet directly, with the world settings the engine uses (friction,
// sleeping statics, no forced bounds updates, moving bounds stretched ahead, a balanced static tree), so that the pair's ratio
// shows only what the engine adds.
struct RawWorld {
    // The order of the members matters: the world is built from the four before it. Destruction
    // runs backwards, so bodies and statics go before the shapes they point to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    // Bullet multiplies the friction of the two touching objects, so a pair with this value ends
    // up at about 0.6.
    static constexpr float kFriction = 0.7745967f;

    RawWorld()
    {
        world.setForceUpdateAllAabbs(false);
        broadphase.m_prediction = 0.05f;
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    }
    ~RawWorld()
    {
        // The world holds plain pointers and outlives the vectors during destruction, so
        // everything has to be taken out of it first.
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    // Takes ownership for the life of the world and returns a plain pointer. That pointer stays
    // valid as the vector grows, because only the owners move and not the shapes.
    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> shape)
    {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }

    void AddStatic(btCollisionShape* shape, const btTransform& pose)
    {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(pose);
        o->setFriction(kFriction);
        o->setRestitution(0.0f);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        // The mask clears the static bit, so static objects never form pairs with each other, not
        // even the boxes that rest on the ground.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }

    btRigidBody* AddBody(btCollisionShape* shape, const btVector3& position, float mass)
    {
        // The engine's mass properties: the inertia of the shape's bounding box.
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // The compound serves only to work out the inertia; the body gets the bare shape. For a
        // sphere of radius 0.5 and mass 1 the bounding box gives 1/12 * (1 + 1), about 0.167,
        // where the sphere's own formula would give 0.1.
        btCompoundShape boxed(true, 0);
        boxed.addChildShape(btTransform::getIdentity(), shape);
        boxed.calculateLocalInertia(mass, inertia);
        // There is no motion state, so the start position goes in through the construction info
        // and poses are read from the body itself.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        info.m_restitution = 0.0f;
        info.m_startWorldTransform.setOrigin(position);
        auto b = std::make_unique<btRigidBody>(info);
        b->setSleepingThresholds(0.05f, 0.05f);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return bodies.back().get();
    }

    // The static field of MakeStaticField.
    void AddStaticField()
    {
        // Bullet takes half extents: 110, 0.5, 110 is the 220 by 1 by 220 slab of MakeStaticField.
        AddStatic(Keep(std::make_unique<btBoxShape>(btVector3(110.0f, 0.5f, 110.0f))),
                  btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        // One shape serves all 2000 boxes.
        btCollisionShape* unit = Keep(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        for (int i = 0; i < 2000; ++i) {
            const float x = static_cast<float>(i % 50) * 4.0f - 100.0f;
            const float z = static_cast<float>(i / 50) * 5.0f - 100.0f;
            const float yaw = static_cast<float>(i * 37 % 90) * SIMD_RADS_PER_DEG;
            AddStatic(unit, btTransform(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), yaw),
                                        btVector3(x, 0.5f + static_cast<float>(i % 3), z)));
        }
        broadphase.m_sets[1].optimizeTopDown();
    }
};

void BM_Raycast1000Against2000StaticBoxes(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    MakeStaticField();
    // As in play: the world has stepped, so the broadphase has settled its static tree.
    for (int i = 0; i < 10; ++i) Physics::Simulate(0.02f);
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        origins.emplace_back(Random::Range(-100.0f, 100.0f), Random::Range(0.2f, 3.0f), Random::Range(-100.0f, 100.0f));
        // The upward part is held to 0.2 against 1 for the other two axes, so rays tend to run
        // along the field and not straight into the ground or sky.
        directions.push_back(Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-0.2f, 0.2f), Random::Range(-1.0f, 1.0f)).normalized());
    }
    int hits = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter shows the hits of one round of 1000 rays.
        // Comparing it with the raw counter shows whether both worlds answer alike.
        hits = 0;
        for (int i = 0; i < 1000; ++i) {
            RaycastHit hit;
            hits += Physics::Raycast(origins[static_cast<std::size_t>(i)], directions[static_cast<std::size_t>(i)], hit, 100.0f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(BM_Raycast1000Against2000StaticBoxes)->Unit(benchmark::kMillisecond);

void BM_Raycast1000Against2000StaticBoxes_Raw(benchmark::State& state)
{
    RawWorld raw;
    raw.AddStaticField();
    // With zero substeps allowed, Bullet advances by exactly the time given, one step of 0.02,
    // instead of dividing it into its own fixed steps.
    for (int i = 0; i < 10; ++i) raw.world.stepSimulation(0.02f, 0);
    std::vector<btVector3> from;
    std::vector<btVector3> to;
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        const btVector3 o(Random::Range(-100.0f, 100.0f), Random::Range(0.2f, 3.0f), Random::Range(-100.0f, 100.0f));
        const btVector3 d = btVector3(Random::Range(-1.0f, 1.0f), Random::Range(-0.2f, 0.2f), Random::Range(-1.0f, 1.0f)).normalized();
        from.push_back(o);
        // Bullet wants the end point of a ray: the unit direction times 100 matches the engine's
        // maximum distance.
        to.push_back(o + d * 100.0f);
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (std::size_t i = 0; i < from.size(); ++i) {
            // A new callback for each ray, since it remembers the closest hit so far; a reused one
            // would ignore anything farther away on the next ray.
            btCollisionWorld::ClosestRayResultCallback cb(from[i], to[i]);
            raw.world.rayTest(from[i], to[i], cb);
            hits += cb.hasHit() ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_Raycast1000Against2000StaticBoxes_Raw)->Unit(benchmark::kMillisecond);

void BM_PhysicsStep2000Static200Moving(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    MakeStaticField();
    std::vector<Rigidbody*> bodies;
    Random::InitState(11);
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Moving");
        go->transform()->SetPosition(Vector3(Random::Range(-90.0f, 90.0f), Random::Range(2.0f, 8.0f), Random::Range(-90.0f, 90.0f)));
        // Even numbers become boxes and odd ones spheres, 100 of each, as in the raw version.
        if (i % 2 == 0) go->AddComponent<BoxCollider>();
        else go->AddComponent<SphereCollider>();
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    // Every launch draws fresh velocities, always with an upward part of at least 2.
    auto launch = [&] {
        for (Rigidbody* rb : bodies) {
            rb->SetVelocity(Vector3(Random::Range(-6.0f, 6.0f), Random::Range(2.0f, 6.0f), Random::Range(-6.0f, 6.0f)));
        }
    };
    launch();
    int step = 0;
    for (auto _ : state) {
        Physics::Simulate(0.02f);
        // Keep them moving: relaunch before they come to rest.
        if (++step % 60 == 0) {
            state.PauseTiming();
            launch();
            state.ResumeTiming();
        }
    }
    // Counted after the last step, to show how many bodies were still being simulated.
    int awake = 0;
    for (Rigidbody* rb : bodies) awake += rb->IsSleeping() ? 0 : 1;
    state.counters["awake"] = awake;
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(BM_PhysicsStep2000Static200Moving)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep2000Static200Moving_Raw(benchmark::State& state)
{
    RawWorld raw;
    raw.AddStaticField();
    btCollisionShape* box = raw.Keep(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    btCollisionShape* sphere = raw.Keep(std::make_unique<btSphereShape>(0.5f));
    std::vector<btRigidBody*> bodies;
    Random::InitState(11);
    for (int i = 0; i < 200; ++i) {
        const btVector3 p(Random::Range(-90.0f, 90.0f), Random::Range(2.0f, 8.0f), Random::Range(-90.0f, 90.0f));
        bodies.push_back(raw.AddBody(i % 2 == 0 ? box : sphere, p, 1.0f));
    }
    auto launch = [&] {
        for (btRigidBody* rb : bodies) {
            rb->setLinearVelocity(btVector3(Random::Range(-6.0f, 6.0f), Random::Range(2.0f, 6.0f), Random::Range(-6.0f, 6.0f)));
            // Setting a velocity does not wake a sleeping Bullet body, so without this call a body
            // at rest would stay where it is.
            rb->activate(true);
        }
    };
    launch();
    // A game reads every moved body back each step; so does this.
    std::vector<btTransform> poses(bodies.size());
    int step = 0;
    for (auto _ : state) {
        // The engine's default angular drag of 0.05.
        for (btRigidBody* rb : bodies) rb->setAngularVelocity(rb->getAngularVelocity() * (1.0f - 0.05f * 0.02f));
        raw.world.stepSimulation(0.02f, 0);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // A sleeping body does not move, so the pose stored while it was last active still
            // holds.
            if (bodies[i]->isActive()) poses[i] = bodies[i]->getWorldTransform();
        }
        benchmark::DoNotOptimize(poses.data());
        if (++step % 60 == 0) {
            state.PauseTiming();
            launch();
            state.ResumeTiming();
        }
    }
    int awake = 0;
    for (btRigidBody* rb : bodies) awake += rb->isActive() ? 1 : 0;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_PhysicsStep2000Static200Moving_Raw)->Unit(benchmark::kMicrosecond);

} // namespace
