// Parts the world moves itself (a walker's kinematic body and the trigger volumes that follow it)
// keep loose bounds in the broadphase and are not re-sorted at every step; what they meet must
// still start and end on the step the shapes themselves meet and part.
#include "PhysicsFixture.h"

#include "engine/core/Lifetime.h"
#include "engine/physics/PairFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using TestSupport::ContactLog;

namespace {

class MovingBoundsTest : public TestSupport::PhysicsFixture {
protected:
    // A kinematic walker: its capsule (radius 0.5) on its own object and a 3 m trigger sphere on
    // a child that only follows it, as a creature's sight volume does.
    void MakeWalker(float x)
    {
        walker = GameObject::Create("Walker");
        walker->transform()->SetPosition(Vector3(x, 0, 0));
        auto* body = walker->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        walker->AddComponent<CapsuleCollider>();
        GameObject* sensor = GameObject::Create("Sensor");
        sensor->transform()->SetParent(walker->transform(), false);
        auto* sphere = sensor->AddComponent<SphereCollider>();
        sphere->SetRadius(SensorRadius);
        sphere->SetIsTrigger(true);
    }

    static constexpr float SensorRadius = 3.0f;
    GameObject* walker = nullptr;
};

// Where the walker stands at each step.
using Path = std::vector<float>;

Path Walk(Path path, float to, float stride)
{
    float x = path.empty() ? 0.0f : path.back();
    const float dir = to > x ? 1.0f : -1.0f;
    while ((to - x) * dir > 1e-4f) {
        x += dir * std::min(stride, std::abs(to - x));
        path.push_back(x);
    }
    return path;
}

Path Rest(Path path, int steps)
{
    for (int i = 0; i < steps; ++i) path.push_back(path.back());
    return path;
}

// The steps on which a shape of half width `reach` round the walker enters and leaves the 2 m
// box at the origin (touching faces do not count; the paths keep clear of them).
std::vector<std::string> Expected(const Path& path, float reach, const std::string& who)
{
    std::vector<std::string> events;
    bool inside = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const bool now = std::abs(path[i]) < 1.0f + reach;
        if (now != inside) events.push_back(std::to_string(i) + (now ? " enter " : " exit ") + who);
        inside = now;
    }
    return events;
}

TEST_F(MovingBoundsTest, WalkersPartsMeetAndPartFromAVolumeOnTheStepTheirShapesDo)
{
    struct Case {
        const char* name;
        Path path;
    };
    const Case cases[] = {
        {"walks straight through", Walk({-9.15f}, 9.15f, 0.4f)},
        {"rests with its sensor inside, then walks out the far side",
         Walk(Rest(Walk({-9.15f}, -3.35f, 0.4f), 40), 9.15f, 0.4f)},
        {"rests just outside, then creeps in by 1 cm a step",
         Walk(Rest(Walk({-9.15f}, -4.155f, 0.5f), 40), -3.7f, 0.01f)},
        {"creeps out again after resting inside", Walk(Rest(Walk({-1.205f}, -1.705f, 0.01f), 30), -4.305f, 0.01f)},
        {"is put across and back again", {-9.15f, -9.15f, 0.3f, 0.3f, -9.15f, -9.15f, 9.15f, 0.3f, 0.3f}},
        {"turns back at the edge", Walk(Walk({-9.15f}, -3.35f, 0.3f), -9.15f, 0.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Shutdown();
        Physics::Reset();
        GameObject* volume = Box("Volume", Vector3::zero(), Vector3(2, 2, 2));
        volume->GetComponent<Collider>()->SetIsTrigger(true);
        auto* log = volume->AddComponent<ContactLog>();
        MakeWalker(c.path.front());
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            walker->transform()->SetPosition(Vector3(c.path[i], 0, 0));
            log->lines.clear();
            Steps(1);
            for (const std::string& line : log->lines) {
                if (line.rfind("TriggerStay", 0) == 0) continue;
                const bool enter = line.rfind("TriggerEnter", 0) == 0;
                seen.push_back(std::to_string(i) + (enter ? " enter " : " exit ") + line.substr(line.find(':') + 1));
            }
        }
        std::vector<std::string> expected = Expected(c.path, 0.5f, "Walker");
        for (const std::string& e : Expected(c.path, SensorRadius, "Sensor")) expected.push_back(e);
        std::sort(seen.begin(), seen.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
        EXPECT_FALSE(expected.empty());
    }
}

// A dynamic box resting on the ground is pushed by a kinematic walker that stood still beside
// it for a while, from the step the capsule reaches it.
TEST_F(MovingBoundsTest, AWalkerThatRestedStillPushesWhatItWalksInto)
{
    Ground(-1.0f);
    GameObject* box = DynamicBox("Crate", Vector3(3.0f, -0.5f, 0));
    MakeWalker(0.0f);
    Steps(120);
    const float restX = box->transform()->position().x;
    EXPECT_NEAR(restX, 3.0f, 0.01f) << "the walker 2 m away leaves it be";
    for (int i = 0; i < 60; ++i) {
        walker->transform()->SetPosition(Vector3(0.04f * static_cast<float>(i), 0, 0));
        Steps(1);
    }
    // The capsule's face reaches the crate's (2.5 m) after 50 steps and goes on 0.36 m; a teleported
    // kinematic body pushes softly.
    EXPECT_GT(box->transform()->position().x, restX + 0.15f);
}

// The rule refuses any pair with a collider that carries data.
bool RefuseMarked(const Collider& a, const Collider& b) { return a.pairRuleData() == nullptr && b.pairRuleData() == nullptr; }

TEST_F(MovingBoundsTest, PairRuleData_ANewValueHasTheCollidersPairsChosenAgain)
{
    SetPhysicsPairFilter(&RefuseMarked);
    GameObject* volume = Box("Volume", Vector3::zero(), Vector3(2, 2, 2));
    volume->GetComponent<Collider>()->SetIsTrigger(true);
    auto* log = volume->AddComponent<ContactLog>();
    MakeWalker(0.0f);
    Collider* capsule = walker->GetComponent<Collider>();
    int mark = 0;
    capsule->SetPairRuleData(&mark);
    Steps(3);
    EXPECT_FALSE(log->Has("TriggerEnter:Walker")) << "refused while marked";
    EXPECT_TRUE(log->Has("TriggerEnter:Sensor"));

    // Cleared, the pair the rule refused is offered again although nothing moved.
    log->lines.clear();
    capsule->SetPairRuleData(nullptr);
    Steps(1);
    EXPECT_TRUE(log->Has("TriggerEnter:Walker"));

    // Marked again, the pair ends at the next step.
    log->lines.clear();
    capsule->SetPairRuleData(&mark);
    Steps(1);
    EXPECT_TRUE(log->Has("TriggerExit:Walker"));

    // A copy belongs to whoever set up the copy: it does not carry the original's value.
    GameObject* copy = Instantiate(walker, Vector3(0.2f, 0, 0), Quaternion::identity());
    copy->name = "Copy";
    EXPECT_EQ(copy->GetComponent<Collider>()->pairRuleData(), nullptr);
    Steps(1);
    EXPECT_TRUE(log->Has("TriggerEnter:Copy"));
    SetPhysicsPairFilter(nullptr);
}

} // namespace
