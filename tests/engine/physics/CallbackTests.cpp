/*
 * Drives pairs of colliders together and apart and checks which objects hear of it, how often and
 * on which step. The tests place objects through the physics fixture, attach a ContactLog, advance
 * with Steps and then read the recorded lines. Triggers, solid contacts, child colliders, ignored
 * pairs, layers, the pair rule and objects that vanish mid-contact are covered. Where a test
 * restarts the runtime for a new case, it builds its objects again before using the pointers.
 */
#include "PhysicsFixture.h"

#include "engine/core/Lifetime.h"
#include "engine/physics/PairFilter.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::ContactLog;

namespace {

// The members are raw pointers that MakeTriggerAndVisitor fills in. After a Runtime::Shutdown or a
// Destroy they must not be used until it has run again.
class CallbackTest : public TestSupport::PhysicsFixture {
protected:
    // A static trigger box at the origin and a kinematic sphere body outside it.
    void MakeTriggerAndVisitor()
    {
        trigger = Box("Trigger", Vector3::zero(), Vector3(2, 2, 2));
        trigger->GetComponent<Collider>()->SetIsTrigger(true);
        triggerLog = trigger->AddComponent<ContactLog>();
        visitor = GameObject::Create("Visitor");
        // The box reaches x = 1 and the sphere of radius 0.5 begins at 4.5, so the two are apart
        // until a test moves the visitor.
        visitor->transform()->SetPosition(Vector3(5, 0, 0));
        visitorCollider = visitor->AddComponent<SphereCollider>();
        // The trigger box has no body, so this one is what lets the pair report. Being kinematic,
        // it stays where SetPosition puts it instead of falling.
        visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        visitorLog = visitor->AddComponent<ContactLog>();
    }

    GameObject* trigger = nullptr;
    ContactLog* triggerLog = nullptr;
    GameObject* visitor = nullptr;
    Collider* visitorCollider = nullptr;
    ContactLog* visitorLog = nullptr;
};

TEST_F(CallbackTest, Trigger_EnterStayExitReachBothObjects)
{
    MakeTriggerAndVisitor();
    // Stepping while apart shows that the enter further down comes from the move.
    Steps(2);
    EXPECT_TRUE(triggerLog->lines.empty());
    visitor->transform()->SetPosition(Vector3(0.5f, 0, 0));
    Steps(1);
    // Comparing the whole list also proves that the step of the enter sends no stay.
    EXPECT_EQ(triggerLog->lines, std::vector<std::string>{"TriggerEnter:Visitor"});
    EXPECT_EQ(visitorLog->lines, std::vector<std::string>{"TriggerEnter:Trigger"});
    Steps(3);
    EXPECT_EQ(triggerLog->Count("TriggerStay"), 3);
    EXPECT_EQ(triggerLog->Count("TriggerEnter"), 1);
    visitor->transform()->SetPosition(Vector3(5, 0, 0));
    Steps(2);
    EXPECT_EQ(triggerLog->Count("TriggerExit"), 1);
    EXPECT_EQ(visitorLog->Count("TriggerExit"), 1);
    // The last line being the exit shows that no stay followed it in the second step.
    EXPECT_EQ(triggerLog->lines.back(), "TriggerExit:Visitor");
}

TEST_F(CallbackTest, Trigger_NeedsABodyOnOneSide)
{
    GameObject* t = Box("Trigger", Vector3::zero(), Vector3(2, 2, 2));
    t->GetComponent<Collider>()->SetIsTrigger(true);
    auto* log = t->AddComponent<ContactLog>();
    // This box lies fully inside the trigger, but neither object has a Rigidbody, so the overlap
    // stays silent.
    Box("StaticInside", Vector3::zero());
    Steps(3);
    EXPECT_TRUE(log->lines.empty());
}

// Two triggers meet when one of them moves with a body, as a body's trigger part walked into a
// placed volume does, on its own object or on a child.
TEST_F(CallbackTest, Trigger_ABodysTriggerPartEntersAStaticTrigger)
{
    for (const bool onChild : {false, true}) {
        for (const bool kinematic : {false, true}) {
            SCOPED_TRACE(std::string(onChild ? "child" : "own object") + (kinematic ? ", kinematic" : ", dynamic"));
            MakeTriggerAndVisitor();
            Rigidbody* body = visitor->GetComponent<Rigidbody>();
            body->SetIsKinematic(kinematic);
            // Without this the dynamic variant would start to fall while it waits beside the
            // trigger.
            body->SetUseGravity(false);
            visitorCollider->SetIsTrigger(true);
            if (onChild) {
                // The old sphere survives until the end of the next frame. The two steps below let
                // it go before the visitor moves; otherwise both spheres could enter and the count
                // would be 2.
                Destroy(visitorCollider);
                GameObject* part = GameObject::Create("Part");
                part->transform()->SetParent(visitor->transform(), false);
                part->AddComponent<SphereCollider>()->SetIsTrigger(true);
            }
            Steps(2);
            visitor->transform()->SetPosition(Vector3(0.5f, 0, 0));
            Steps(2);
            EXPECT_EQ(triggerLog->Count("TriggerEnter"), 1) << ::testing::PrintToString(triggerLog->lines);
            // This loop keeps the runtime going, so it removes its own objects. The step after
            // carries out the deferred destruction before the next pass builds a new pair.
            Destroy(trigger);
            Destroy(visitor);
            Steps(1);
        }
    }
}

TEST_F(CallbackTest, Trigger_ExitIsSentWhenTheColliderInsideGoesAway)
{
    enum class Way { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider };
    for (Way way : {Way::DisableCollider, Way::DeactivateObject, Way::DestroyObject, Way::DestroyCollider}) {
        Runtime::Shutdown();
        Physics::Reset();
        MakeTriggerAndVisitor();
        visitor->transform()->SetPosition(Vector3::zero());
        // The first step gives the enter and the second gives one stay, which is the base for the
        // stay count below.
        Steps(2);
        ASSERT_EQ(triggerLog->Count("TriggerEnter"), 1);
        switch (way) {
        case Way::DisableCollider: visitorCollider->SetEnabled(false); break;
        case Way::DeactivateObject: visitor->SetActive(false); break;
        case Way::DestroyObject: Destroy(visitor); break;
        case Way::DestroyCollider: Destroy(visitorCollider); break;
        }
        Steps(2);
        EXPECT_EQ(triggerLog->Count("TriggerExit"), 1) << static_cast<int>(way);
        // The exit still carries the visitor's name, even when the visitor itself was destroyed.
        EXPECT_TRUE(triggerLog->Has("TriggerExit:Visitor")) << static_cast<int>(way);
        // Destruction waits for the end of the frame, after that frame's step.
        const bool deferred = way == Way::DestroyObject || way == Way::DestroyCollider;
        // Disabling or deactivating ends the contact before the next step, leaving the 1 stay
        // already logged. A destroyed collider still takes part in one more step, so 1 + 1 = 2.
        EXPECT_EQ(triggerLog->Count("TriggerStay"), deferred ? 2 : 1) << "no stay after the exit, way " << static_cast<int>(way);
    }
}

TEST_F(CallbackTest, Trigger_ExitIsSentWhenTheTriggerItselfGoesAway)
{
    MakeTriggerAndVisitor();
    visitor->transform()->SetPosition(Vector3::zero());
    Steps(1);
    trigger->GetComponent<Collider>()->SetEnabled(false);
    // No step has run since the collider was disabled: the exit is sent from within SetEnabled.
    // The steps that follow check that it is not sent a second time.
    EXPECT_TRUE(visitorLog->Has("TriggerExit:Trigger"));
    Steps(2);
    EXPECT_EQ(visitorLog->Count("TriggerExit"), 1);
}

TEST_F(CallbackTest, ChildColliderOfABody_ReportsToItsObjectAndToTheBodyObject)
{
    GameObject* t = Box("Trigger", Vector3::zero(), Vector3(4, 4, 4));
    t->GetComponent<Collider>()->SetIsTrigger(true);
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition(Vector3(10, 0, 0));
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* bodyLog = body->AddComponent<ContactLog>();
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->transform()->SetParent(body->transform(), false);
    // The body's object has no collider of its own, so whatever its log receives must have come
    // through this child.
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    auto* triggerLog = t->AddComponent<ContactLog>();

    body->transform()->SetPosition(Vector3::zero());
    Steps(1);
    EXPECT_TRUE(sensorLog->Has("TriggerEnter:Trigger"));
    EXPECT_TRUE(bodyLog->Has("TriggerEnter:Trigger"));
    // The other side is told the object that holds the collider, Sensor, and not the body's
    // object.
    EXPECT_TRUE(triggerLog->Has("TriggerEnter:Sensor"));
}

TEST_F(CallbackTest, Landing_ReportsRelativeVelocityContactsAndStayThenExit)
{
    Ground();
    GameObject* box = DynamicBox("Box", Vector3(0, 3, 0), 2.0f);
    auto* log = box->AddComponent<ContactLog>();
    auto* groundLog = GameObject::Find("Ground")->AddComponent<ContactLog>();
    // Stops on the step that reports the landing, so the velocity and contact are read fresh. The
    // limit of 100 makes a box that never lands fail the next check instead of looping forever.
    for (int i = 0; i < 100 && log->Count("CollisionEnter") == 0; ++i) Steps(1);
    ASSERT_EQ(log->Count("CollisionEnter"), 1);
    ASSERT_FALSE(log->collisions.empty());
    // This refers into the log's vector, which may reallocate as later contacts are added, so it
    // has to be read before the next Steps call.
    const Collision& hit = log->collisions.front();
    // Fallen 2.5 m: about 7 m/s, measured before the contact stopped the box.
    EXPECT_GT(hit.relativeVelocity.magnitude(), 6.0f);
    // Relative velocity is the other side's as seen by the receiver: the falling box sees the
    // ground come up, while the ground's log below has the box coming down. The normals flip in
    // the same way.
    EXPECT_GT(hit.relativeVelocity.y, 0.0f);
    EXPECT_EQ(hit.gameObject->name, "Ground");
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);
    // The box moves 0.14 m a step, so the first contact is found part-way in.
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.1f);
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
    EXPECT_LT(groundLog->collisions.front().relativeVelocity.y, -6.0f);
    EXPECT_NEAR(groundLog->collisions.front().GetContact(0).normal.y, -1.0f, 1e-3f);

    Steps(20);
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_GT(log->Count("CollisionStay"), 10);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
    // Made kinematic first, so the box stays at the height it is moved to and cannot land again.
    box->GetComponent<Rigidbody>()->SetIsKinematic(true);
    box->transform()->SetPosition(Vector3(0, 5, 0));
    Steps(2);
    EXPECT_EQ(log->Count("CollisionExit"), 1);
}

TEST_F(CallbackTest, IgnoredPairsAndLayers_FallThrough)
{
    struct Case {
        const char* name;
        bool ignorePair;
        bool ignoreLayers;
        bool fallsThrough;
    };
    const Case cases[] = {
        {"plain", false, false, false},
        {"IgnoreCollision", true, false, true},
        {"IgnoreLayerCollision", false, true, true},
    };
    for (const Case& c : cases) {
        Runtime::Shutdown();
        Physics::Reset();
        GameObject* ground = Ground();
        GameObject* box = DynamicBox("Box", Vector3(0, 1, 0));
        box->layer = 9;
        auto* log = box->AddComponent<ContactLog>();
        if (c.ignorePair) Physics::IgnoreCollision(box->GetComponent<Collider>(), ground->GetComponent<Collider>());
        if (c.ignoreLayers) Physics::IgnoreLayerCollision(0, 9);
        // Fifty steps are about one second. Free fall from y = 1 covers nearly 5 m, well below the
        // -1 limit, while a box that lands rests at 0.5.
        Steps(50);
        EXPECT_EQ(box->transform()->position().y < -1.0f, c.fallsThrough) << c.name;
        EXPECT_EQ(log->Count("CollisionEnter") == 0, c.fallsThrough) << c.name;
    }
}

TEST_F(CallbackTest, IgnoreCollision_EndsWhenEitherColliderIsDisabled)
{
    GameObject* ground = Ground();
    GameObject* box = DynamicBox("Box", Vector3(0, 5, 0));
    auto* a = box->GetComponent<Collider>();
    auto* b = ground->GetComponent<Collider>();
    Physics::IgnoreCollision(a, b);
    EXPECT_TRUE(Physics::GetIgnoreCollision(a, b));
    // Turning one of the two colliders off and on again is enough to forget the ignored pair, so
    // the box must land below.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_FALSE(Physics::GetIgnoreCollision(a, b));
    Steps(80);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(CallbackTest, LayerCollisionMatrix_AlsoFiltersTriggers)
{
    MakeTriggerAndVisitor();
    visitor->layer = 16;
    trigger->layer = 17;
    Physics::IgnoreLayerCollision(16, 17);
    visitor->transform()->SetPosition(Vector3::zero());
    Steps(2);
    EXPECT_TRUE(triggerLog->lines.empty());
    // Passing false lets the layers meet again. The visitor has not moved, so the overlap already
    // there must be picked up by the next step.
    Physics::IgnoreLayerCollision(16, 17, false);
    Steps(1);
    EXPECT_TRUE(triggerLog->Has("TriggerEnter:Visitor"));
}

// The game's pair rule: keeps apart any pair with an object of this tag.
std::string g_KeptApartTag;
// Returns true when the pair may meet. The tag is read at the moment of asking, so a test changes
// the rule by assigning g_KeptApartTag, without installing the function again.
bool KeepTaggedApart(const Collider& a, const Collider& b)
{
    return a.gameObject()->tag != g_KeptApartTag && b.gameObject()->tag != g_KeptApartTag;
}

TEST_F(CallbackTest, PairFilter_KeepsTriggersAndBodiesApartAndIsAskedAgainOnRebuild)
{
    struct Case {
        const char* name;
        const char* kept;  // the tag the rule refuses
        bool meets;
    };
    const Case cases[] = {{"the rule passes the pair", "Other", true}, {"the rule refuses the visitor", "Visitor", false}};
    for (const Case& c : cases) {
        Runtime::Shutdown();
        Physics::Reset();
        g_KeptApartTag = c.kept;
        SetPhysicsPairFilter(&KeepTaggedApart);
        MakeTriggerAndVisitor();
        visitor->tag = "Visitor";
        visitor->transform()->SetPosition(Vector3::zero());
        GameObject* ground = Ground();
        // Placed 20 m away so that this box, which has the same tag as the visitor, cannot touch
        // the trigger and add lines to its log.
        GameObject* box = DynamicBox("Box", Vector3(20, 1, 0));
        box->tag = "Visitor";
        Steps(50);
        EXPECT_EQ(triggerLog->Has("TriggerEnter:Visitor"), c.meets) << c.name;
        EXPECT_EQ(box->transform()->position().y > 0.0f, c.meets) << c.name << ": the box stands on the ground";
        (void)ground;
    }

    // A collider whose tag changes is asked again once it is rebuilt.
    triggerLog->lines.clear();
    // Works on the objects of the last case, where the rule refuses "Visitor". With the new tag
    // the rule would pass the pair.
    visitor->tag = "Welcome";
    // The new radius forces the rebuild. The cast holds because MakeTriggerAndVisitor stores a
    // SphereCollider in this pointer.
    static_cast<SphereCollider*>(visitorCollider)->SetRadius(0.6f);
    Steps(2);
    EXPECT_TRUE(triggerLog->Has("TriggerEnter:Visitor"));

    // Pairs that met are asked at every step: refused now, the contact ends with an exit.
    g_KeptApartTag = "Welcome";
    Steps(2);
    EXPECT_EQ(triggerLog->Count("TriggerExit"), 1);
    // Later tests must not be asked this rule. The checks above are all EXPECT, so a failing one
    // does not return before this line.
    SetPhysicsPairFilter(nullptr);
}

// A wide trigger on its own layer is not paired with the bodies it spans; a part that a body
// gains later, on a layer that meets the trigger, is.
TEST_F(CallbackTest, TriggerAndBody_PairOnlyThroughPartsThatMeet)
{
    Physics::IgnoreLayerCollision(9, 16);
    GameObject* volume = Box("Volume", Vector3::zero(), Vector3(10, 10, 10), 16);
    volume->GetComponent<Collider>()->SetIsTrigger(true);
    auto* log = volume->AddComponent<ContactLog>();
    GameObject* body = GameObject::Create("Walker");
    body->layer = 9;
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    body->AddComponent<CapsuleCollider>();
    // The walker stands at the centre of the volume from the start, so only the ignored layers 9
    // and 16 can explain the empty log.
    Steps(3);
    EXPECT_TRUE(log->lines.empty());
    GameObject* part = GameObject::Create("Marker");
    part->transform()->SetParent(body->transform(), false);
    part->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    // Layer 16 is ignored against 9 but not against itself, so this part meets the volume although
    // its body's object does not.
    part->layer = 16;
    part->AddComponent<BoxCollider>();
    Steps(2);
    EXPECT_TRUE(log->Has("TriggerEnter:Marker")) << "the later part meets the volume";
    EXPECT_EQ(log->Count("TriggerEnter"), 1) << "the walker's own capsule does not";
}

TEST_F(CallbackTest, CallbackThatDestroysOrDisables_DoesNotBreakTheStep)
{
    struct Disabler : public MonoBehaviour {
        QV_COMPONENT(Disabler)
    public:
        void OnTriggerEnter(Collider* other) override
        {
            // Deactivation takes effect inside the callback, while the step is still reporting
            // contacts; Destroy waits for the end of the frame.
            other->gameObject()->SetActive(false);
            Destroy(gameObject());
        }
    };
    MakeTriggerAndVisitor();
    trigger->AddComponent<Disabler>();
    visitor->transform()->SetPosition(Vector3::zero());
    Steps(3);
    EXPECT_FALSE(visitor->activeSelf());
    EXPECT_EQ(GameObject::Find("Trigger"), nullptr);
    // The visitor must hear of the enter too, even though the trigger's own callback switches it
    // off.
    EXPECT_TRUE(visitorLog->Has("TriggerEnter:Trigger"));
}

} // namespace
