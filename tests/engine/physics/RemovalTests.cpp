/*
 * Takes colliders out of a running world and checks that the rest still answers rightly: events
 * from those that stay, one exit from those that go, and no collider left behind. Each pass starts
 * from an emptied world, and shuffled removal orders come from fixed seeds. A ContactLog component
 * gathers event lines, which the first test clears before each action so that the lines can be
 * tied to it. EverythingIn then shows what the world still holds.
 */
#include "PhysicsFixture.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace Engine;
using TestSupport::ContactLog;

namespace {

class RemovalTest : public TestSupport::PhysicsFixture {
protected:
    // Takes all layers, and triggers whatever the global setting, so an empty answer means that
    // nothing is there and not that a filter hid it.
    std::vector<Collider*> EverythingIn(const Vector3& centre, const Vector3& halfExtents)
    {
        return Physics::OverlapBox(centre, halfExtents, Quaternion::identity(), Physics::AllLayers,
                                   QueryTriggerInteraction::Collide);
    }
};

// A kinematic visitor inside a ring of static triggers; triggers leave one at a time in a shuffled
// order, some of them while ignored, and new ones take the freed places. Every step the visitor must
// hear exactly the triggers still there, an exit from each that went, and nothing from ignored ones.
TEST_F(RemovalTest, TriggersLeavingInAnyOrder_KeepTheRestTouchingAndTheirOwnSettings)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        Runtime::Shutdown();
        Physics::Reset();
        GameObject* visitor = GameObject::Create("Visitor");
        auto* visitorCollider = visitor->AddComponent<SphereCollider>();
        visitorCollider->SetRadius(3.0f);
        visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* log = visitor->AddComponent<ContactLog>();

        constexpr int kCount = 40;
        std::vector<GameObject*> triggers;
        for (int i = 0; i < kCount; ++i) {
            const float angle = static_cast<float>(i) * 6.2831853f / kCount;
            GameObject* t = Box("T" + std::to_string(i), Vector3(2.0f * std::cos(angle), 0.0f, 2.0f * std::sin(angle)));
            t->GetComponent<Collider>()->SetIsTrigger(true);
            triggers.push_back(t);
        }
        // Every fourth one is kept apart from the visitor.
        auto ignored = [](const std::string& name) { return name[0] == 'T' && std::stoi(name.substr(1)) % 4 == 0; };
        // The name decides, as it survives the shuffle: T12 is ignored since 12 % 4 is 0, and
        // newcomers named N are not. Pairs are set before the first step so that no enter is
        // logged for them.
        for (GameObject* t : triggers) {
            if (ignored(t->name)) Physics::IgnoreCollision(visitorCollider, t->GetComponent<Collider>());
        }
        Steps(1);
        ASSERT_EQ(log->Count("TriggerEnter"), kCount - kCount / 4) << seed;

        std::mt19937 order(seed);
        std::shuffle(triggers.begin(), triggers.end(), order);
        int added = 0;
        // The list grows while it is walked, so its size is read on each pass. One newcomer per
        // five passes makes ten in all, and the loop ends after 50, with the newcomers gone too.
        for (std::size_t k = 0; k < triggers.size(); ++k) {
            GameObject* leaving = triggers[k];
            log->lines.clear();
            // The exit is logged within this call, before any step. The step further down must not
            // report it again.
            leaving->GetComponent<Collider>()->SetEnabled(false);
            const std::vector<std::string> exit = ignored(leaving->name)
                ? std::vector<std::string>{}
                : std::vector<std::string>{"TriggerExit:" + leaving->name};
            EXPECT_EQ(log->lines, exit) << "seed " << seed << ", " << leaving->name;
            Destroy(leaving);
            // Now and then a newcomer takes a freed place: no ignored pair of the one before carries over.
            if (k % 5 == 0) {
                GameObject* fresh = Box("N" + std::to_string(added++), Vector3(0.0f, 1.0f, 0.0f));
                fresh->GetComponent<Collider>()->SetIsTrigger(true);
                triggers.push_back(fresh);
            }
            log->lines.clear();
            Steps(1);
            // Only triggers after k are still there. A newcomer reports an enter on its first step
            // and older ones a stay, so the two are added. If T1 leaves first, 29 old ones and N0
            // make 30.
            int expected = 0;
            for (std::size_t j = k + 1; j < triggers.size(); ++j) expected += ignored(triggers[j]->name) ? 0 : 1;
            EXPECT_EQ(log->Count("TriggerStay") + log->Count("TriggerEnter"), expected) << "seed " << seed << ", step " << k;
            EXPECT_EQ(log->Count("TriggerExit"), 0) << "seed " << seed << ", step " << k;
            for (std::size_t j = k + 1; j < triggers.size(); ++j) {
                if (ignored(triggers[j]->name)) {
                    EXPECT_EQ(log->Count("TriggerStay:" + triggers[j]->name), 0) << triggers[j]->name;
                }
            }
        }
        EXPECT_TRUE(EverythingIn(Vector3::zero(), Vector3(10.0f, 10.0f, 10.0f)) == std::vector<Collider*>{visitorCollider}) << seed;
    }
}

// A loaded scene's worth of parts: static boxes, kinematic walkers with sight-like triggers
// following them, dynamic crates on the ground and ignored pairs between some of them.
TEST_F(RemovalTest, LargeScene_UnloadsWithNoColliderLeftAndTheWorldStillWorks)
{
    enum class Unload { Shutdown, DestroyShuffled };
    for (Unload unload : {Unload::Shutdown, Unload::DestroyShuffled}) {
        Runtime::Shutdown();
        Physics::Reset();
        std::vector<GameObject*> roots;
        roots.push_back(Ground());
        for (int i = 0; i < 3000; ++i) {
            roots.push_back(Box("Wall" + std::to_string(i), Vector3(-90.0f + static_cast<float>(i % 60) * 3.0f, 1.0f,
                                                                   -90.0f + static_cast<float>(i / 60) * 3.0f)));
        }
        std::vector<Collider*> walkers;
        for (int i = 0; i < 200; ++i) {
            GameObject* w = GameObject::Create("Walker" + std::to_string(i));
            w->transform()->SetPosition(Vector3(-88.5f + static_cast<float>(i % 20) * 9.0f, 1.0f, -88.5f + static_cast<float>(i / 20) * 9.0f));
            w->AddComponent<Rigidbody>()->SetIsKinematic(true);
            w->AddComponent<CapsuleCollider>()->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
            GameObject* sight = GameObject::Create("Sight");
            sight->transform()->SetParent(w->transform(), false);
            auto* sphere = sight->AddComponent<SphereCollider>();
            sphere->SetIsTrigger(true);
            // With walkers 9 m apart, a radius of 8 makes neighbouring sights overlap each other
            // and many walls, so removal meets plenty of live pairs.
            sphere->SetRadius(8.0f);
            walkers.push_back(w->GetComponent<CapsuleCollider>());
            roots.push_back(w);
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* crate = DynamicBox("Crate" + std::to_string(i), Vector3(-88.5f + static_cast<float>(i) * 3.0f, 0.6f, 40.5f));
            // These 25 pairs stand far apart and do not touch; they make sure that colliders with
            // ignore settings are unloaded too.
            if (i % 2 == 0) Physics::IgnoreCollision(crate->GetComponent<Collider>(), walkers[static_cast<std::size_t>(i)]);
            roots.push_back(crate);
        }
        for (int frame = 0; frame < 5; ++frame) {
            for (std::size_t i = 0; i < walkers.size(); ++i) {
                Transform* t = walkers[i]->transform();
                t->SetPosition(t->position() + Vector3(0.3f, 0.0f, 0.0f));
            }
            Steps(1);
        }
        // The whole scene has 3451 colliders. Without this check, the later test for an empty
        // world could pass on a scene that was never found.
        ASSERT_GT(EverythingIn(Vector3::zero(), Vector3(100.0f, 20.0f, 100.0f)).size(), 3000u);

        if (unload == Unload::Shutdown) {
            // No Physics::Reset follows, so the emptiness checked below is the work of the
            // shutdown alone.
            Runtime::Shutdown();
        } else {
            std::mt19937 order(7);
            std::shuffle(roots.begin(), roots.end(), order);
            // The sights are not among the 3251 roots: they have to go with the walkers they hang
            // from.
            for (std::size_t i = 0; i < roots.size(); ++i) {
                Destroy(roots[i]);
                // A few frames in between: the parts still there keep stepping.
                if (i % 500 == 0) Steps(1);
            }
            Steps(1);
        }
        EXPECT_TRUE(EverythingIn(Vector3::zero(), Vector3(100.0f, 20.0f, 100.0f)).empty()) << static_cast<int>(unload);
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 50.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, 100.0f, Physics::AllLayers,
                                      QueryTriggerInteraction::Collide));

        // What comes next lands and meets as in a fresh world.
        Ground();
        GameObject* box = DynamicBox("Box", Vector3(0.0f, 3.0f, 0.0f));
        auto* log = box->AddComponent<ContactLog>();
        // The box falls 2.5 m and rests with its centre half a metre up. A single enter means that
        // the contact held once it was made.
        Steps(80);
        EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f) << static_cast<int>(unload);
        EXPECT_EQ(log->Count("CollisionEnter"), 1) << static_cast<int>(unload);
    }
}

} // namespace
