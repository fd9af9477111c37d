/*
 * Exercises navigation from end to end: box colliders are baked into a mesh, the mesh answers path
 * and position queries, and agents walk on it as frames are run. The fixture supplies the floor
 * and an unbaked surface; a test adds its walls, calls BuildNavMesh, and then runs a frame or more
 * before it expects an agent to be on the mesh. Colliders changed after that reach the mesh
 * through UpdateNavMesh or another bake. Destinations are accepted at once but their paths arrive
 * in later frames, so the order of baking, frames and requests matters throughout.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace Engine;

namespace {

// A 40 m square floor with a baked surface, and helpers to add walls and agents.
class NavigationTest : public TestSupport::EngineFixture {
protected:
    // The floor box is 1 m high and centred at y = -0.5, so its top lies at y = 0, and it spans
    // -20 to 20 in x and z. The surface is only created here; each test bakes it once its own
    // geometry is in place.
    void SetUp() override
    {
        EngineFixture::SetUp();
        Physics::Reset();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(Vector3(40, 1, 40));
        surface = GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        Physics::Reset();
    }

    // The position is the centre of the box, so a 2 m high wall that stands on the floor needs y =
    // 1. It affects the mesh only after the next build or update.
    GameObject* Wall(const Vector3& centre, const Vector3& size)
    {
        GameObject* w = GameObject::Create("Wall");
        w->transform()->SetPosition(centre);
        w->AddComponent<BoxCollider>()->SetSize(size);
        return w;
    }

    NavMeshAgent* Agent(const Vector3& at)
    {
        GameObject* go = GameObject::Create("Agent");
        go->transform()->SetPosition(at);
        // The agent's own body must not cut a hole into the mesh.
        go->AddComponent<CapsuleCollider>();
        return go->AddComponent<NavMeshAgent>();
    }

    // Sums the straight pieces between neighbouring corners. Starting at 1 makes an empty or
    // single-corner path come out as 0.
    static float PathLength(const NavMeshPath& p)
    {
        float sum = 0.0f;
        for (std::size_t i = 1; i < p.corners.size(); ++i) sum += Vector3::Distance(p.corners[i - 1], p.corners[i]);
        return sum;
    }

    // SetUp assigns this anew, so a test that calls SetUp again must not hold on to the earlier
    // pointer.
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavigationTest, Agent_WalksAroundAWallToItsGoalReportingItsPathOnTheWay)
{
    // The wall covers x from -4 to 4 and z from -0.5 to 0.5, right across the straight line from
    // start to goal.
    Wall(Vector3(0, 1, 0), Vector3(8, 2, 1));
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent(Vector3(0, 0, -5));
    agent->SetStoppingDistance(0.2f);
    Frames(1);
    ASSERT_TRUE(agent->isOnNavMesh());

    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 5)));
    // SetDestination only files the request. Until a later frame delivers the path, the agent is
    // pending, has no path and reports an infinite remaining distance.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);
    int frames = 0;
    // The cap turns a search that never finishes into a failed assertion instead of an endless
    // loop.
    while (agent->pathPending() && frames < 20) {
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    const float first = agent->remainingDistance();
    // Round the wall's corners the way is about 6.02 + 1 + 6.02 = 13 m, so 11 separates the detour
    // from the straight line with room to spare.
    EXPECT_GT(first, 11.0f);  // longer than the straight 10 m: it goes round the wall

    float minSide = Mathf::Infinity;
    float last = first;
    bool shrinking = true;
    // The agent drops its path on arrival, which ends the loop; 600 frames is the upper limit.
    for (int i = 0; i < 600 && agent->hasPath(); ++i) {
        Frames(1);
        const Vector3 p = agent->transform()->position();
        // Only frames in which the agent is level with the wall's thickness count. There its
        // sideways distance must stay above 4, the wall's half width, or it has walked through.
        if (std::abs(p.z) < 0.5f) minSide = std::min(minSide, std::abs(p.x));
        // Distances are compared 25 frames apart and with 1 mm of slack, so small wobbles between
        // single frames do not count as growing.
        if (i % 25 == 0 && agent->hasPath()) {
            const float now = agent->remainingDistance();
            shrinking = shrinking && now < last + 1e-3f;
            last = now;
        }
    }
    EXPECT_TRUE(shrinking);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_GT(minSide, 4.0f);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), Vector3(0, 0, 5)), 0.5f);
    // The agent halts within its stopping distance of 0.2; the rest is tolerance.
    EXPECT_LE(agent->remainingDistance(), 0.25f);
    Frames(30);
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
}

TEST_F(NavigationTest, UpdateNavMesh_RebuildsOnlyTouchedTilesAndChangesThePath)
{
    ASSERT_TRUE(surface->BuildNavMesh());
    const int tiles = surface->tileCount();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(PathLength(path), 10.0f, 0.2f);

    // The return value counts rebuilt tiles, so with no collider changed it must be 0.
    EXPECT_EQ(surface->UpdateNavMesh(), 0);
    GameObject* wall = Wall(Vector3(0, 1, 0), Vector3(8, 2, 1));
    const int rebuilt = surface->UpdateNavMesh();
    EXPECT_GT(rebuilt, 0);
    // Fewer than all tiles shows that only those near the new wall were redone.
    EXPECT_LT(rebuilt, tiles);
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), NavMesh::AllAreas, path));
    EXPECT_GT(PathLength(path), 11.0f);
    // Start and end alone make two corners; more means that the path bends.
    EXPECT_GT(path.corners.size(), 2u);

    // An agent already walking picks up the change.
    wall->transform()->SetPosition(Vector3(0, 1, 20.0f + 30.0f));
    // The wall now stands at z = 50, far beyond the floor's edge at 20. The tiles it left must be
    // rebuilt too, which is why the straight path returns.
    EXPECT_GT(surface->UpdateNavMesh(), 0);
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), NavMesh::AllAreas, path));
    EXPECT_NEAR(PathLength(path), 10.0f, 0.2f);
}

TEST_F(NavigationTest, SamplePosition_FindsTheNearestMeshPointWithinReach)
{
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshHit hit;
    // The point hangs 1 m above the floor, within the reach of 2, so the hit lies straight below
    // at a distance of about 1.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(3, 1.0f, 4), hit, 2.0f));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 3.0f, 0.2f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.3f);
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(3, 10.0f, 4), hit, 2.0f));
    // The same hit object held a success before, so a failed query has to clear its flag.
    EXPECT_FALSE(hit.hit);
    // The floor ends at x = 20, which leaves 80 m to bridge with a reach of 5.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(100, 0, 0), hit, 5.0f));
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0), hit, 5.0f));
    EXPECT_TRUE(LogContains("not a number"));
}

TEST_F(NavigationTest, AgentOffTheMesh_RefusesDestinationsUntilAMeshIsBaked)
{
    NavMeshAgent* agent = Agent(Vector3(2, 0, 2));
    EXPECT_FALSE(agent->isOnNavMesh());
    // Without a mesh under it the agent refuses the request and logs why, instead of keeping the
    // goal for later.
    EXPECT_FALSE(agent->SetDestination(Vector3(5, 0, 5)));
    EXPECT_TRUE(LogContains("placed on a navigation mesh"));
    ASSERT_TRUE(surface->BuildNavMesh());
    // The agent was created before the bake and joins the mesh by itself in the next frame.
    Frames(1);
    EXPECT_TRUE(agent->isOnNavMesh());
    // Old lines are dropped so that the next check can only match a message logged from here on.
    logLines.clear();
    EXPECT_FALSE(agent->SetDestination(Vector3(200, 0, 0)));
    EXPECT_TRUE(LogContains("not near the navigation mesh"));
    EXPECT_FALSE(agent->SetDestination(Vector3(0, std::numeric_limits<float>::infinity(), 0)));
    EXPECT_FALSE(agent->hasPath());
    // A reachable goal is still accepted after the refusals, so they leave the agent usable.
    EXPECT_TRUE(agent->SetDestination(Vector3(5, 0, 5)));
}

TEST_F(NavigationTest, Agent_TurnsTowardsItsWayAndCanBeStoppedWarpedAndReset)
{
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent(Vector3(0, 0, 0));
    Frames(1);
    ASSERT_TRUE(agent->SetDestination(Vector3(10, 0, 0)));
    Frames(40);
    EXPECT_GT(agent->transform()->position().x, 1.0f);
    // A yaw of 90 degrees faces +x, the direction of travel.
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 90.0f, 10.0f);

    agent->SetIsStopped(true);
    // These frames let the agent brake; only afterwards is its position taken as the one it must
    // hold.
    Frames(40);
    const Vector3 held = agent->transform()->position();
    Frames(10);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), held), 0.02f);
    // Stopping pauses the walk but keeps the path, so clearing the flag resumes it.
    EXPECT_TRUE(agent->hasPath());
    agent->SetIsStopped(false);

    // With updatePosition off the agent goes on moving in the simulation, visible in nextPosition,
    // while its transform stays where it was.
    agent->updatePosition = false;
    const Vector3 frozen = agent->transform()->position();
    Frames(20);
    EXPECT_EQ(agent->transform()->position(), frozen);
    EXPECT_GT(agent->nextPosition().x, frozen.x + 0.2f);
    agent->updatePosition = true;

    // A warp moves the transform at once, without a frame in between, and discards the current
    // path.
    ASSERT_TRUE(agent->Warp(Vector3(-8, 0, -8)));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(agent->transform()->position().x, -8.0f, 0.1f);
    ASSERT_TRUE(agent->SetDestination(Vector3(-8, 0, 8)));
    Frames(10);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // No path means 0 here, unlike the infinity reported while a path is pending.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_FALSE(agent->Warp(Vector3(500, 0, 500)));
}

// A standing agent's transform is left alone (writing it would mark every child moved and
// make the physics sync them again), yet the transform still follows the crowd whenever the
// crowd moves the agent: walking, arriving, stopping, or shoved aside by a passer-by.
TEST_F(NavigationTest, Agent_StandingStillIsNotWrittenButEveryMoveOfTheCrowdReachesItsTransform)
{
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* stander = Agent(Vector3(0, 0, 0));
    NavMeshAgent* walker = Agent(Vector3(-8, 0, 0.2f));
    stander->SetStoppingDistance(0.1f);
    walker->SetStoppingDistance(0.1f);
    Frames(2);
    ASSERT_TRUE(stander->isOnNavMesh());
    ASSERT_TRUE(walker->isOnNavMesh());
    // A child's change version rises when its parent is written, so it reveals writes to the
    // stander's transform that comparing positions could miss.
    const Transform* child = nullptr;
    {
        GameObject* part = GameObject::Create("Part");
        part->transform()->SetParent(stander->transform(), false);
        child = part->transform();
    }

    struct Phase {
        const char* name;
        // Runs once before the measured frames. It must return void, since ASSERT_TRUE leaves its
        // function with a bare return; inside a lambda that ends the lambda, not the test.
        std::function<void()> start;
        int frames;
        enum { Still, Moves, Either } stander;   // what the stander's transform does in the phase
    };
    const Vector3 goal(0, 0, -8);
    // The phases build on each other: each starts from wherever the previous one left the two
    // agents, so their order cannot be changed freely.
    const std::vector<Phase> phases = {
        {"both standing", [] {}, 30, Phase::Still},
        // The walker's line passes through the stander, which may be pushed aside.
        {"passer-by", [&] { ASSERT_TRUE(walker->SetDestination(Vector3(8, 0, 0.2f))); }, 300, Phase::Either},
        {"stander walks to a goal", [&] { ASSERT_TRUE(stander->SetDestination(goal)); }, 200, Phase::Moves},
        {"stander stands at its goal", [] {}, 30, Phase::Still},
        {"stander walks on and is stopped", [&] {
             ASSERT_TRUE(stander->SetDestination(Vector3(-8, 0, 8)));
             // The walk and the braking happen inside start, before the baseline is taken, so the
             // 30 measured frames cover only an agent at rest.
             Frames(20);
             stander->SetIsStopped(true);
             Frames(60);
         }, 30, Phase::Still},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        phase.start();
        // The baselines are read after start, so whatever the phase's setup did is not counted as
        // a move.
        const std::uint64_t before = child->ChangeVersion();
        const Vector3 from = stander->transform()->position();
        for (int i = 0; i < phase.frames; ++i) {
            Frames(1);
            // Checked on every frame and for both agents: skipping a write must never leave a
            // transform behind the crowd's own position.
            for (NavMeshAgent* a : {stander, walker}) {
                ASSERT_LT(Vector3::Distance(a->transform()->position(), a->nextPosition()), 1e-4f)
                    << a->gameObject()->name << " at frame " << i;
            }
        }
        // The Either phase falls through both branches, because whether the stander gets pushed is
        // not fixed.
        if (phase.stander == Phase::Moves) {
            EXPECT_GT(child->ChangeVersion(), before);
            EXPECT_GT(Vector3::Distance(stander->transform()->position(), from), 0.05f);
        } else if (phase.stander == Phase::Still) {
            EXPECT_EQ(child->ChangeVersion(), before);
            EXPECT_EQ(stander->transform()->position(), from);
        }
    }
    // The walker has had all frames since the second phase to cover its 16 m.
    EXPECT_LT(Vector3::Distance(walker->transform()->position(), Vector3(8, 0, 0.2f)), 0.5f);
}

// Agents the crowd's update would leave as they are sit it out. Over a scene of standers alone,
// in rows, overlapping, passed by walkers, given a goal late, stopped beside others and next to a
// wall built midway, every agent ends every frame exactly where it does when all are updated.
TEST_F(NavigationTest, Crowd_AgentsSittingOutMoveExactlyAsWhenEveryAgentIsUpdated)
{
    // Builds a fresh world, plays the same script in it and returns every agent's position and
    // facing for each frame. Only the sit-out switch differs between the runs, so any difference
    // in the tracks comes from it. satOut receives the number of skipped agent updates, summed
    // over the frames.
    auto run = [&](bool sitOut, int& satOut) {
        detail::NavSystem::SetSitOut(sitOut);
        // The fixture has already set up one world, so it is torn down by hand before SetUp builds
        // the next one. Both runs thus start alike.
        Runtime::Shutdown();
        Physics::Reset();
        SetUp();
        // The lambda returns a value, so the ASSERT macros, which need a void function, cannot be
        // used in it.
        EXPECT_TRUE(surface->BuildNavMesh());
        std::vector<NavMeshAgent*> agents;
        auto add = [&](const Vector3& at) {
            agents.push_back(Agent(at));
            return agents.back();
        };
        add(Vector3(-15, 0, -15));                                  // alone all along
        // The spacing of 3.3 m keeps these ten apart, from x = -15 to 14.7.
        for (int i = 0; i < 10; ++i) add(Vector3(-15.0f + 3.3f * static_cast<float>(i), 0, -18));  // a crowd standing apart
        for (int i = 0; i < 6; ++i) add(Vector3(-6.0f + 1.5f * static_cast<float>(i), 0, 4));  // a row
        add(Vector3(8, 0, -8));
        add(Vector3(8.3f, 0, -8));                                  // overlapping pair
        NavMeshAgent* late = add(Vector3(12, 0, 12));               // gets a goal at frame 150
        NavMeshAgent* byWall = add(Vector3(-12, 0, -4));            // a wall goes up beside it
        NavMeshAgent* through = add(Vector3(-14, 0, 4.2f));         // walks along the row
        NavMeshAgent* stopper = add(Vector3(14, 0, -14));           // stops beside the pair
        Frames(2);
        EXPECT_TRUE(through->SetDestination(Vector3(14, 0, 4.2f)));
        EXPECT_TRUE(stopper->SetDestination(Vector3(9, 0, -9.2f)));
        std::vector<Vector3> track;
        satOut = 0;
        for (int frame = 0; frame < 400; ++frame) {
            if (frame == 150) {
                // The goal lies in the middle of the row, half a metre from the agent standing at
                // (-3, 0, 4), so agents at rest are disturbed late in the run.
                EXPECT_TRUE(late->SetDestination(Vector3(-3, 0, 4.5f)));
            }
            if (frame == 220) {
                // The wall's near face is at z = -3.4, 0.6 m from the agent at z = -4, so the mesh
                // changes right beside someone standing still.
                Wall(Vector3(-12, 1, -3.2f), Vector3(4, 2, 0.4f));
                EXPECT_GT(surface->UpdateNavMesh(), 0);
            }
            Frames(1);
            satOut += detail::NavSystem::SatOutLastUpdate();
            for (const NavMeshAgent* a : agents) {
                // Two entries per agent and frame, position and then facing; the failure message
                // below decodes its index from this layout.
                track.push_back(a->transform()->position());
                track.push_back(a->transform()->eulerAngles());
            }
        }
        (void)byWall;
        // The switch is static and outlives the run, so it is turned back on for whatever follows.
        detail::NavSystem::SetSitOut(true);
        return track;
    };
    int satOut = 0, none = 0;
    const std::vector<Vector3> updatedAll = run(false, none);
    const std::vector<Vector3> someSatOut = run(true, satOut);
    // No agent may sit out while the switch is off, or both runs would take the same shortcut.
    EXPECT_EQ(none, 0);
    // Most of the standers sit most frames out, or the comparison would prove little.
    EXPECT_GT(satOut, 400 * 10);
    ASSERT_EQ(updatedAll.size(), someSatOut.size());
    // With 23 agents this is 46 entries. Index 95, for example, is frame 2, agent 1, facing: 95 /
    // 46 = 2, the remainder 3 halves to 1, and 95 is odd.
    const std::size_t perFrame = updatedAll.size() / 400;
    for (std::size_t i = 0; i < updatedAll.size(); ++i) {
        const Vector3 a = updatedAll[i], b = someSatOut[i];
        // Components are compared exactly, because the vectors' own operator== is approximate and
        // would hide a small drift.
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z)
            << "frame " << i / perFrame << ", agent " << (i % perFrame) / 2 << (i % 2 ? " facing" : " position")
            << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
    }
}

TEST_F(NavigationTest, BadSurfaceSettings_BuildNothingAndSayWhy)
{
    surface->agentRadius = -1.0f;
    EXPECT_FALSE(surface->BuildNavMesh());
    EXPECT_TRUE(LogContains("out of range"));
    EXPECT_FALSE(surface->hasData());
    // The radius is made valid again first, so the next refusal can only be due to the tile size.
    surface->agentRadius = 0.5f;
    surface->tileSize = 4;
    EXPECT_FALSE(surface->BuildNavMesh());
    surface->tileSize = 64;
    // A refused build leaves the surface usable: once both settings are valid the same object
    // bakes.
    EXPECT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(surface->hasData());
}

} // namespace

namespace {

// Solid parts take the floor inside them away, whether they stand on it, sink into it or hold
// more geometry inside; their tops and the open floor stay walkable.
TEST_F(NavigationTest, SolidParts_BuryWhatIsInsideThemAndStayWalkableOnTop)
{
    struct Part {
        Vector3 centre;
        Vector3 size;
    };
    // The buried point lies further than the 0.5 m search radius from the part's top and sides, so
    // a hit there means that floor or inner geometry survived.
    struct Case {
        const char* name;
        std::vector<Part> parts;
        Vector3 buried;  // no mesh within half a metre of here
        Vector3 top;     // mesh here
    };
    // A part's top is its centre plus half its height: the sunk block spans y from -1 to 2, so its
    // mesh is expected at 2. The shelf's top at y = 2.5 would be walkable in the open, but here
    // the block around it reaches from 0 to 6.
    const Case cases[] = {
        {"block on the floor", {{Vector3(3, 1.5f, 3), Vector3(6, 3, 6)}}, Vector3(3, 0, 3), Vector3(3, 3, 3)},
        {"block sunk into the floor", {{Vector3(3, 0.5f, 3), Vector3(6, 3, 6)}}, Vector3(3, 0, 3), Vector3(3, 2, 3)},
        {"shelf inside a tall block",
         {{Vector3(3, 3, 3), Vector3(6, 6, 6)}, {Vector3(3, 2.4f, 3), Vector3(4, 0.2f, 4)}},
         Vector3(3, 2.5f, 3),
         Vector3(3, 6, 3)},
        {"crate on the floor", {{Vector3(3, 0.5f, 3), Vector3(4, 1, 4)}}, Vector3(3, 0, 3), Vector3(3, 1, 3)},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> made;
        for (const Part& p : c.parts) made.push_back(Wall(p.centre, p.size));
        ASSERT_TRUE(surface->BuildNavMesh()) << c.name;
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::SamplePosition(c.buried, hit, 0.5f)) << c.name << " at " << hit.position.y;
        ASSERT_TRUE(NavMesh::SamplePosition(c.top, hit, 0.5f)) << c.name;
        EXPECT_NEAR(hit.position.y, c.top.y, 0.2f) << c.name;
        // The open floor well away from the part.
        EXPECT_TRUE(NavMesh::SamplePosition(Vector3(-10, 0, -10), hit, 0.5f)) << c.name;
        // The parts are destroyed and a frame is run before the next case bakes, so that one
        // case's geometry does not end up in another's mesh.
        for (GameObject* go : made) Destroy(go);
        Frames(1);
    }
}

// The agent must not be lifted onto the block's top 3 m above it: it drops off the mesh, and it
// comes back by itself once the floor under it is restored.
TEST_F(NavigationTest, AgentWhoseGroundIsBuiltOver_LeavesTheMeshAndReturnsWhenItCan)
{
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent(Vector3(3, 0, 3));
    Frames(1);
    ASSERT_TRUE(agent->isOnNavMesh());
    // A wide block now covers the agent's spot, and the mesh is updated under it.
    GameObject* block = Wall(Vector3(3, 1.5f, 3), Vector3(6, 3, 6));
    surface->UpdateNavMesh();
    // The block is solid: walkable on top, nothing left of the floor inside it.
    NavMeshHit probe;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(3, 0, 3), probe, 0.5f));
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(3, 3, 3), probe, 0.5f));
    // The agent notices the changed mesh as frames run, not within UpdateNavMesh itself.
    Frames(2);
    EXPECT_FALSE(agent->isOnNavMesh());
    // At z = 30 the block is clear of the floor, which ends at 20, so the update brings back the
    // ground at the agent's spot.
    block->transform()->SetPosition(Vector3(3, 1.5f, 30));
    surface->UpdateNavMesh();
    Frames(2);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(Vector3(-5, 0, -5)));
}

} // namespace
