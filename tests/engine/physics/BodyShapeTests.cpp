#include "PhysicsFixture.h"

#include "engine/core/Lifetime.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Engine;

namespace {

class BodyShapeTest : public TestSupport::PhysicsFixture {
protected:
    // The collider a ray straight down through (x, z) hits first, and where.
    static bool HitFromAbove(float x, float z, RaycastHit& hit)
    {
        return Physics::Raycast(Vector3(x, 20.0f, z), Vector3::down(), hit, 40.0f);
    }
};

// Where a body comes to rest depends on where its colliders sit in it: a centre offset, a child
// object's offset or a rotated child must all keep their place in the body's shape.
TEST_F(BodyShapeTest, BodyRestsOnItsCollidersWhereverTheySit)
{
    struct Case {
        const char* name;
        std::function<Collider*(GameObject* body)> build;
        float restY;     // the body transform's height at rest
        float probeX;    // a ray down here hits the collider...
        float surfaceY;  // ...at this height
    };
    const Case cases[] = {
        {"box on the body", [](GameObject* b) { return b->AddComponent<BoxCollider>(); }, 0.5f, 0.0f, 1.0f},
        {"box with a raised centre",
         [](GameObject* b) {
             auto* box = b->AddComponent<BoxCollider>();
             box->SetCenter(Vector3(0, 1, 0));
             return box;
         },
         -0.5f, 0.0f, 1.0f},
        {"sphere with a sideways centre",
         [](GameObject* b) {
             auto* sphere = b->AddComponent<SphereCollider>();
             sphere->SetCenter(Vector3(2, 0, 0));
             return sphere;
         },
         0.5f, 2.0f, 1.0f},
        {"box on a raised child",
         [](GameObject* b) {
             GameObject* child = GameObject::Create("Part");
             child->transform()->SetParent(b->transform(), false);
             child->transform()->SetLocalPosition(Vector3(0, 1, 0));
             return child->AddComponent<BoxCollider>();
         },
         -0.5f, 0.0f, 1.0f},
        {"long box on a child stood upright",
         [](GameObject* b) {
             GameObject* child = GameObject::Create("Part");
             child->transform()->SetParent(b->transform(), false);
             child->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
             auto* box = child->AddComponent<BoxCollider>();
             box->SetSize(Vector3(2, 1, 1));
             return box;
         },
         1.0f, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        Runtime::Shutdown();
        Physics::Reset();
        Ground();
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetPosition(Vector3(0, 3, 0));
        Collider* collider = c.build(body);
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetFreezeRotation(true);
        Steps(100);
        EXPECT_NEAR(body->transform()->position().y, c.restY, 0.03f) << c.name;
        EXPECT_NEAR(body->transform()->position().x, 0.0f, 1e-3f) << c.name;
        RaycastHit hit;
        ASSERT_TRUE(HitFromAbove(c.probeX, 0.0f, hit)) << c.name;
        EXPECT_EQ(hit.collider.Get(), collider) << c.name;
        EXPECT_EQ(hit.rigidbody.Get(), rb) << c.name;
        EXPECT_NEAR(hit.point.y, c.surfaceY, 0.03f) << c.name;
    }
}

// A body's shape follows its colliders as they come, go and move inside it.
TEST_F(BodyShapeTest, ShapeFollowsCollidersAddedRemovedAndMoved)
{
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition(Vector3(0, 5, 0));
    auto* own = body->AddComponent<BoxCollider>();
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(body->transform(), false);
    auto* partBox = part->AddComponent<BoxCollider>();
    Steps(1);
    ASSERT_EQ(partBox->attachedRigidbody(), rb);

    // Two colliders, then the one on the body's object goes: the part alone is the shape.
    part->transform()->SetLocalPosition(Vector3(3, 0, 0));
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(HitFromAbove(3.0f, 0.0f, hit));
    EXPECT_EQ(hit.collider.Get(), partBox);
    Destroy(own);
    Steps(1);
    EXPECT_FALSE(HitFromAbove(0.0f, 0.0f, hit));
    ASSERT_TRUE(HitFromAbove(3.0f, 0.0f, hit));
    EXPECT_EQ(hit.collider.Get(), partBox);
    EXPECT_EQ(hit.rigidbody.Get(), rb);

    // The lone part moves to the body's centre, then off it again and turns.
    part->transform()->SetLocalPosition(Vector3::zero());
    Steps(1);
    ASSERT_TRUE(HitFromAbove(0.0f, 0.0f, hit));
    EXPECT_NEAR(hit.point.y, 5.5f, 0.02f);
    EXPECT_FALSE(HitFromAbove(3.0f, 0.0f, hit));
    part->transform()->SetLocalPosition(Vector3(0, 0, -4));
    part->transform()->SetLocalEulerAngles(Vector3(90, 0, 0));
    part->GetComponent<BoxCollider>()->SetSize(Vector3(1, 3, 1));
    Steps(1);
    EXPECT_FALSE(HitFromAbove(0.0f, 0.0f, hit));
    ASSERT_TRUE(HitFromAbove(0.0f, -5.2f, hit));
    EXPECT_EQ(hit.collider.Get(), partBox);
    EXPECT_NEAR(hit.point.y, 5.5f, 0.02f);

    // The body keeps moving as one piece, where its transform says.
    rb->SetVelocity(Vector3(1, 0, 0));
    Steps(50);
    EXPECT_NEAR(body->transform()->position().x, 1.0f, 0.01f);
    ASSERT_TRUE(HitFromAbove(1.0f, -4.0f, hit));
    EXPECT_EQ(hit.collider.Get(), partBox);
}

// Filters set while a body already rests on the ground take effect at once.
TEST_F(BodyShapeTest, FiltersSetDuringAContactLetTheBodyFall)
{
    // parts: the objects whose colliders make up the body.
    using Parts = std::vector<GameObject*>;
    struct Case {
        const char* name;
        std::function<void(const Parts& parts, GameObject* ground)> apply;
    };
    const Case cases[] = {
        {"IgnoreCollision",
         [](const Parts& parts, GameObject* ground) {
             for (GameObject* p : parts) {
                 Physics::IgnoreCollision(p->GetComponent<Collider>(), ground->GetComponent<Collider>());
             }
         }},
        {"IgnoreLayerCollision", [](const Parts&, GameObject*) { Physics::IgnoreLayerCollision(0, 9); }},
        {"objects moved to an ignored layer",
         [](const Parts& parts, GameObject*) {
             Physics::IgnoreLayerCollision(0, 12);
             for (GameObject* p : parts) p->layer = 12;
         }},
        {"ground moved to an ignored layer",
         [](const Parts&, GameObject* ground) {
             Physics::IgnoreLayerCollision(9, 13);
             ground->layer = 13;
         }},
    };
    // With one collider, and with a second one inside the first (a compound body).
    for (const bool twoColliders : {false, true}) {
        for (const Case& c : cases) {
            Runtime::Shutdown();
            Physics::Reset();
            GameObject* ground = Ground();
            GameObject* box = DynamicBox("Box", Vector3(0, 0.6f, 0));
            box->layer = 9;
            Parts parts{box};
            if (twoColliders) {
                GameObject* inner = Box("Inner", Vector3(0, 0.6f, 0.2f), Vector3(0.5f, 0.5f, 0.5f), 9);
                inner->transform()->SetParent(box->transform(), true);
                parts.push_back(inner);
            }
            auto* log = box->AddComponent<TestSupport::ContactLog>();
            Steps(30);
            ASSERT_NEAR(box->transform()->position().y, 0.5f, 0.03f) << c.name << twoColliders;
            ASSERT_GE(log->Count("CollisionStay"), 1) << c.name << twoColliders;
            c.apply(parts, ground);
            Steps(30);
            EXPECT_LT(box->transform()->position().y, -1.0f) << c.name << twoColliders;
            EXPECT_EQ(log->Count("CollisionExit"), 1) << c.name << twoColliders;
        }
    }
}

// Two single-collider bodies meeting: each hears of the other's collider and body.
TEST_F(BodyShapeTest, BodiesMeetingNameEachOthersColliderAndBody)
{
    Ground();
    GameObject* lower = DynamicBox("Lower", Vector3(0, 0.5f, 0));
    GameObject* upper = GameObject::Create("Upper");
    upper->transform()->SetPosition(Vector3(0, 2.5f, 0));
    auto* ball = upper->AddComponent<SphereCollider>();
    upper->AddComponent<Rigidbody>();
    auto* lowerLog = lower->AddComponent<TestSupport::ContactLog>();
    auto* upperLog = upper->AddComponent<TestSupport::ContactLog>();
    Steps(60);
    ASSERT_TRUE(lowerLog->Has("CollisionEnter:Upper"));
    ASSERT_TRUE(upperLog->Has("CollisionEnter:Lower"));
    const Collision* fromUpper = nullptr;
    for (const Collision& c : lowerLog->collisions) {
        if (c.collider.Get() == ball) fromUpper = &c;
    }
    ASSERT_NE(fromUpper, nullptr);
    EXPECT_EQ(fromUpper->rigidbody.Get(), upper->GetComponent<Rigidbody>());
    ASSERT_GT(fromUpper->contactCount(), 0);
    // Normals point towards the receiving side: the ball is above, so up from the box is down.
    EXPECT_LT(fromUpper->GetContact(0).normal.y, -0.9f);
    EXPECT_EQ(fromUpper->GetContact(0).thisCollider.Get(), lower->GetComponent<Collider>());
    EXPECT_NEAR(upper->transform()->position().y, 1.5f, 0.05f);
}

} // namespace
