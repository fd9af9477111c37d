/*
 * Spawns AI characters and a player in a simulated world and checks how the AIs switch modes, see,
 * hear, chase, flee, get recalled and deal damage. A typical test places the characters around a
 * floor point, either calls a rule directly or lets time run in small steps, and then reads the
 * mode, the locked target, the health or the reported messages. Direct calls such as CheckSight
 * give their answer at once, while trigger pairs, walking and destruction need time to pass. The
 * player is shared by the whole fixture, so a test that needs it elsewhere has to move it before
 * the check.
 */
#include "combat/AiTestWorld.h"

#include "combat/ai/AIExplosionDamage.h"
#include "combat/ai/AIMeleeDamage.h"
#include "combat/ai/AIRangedDamage.h"
#include "combat/ai/AISightArea.h"
#include "combat/ai/AISightTrigger.h"
#include "core/types/Common.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Random.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

using TestSupport::AiTestWorld;

namespace {

using Level = Global::Debugging::MessageLevel;
using Aggro = Global::Types::AIType::Aggressiveness;
using Difficulty = Global::Types::DifficultyType::Difficulty;

// Loses every chance roll, so a hit adds no status (a bleed would take more health).
class NoLuckSource final : public Engine::IRandomSource {
public:
    std::uint32_t NextUInt() override { return 0; }
    float NextFloat01() override { return 0.5f; }
    // Gives the largest value of the half-open range, for example 9 for (0, 10). An empty or
    // reversed range gives a back, not a number below it.
    int NextRange(int a, int b) override { return b > a ? b - 1 : a; }
};

// Holds the scripted source for one scope.
struct NoLuck {
    NoLuck() { Engine::Random::SetSource(std::make_shared<NoLuckSource>()); }
    // The source is set for the whole process, so it is cleared when the scope ends; otherwise
    // later tests would go on rolling with the scripted values.
    ~NoLuck() { Engine::Random::SetSource(nullptr); }
    // A copy would clear the source in its own destructor while the first holder still counts on
    // it.
    NoLuck(const NoLuck&) = delete;
    NoLuck& operator=(const NoLuck&) = delete;
};

class AiTest : public AiTestWorld {
protected:
    void SetUp() override
    {
        AiTestWorld::SetUp();
        SpawnPlayer();
        // An unrotated AI at the floor point looks along positive z, so the player starts 20 m
        // behind it and is not sighted before the test moves it.
        PlacePlayer(floor + Engine::Vector3(0, 0, -20));
    }

    // The AI looks at the player and locks on when it sees it.
    void Lock(AISetup* ai)
    {
        // Brings the physics scene up to the transforms set just before, so that the sight check
        // meets the bodies where they stand now.
        Engine::Physics::SyncTransforms();
        Brain(ai)->CheckSight(setup->transform());
        // A failed ASSERT leaves only this helper and the calling test goes on, so errors that
        // follow in the test may stem from a lock that was missing here.
        ASSERT_EQ(ai->TargetLocked.Get(), setup->transform());
    }
    void ChaseRounds(AISetup* ai)
    {
        // No time passes between the rounds: the AI stays where it stands, and only its decision,
        // its target and its destination can change.
        for (int i = 0; i < 4; ++i) Brain(ai)->CheckSightToTarget();
    }
};

TEST_F(AiTest, Modes_EntriesAndIgnores)
{
    // About 36 m from the roamer and 43 m from the sleeper at the start, well beyond the 20 m of
    // sight, so neither locks on while the modes are checked.
    PlacePlayer(floor + Engine::Vector3(28, 0, -28));
    // Passing false spawns an AI that roams at once; with the argument left out it starts idle, as
    // the next AI does.
    AISetup* awake = Zombie(floor + Engine::Vector3(5, 0, 0), false);
    AISetup* sleeper = Zombie(floor + Engine::Vector3(-5, 0, 0));
    EXPECT_EQ(Brain(awake)->Mode(), Mode::Roam);
    EXPECT_EQ(Brain(sleeper)->Mode(), Mode::Idle);
    const Engine::Vector3 sleeperAt = sleeper->transform()->position();
    Seconds(3.0f);
    EXPECT_LT(Engine::Vector3::Distance(sleeper->transform()->position(), sleeperAt), 0.01f) << "a sleeper stays";

    struct Case {
        const char* what;
        AISetup* ai;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // that captures would not convert to it.
        void (*act)(AIMovement*);
        Mode expected;
        bool active;
    };
    // The rows share two AIs and run in order, each starting from the mode the row before it left.
    // Switching on again, for instance, proves something only because the AI was switched off
    // earlier, so rows can't be moved or dropped on their own.
    const Case cases[] = {
        {"a noise wakes a sleeper", sleeper, [](AIMovement* b) { b->HeardNoise(b->transform()->position()); },
         Mode::HearNoise, true},
        {"another noise keeps it hearing", sleeper, [](AIMovement* b) { b->HeardNoise(b->transform()->position()); },
         Mode::HearNoise, true},
        {"a roamer hears", awake, [](AIMovement* b) { b->HeardNoise(b->transform()->position()); }, Mode::HearNoise,
         true},
        {"switched off", awake, [](AIMovement* b) { b->ToggleExistence(false); }, Mode::None, false},
        {"off again changes nothing", awake, [](AIMovement* b) { b->ToggleExistence(false); }, Mode::None, false},
        {"a switched-off AI changes no mode", awake,
         [](AIMovement* b) { b->ToggleRoamingMode(AIMovement::RoamingMode::Roam); }, Mode::None, false},
        {"on again restarts in its spawn state", awake, [](AIMovement* b) { b->ToggleExistence(true); }, Mode::Roam,
         true},
        {"on again changes nothing", awake, [](AIMovement* b) { b->ToggleExistence(true); }, Mode::Roam, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(Brain(c.ai));
        EXPECT_EQ(Brain(c.ai)->Mode(), c.expected);
        EXPECT_EQ(Brain(c.ai)->IsActive(), c.active);
        EXPECT_EQ(c.ai->gameObject()->activeSelf(), c.active);
    }

    // Arrival at the noise: roaming like an awake one.
    Seconds(8.0f);
    // The noises were raised at the AI's own position, so there is no real distance to walk before
    // it counts as arrived.
    EXPECT_EQ(Brain(sleeper)->Mode(), Mode::Roam);

    PlacePlayer(sleeper->transform()->position() + Engine::Vector3(0, 0, 3) * 1.0f);
    // Roaming may have turned it any way; identity makes it face positive z, where the player now
    // stands 3 m off.
    sleeper->transform()->SetRotation(Engine::Quaternion::identity());
    Lock(sleeper);
    EXPECT_EQ(Brain(sleeper)->Mode(), Mode::TargetSighted);
    Brain(sleeper)->HeardNoise(floor + Engine::Vector3(20, 0, 20));
    EXPECT_EQ(Brain(sleeper)->Mode(), Mode::TargetSighted) << "a chase ignores noises";
}

// The rows pin down two ranges: a wide forward one that still sees 19.5 m away at 80 degrees, and
// a short one to the sides that sees at 120 degrees from 2.5 m but not from 5 m. A wall on the
// line of sight blocks even a target straight ahead.
TEST_F(AiTest, Sight_ConeRangesWallsAndChildColliders)
{
    AISetup* ai = Zombie(floor);
    const Engine::Vector3 eye = floor;
    struct Case {
        const char* what;
        float distance;
        float degrees;
        bool wall;
        bool seen;
    };
    const Case cases[] = {
        {"120 degrees at 5 m: only the 3 m side range", 5.0f, 120.0f, false, false},
        {"120 degrees at 2.5 m", 2.5f, 120.0f, false, true},
        {"80 degrees at 19.5 m", 19.5f, 80.0f, false, true},
        {"straight ahead beyond 20 m", 21.0f, 0.0f, false, false},
        {"straight ahead at 10 m behind a wall", 10.0f, 0.0f, true, false},
        {"straight ahead at 10 m", 10.0f, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A lock left over from the row before would pass for a sighting in this one.
        ai->TargetLocked.Reset();
        GameObject* wall = nullptr;
        if (c.wall) {
            wall = GameObject::Create("Wall");
            // Half way to the player, so 5 m out in the 10 m row. With its centre at 1.5 m the 3 m
            // high box stands on the floor. It isn't turned with the angle, so its 4 m width lies
            // across the view only for a row at or near 0 degrees.
            wall->transform()->SetPosition(Around(eye, c.distance * 0.5f, c.degrees) + Engine::Vector3(0, 1.5f, 0));
            wall->AddComponent<Engine::BoxCollider>()->SetSize({4.0f, 3.0f, 0.3f});
        }
        PlacePlayer(Around(eye, c.distance, c.degrees));
        Brain(ai)->CheckSight(setup->transform());
        EXPECT_EQ(ai->TargetLocked.Get() == setup->transform(), c.seen);
        if (wall != nullptr) {
            Engine::Destroy(wall);
            // Lets the destruction take effect before the next row, which puts the player at the
            // same place and expects a clear view.
            Seconds(Step);
        }
    }

    // A character whose body collider sits on a child: a hit there is a hit on the character.
    ai->TargetLocked.Reset();
    // Takes the player out of view, so that a lock made from here on can only be on the stranger.
    PlacePlayer(floor + Engine::Vector3(0, 0, -30));
    GameObject* other = GameObject::Create("Stranger");
    other->transform()->SetPosition(floor + Engine::Vector3(0, 0, 6));
    GameObject* part = GameObject::Create("Torso");
    part->transform()->SetParent(other->transform(), false);
    // Centred 1 m up, the 1.8 m capsule reaches from 0.1 m to 1.9 m above the character's feet.
    part->transform()->SetLocalPosition({0, 1, 0});
    part->AddComponent<Engine::CapsuleCollider>()->SetHeight(1.8f);
    Engine::Physics::SyncTransforms();
    Brain(ai)->CheckSight(other->transform());
    EXPECT_EQ(ai->TargetLocked.Get(), other->transform());
}

TEST_F(AiTest, SightArea_CollectsWantedTagsAndLooksEveryThirdFrame)
{
    AISetup* ai = Zombie(floor + Engine::Vector3(0, 0, 5));
    AISightArea* area = ai->SightArea.Get();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->HasPotentialTarget());
    AISetup* other = Zombie(floor + Engine::Vector3(2, 0, 5));
    Seconds(Step);
    EXPECT_FALSE(area->HasPotentialTarget()) << "another zombie's tag is not wanted";

    // Half a turn makes it face the player, who will stand 5 m away. Unturned, it would have the
    // player at its back, beyond the 3 m side range.
    ai->transform()->SetRotation(Engine::Quaternion::Euler(0, 180, 0));
    PlacePlayer(floor);
    // The area looks on every third frame only, so three steps hold one look whichever frame the
    // player arrives on.
    Seconds(3 * Step);
    ASSERT_EQ(area->PotentialTargets.size(), 1u);
    // The list holds the sight marker, which is a child of the player, whereas the lock is on the
    // player's own transform.
    EXPECT_EQ(area->PotentialTargets[0]->parent(), setup->transform());
    EXPECT_EQ(ai->TargetLocked.Get(), setup->transform()) << "seen within three frames";
    EXPECT_EQ(Brain(ai)->Mode(), Mode::TargetSighted);
    EXPECT_EQ(Brain(other)->Mode(), Mode::Idle) << "its sight is its own";

    // A tag listed twice adds twice and a leave takes one.
    Engine::Collider* marker = setup->SightTrigger->GetComponent<Engine::Collider>();
    // From here the trigger callbacks are called by hand and no time passes, so physics can't add
    // or take entries in between.
    area->_targetTags = {"Player", "Player"};
    area->PotentialTargets.clear();
    area->OnTriggerEnter(marker);
    EXPECT_EQ(area->PotentialTargets.size(), 2u);
    area->OnTriggerExit(marker);
    EXPECT_EQ(area->PotentialTargets.size(), 1u);
    area->OnTriggerExit(marker);
    // One leave more than there are entries: two came in, two have gone, and the third has to
    // leave the empty list as it is.
    area->OnTriggerExit(marker);
    EXPECT_TRUE(area->PotentialTargets.empty());
}

// What a sight sphere's physics pairs hand it, step by step.
class SphereTouches : public Engine::MonoBehaviour {
    QV_COMPONENT(SphereTouches)
public:
    // A set, because a stay can be reported again on each step of an overlap; what matters is who
    // was met, not how often.
    std::set<const Engine::Collider*> met;
    void OnTriggerStay(Engine::Collider* other) override { met.insert(other); }
};

TEST_F(AiTest, SightArea_ACrowdsSpheresMeetOnlyTheMarkersTheirAILooksFor)
{
    PlacePlayer(floor);
    AISetup* a = Zombie(floor + Engine::Vector3(0, 0, 5));
    AISetup* b = Zombie(floor + Engine::Vector3(1.5f, 0, 5));
    // This one looks for zombies.
    AISetup* c = Spawn("ZombiesPrefab/Zombie_CommonTypeA", floor + Engine::Vector3(-1.5f, 0, 5), true, false);
    // Replaces the wanted tags before the first step. The pairs checked below show that the area
    // works with this tag and no longer meets the player's marker.
    Brain(c)->TargetTags = {std::string(Global::Constants::Common::Tags::ZombieTag)};
    Seconds(Step);
    // The recorders join after the first step and watch two more, so they catch pairs that last
    // and not merely a first contact.
    auto* seenByA = a->SightArea->gameObject()->AddComponent<SphereTouches>();
    auto* seenByC = c->SightArea->gameObject()->AddComponent<SphereTouches>();
    Seconds(2 * Step);
    const Engine::Collider* player = setup->SightTrigger->GetComponent<Engine::Collider>();
    const Engine::Collider* markerB = b->SightTrigger->GetComponent<Engine::Collider>();
    const Engine::Collider* markerA = a->SightTrigger->GetComponent<Engine::Collider>();
    EXPECT_EQ(seenByA->met, (std::set<const Engine::Collider*>{player})) << "only the player's marker is paired";
    // The zombie markers of the two neighbours and nothing else: its own marker isn't among them,
    // nor is the player's.
    EXPECT_EQ(seenByC->met, (std::set<const Engine::Collider*>{markerA, markerB}));
    EXPECT_EQ(c->SightArea->PotentialTargets.size(), 2u);

    // Noise still finds every zombie's marker.
    noise->BroadcastNoise(floor + Engine::Vector3(0, 0, 5), 10.0f);
    // Exactly one each; a count of 2 would mean that an AI was found through more than one of its
    // colliders.
    for (AISetup* ai : {a, b, c}) EXPECT_EQ(Brain(ai)->NoisesHeard, 1);
}

TEST_F(AiTest, SightArea_PairRuleTableOfSpheresAndMarkers)
{
    using Engine::SphereCollider;
    // Puts everything on the same spot 100 m up, so that position can't explain a difference
    // between two rows; only layer, tag and sight area can.
    auto make = [](const char* name, int layer, const char* tag) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->tag = tag;
        go->transform()->SetPosition({0.0f, 100.0f, 0.0f});
        return go;
    };
    auto sphereOf = [](GameObject* go) -> const Engine::Collider& { return *go->GetComponent<Engine::Collider>(); };
    // An area looking for the player, one looking for nothing yet, one added before its sphere,
    // a sphere on the area layer with no area, one whose area was destroyed, a second area.
    GameObject* looking = make("Looking", 16, "Untagged");
    looking->AddComponent<SphereCollider>()->SetIsTrigger(true);
    looking->AddComponent<AISightArea>()->Initialize(nullptr, 20.0f, {"Player"});
    GameObject* unset = make("Unset", 16, "Untagged");
    unset->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* unsetArea = unset->AddComponent<AISightArea>();
    GameObject* late = make("Late", 16, "Untagged");
    // The area is added while there is no sphere yet, so the rule has to find the area in either
    // order of adding. It was given no tags, hence the refusal expected in the table.
    late->AddComponent<AISightArea>();
    late->AddComponent<SphereCollider>()->SetIsTrigger(true);
    GameObject* bare = make("Bare", 16, "Untagged");
    bare->AddComponent<SphereCollider>()->SetIsTrigger(true);
    GameObject* widowed = make("Widowed", 16, "Untagged");
    widowed->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Engine::Destroy(widowed->AddComponent<AISightArea>());
    GameObject* other = make("Other", 16, "Untagged");
    other->AddComponent<SphereCollider>()->SetIsTrigger(true);
    other->AddComponent<AISightArea>()->Initialize(nullptr, 20.0f, {"Zombie"});
    GameObject* player = make("PlayerMarker", 17, "Player");
    player->AddComponent<SphereCollider>()->SetIsTrigger(true);
    GameObject* zombie = make("ZombieMarker", 17, "Zombie");
    zombie->AddComponent<SphereCollider>()->SetIsTrigger(true);
    GameObject* solid = make("PlayerBody", 0, "Player");
    solid->AddComponent<SphereCollider>();
    // The widowed area has to be really gone before the table is read; one that still existed
    // without tags would refuse the player instead of leaving the pair to the layers.
    Seconds(Step);

    struct Case {
        const char* name;
        GameObject* a;
        GameObject* b;
        // False means that the rule drops the pair. True covers both a wanted marker and a pair
        // the rule has no say in, where the layers decide.
        bool meets;
    };
    const Case cases[] = {
        {"a wanted marker", looking, player, true},
        {"the same, asked the other way round", player, looking, true},
        {"a marker of a tag not looked for", looking, zombie, false},
        {"a wanted tag off the marker layer: left to the layers", looking, solid, true},
        {"an area not set up yet wants nothing", unset, player, false},
        {"an area added before its sphere", late, player, false},
        {"a sphere with no area: left to the layers", bare, player, true},
        {"a sphere whose area is gone: left to the layers", widowed, player, true},
        {"another area's own tags", other, zombie, true},
        {"another area's own tags, not the player", other, player, false},
        {"two spheres: left to the layers", looking, other, true},
        {"two markers: left to the layers", player, zombie, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AISightArea::MeetsInSight(sphereOf(c.a), sphereOf(c.b)), c.meets) << c.name;

    // Set up later, an area wants its tags from then on.
    unsetArea->Initialize(nullptr, 20.0f, {"Zombie"});
    EXPECT_TRUE(AISightArea::MeetsInSight(sphereOf(unset), sphereOf(zombie)));
    EXPECT_FALSE(AISightArea::MeetsInSight(sphereOf(unset), sphereOf(player)));
}

// A zombie that stood still for a while has the player come within its sight sphere and go
// again, then walks to the player: the player is a potential target exactly while the sphere and
// the player's marker overlap, frame by frame.
TEST_F(AiTest, SightArea_HoldsThePlayerExactlyWhileTheSpheresOverlap)
{
    AISetup* ai = Zombie(floor + Engine::Vector3(0, 0, 5));
    AISightArea* area = ai->SightArea.Get();
    const Engine::Transform* sphere = area->transform();
    const Engine::Transform* marker = setup->SightTrigger->transform();
    // Two spheres overlap when their centres are closer than the sum of their radii. The radii are
    // read from the components and not scaled, so this holds while neither transform is scaled.
    const float reach = area->GetComponent<Engine::SphereCollider>()->radius()
        + setup->SightTrigger->GetComponent<Engine::SphereCollider>()->radius();
    // Behind the zombie: inside its sphere but outside its side sight, so it never locks on.
    auto behind = [&](float d) { return floor + Engine::Vector3(0.0f, 0.0f, 5.0f - d); };
    PlacePlayer(behind(24.0f));
    Seconds(60 * Step);
    int checked = 0, inside = 0;
    auto frame = [&](const Engine::Vector3& feet) {
        PlacePlayer(feet);
        // Measured after the placement and before the step, because the AI may walk during the
        // step and the distance would then belong to another moment.
        const float d = (sphere->position() - marker->position()).magnitude();
        Seconds(Step);
        // Too close to call within the player's settling on the floor.
        if (std::abs(d - reach) < 0.02f) return;
        ++checked;
        // The comparison adds 1 for a frame with overlap and 0 otherwise.
        inside += d < reach;
        EXPECT_EQ(area->HasPotentialTarget(), d < reach) << "at " << d << " m (reach " << reach << ")";
    };
    // At 3 cm a frame, the skipped band of 2 cm on either side of the reach costs only a frame or
    // two for each crossing.
    for (float d = 21.0f; d > 19.0f; d -= 0.03f) frame(behind(d));
    Seconds(30 * Step);
    for (float d = 19.0f; d < 21.5f; d += 0.03f) frame(behind(d));
    EXPECT_FALSE(area->HasPotentialTarget());
    EXPECT_EQ(Brain(ai)->Mode(), Mode::Idle) << "never seen from behind";

    // Now it walks to a point past the player, its sphere sweeping over the standing player.
    Brain(ai)->FollowTarget(behind(34.0f));
    for (int i = 0; i < 100; ++i) frame(behind(28.0f));
    EXPECT_GT(inside, 60);
    // Keeps the test from passing on skipped frames: about 67 frames coming closer, 84 going away
    // and 100 of walking make some 250, of which more than 200 have to be judged.
    EXPECT_GT(checked, 200);
}

TEST_F(AiTest, Chase_FleesBelowTheHealthShareRoundedHalfToEven)
{
    AISetup* ai = Zombie(floor);
    Brain(ai)->AI_Aggressiveness = Aggro::ChaseThenFleeOnLowHealth;
    PlacePlayer(floor + Engine::Vector3(0, 0, 6));
    Lock(ai);
    struct Case {
        int maximum;
        int current;
        bool chases;
    };
    // The limit fits half of the maximum, and health equal to it already means flight. For 45 the
    // half is 22.5, which rounds to the even 22, so 23 still chases and 22 flees; rounding up to
    // 23 would make both flee.
    for (const Case c : {Case{100, 51, true}, Case{100, 50, false}, Case{45, 23, true}, Case{45, 22, false}}) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.maximum);
        ai->AIHealth->Initial_MaxHealth = c.maximum;
        ai->AIHealth->SetCurrentHealth(c.current);
        ChaseRounds(ai);
        const Engine::Vector3 to = ai->AIAgent->destination();
        // The AI hasn't moved since the lock, so this stays at about 6 m; a destination nearer to
        // the player than that is a chase, a farther one a flight.
        const float before = Engine::Vector3::Distance(ai->transform()->position(), setup->transform()->position());
        const float after = Engine::Vector3::Distance(to, setup->transform()->position());
        EXPECT_EQ(after < before, c.chases);
        if (!c.chases) {
            EXPECT_NEAR(Engine::Vector3::Distance(to, ai->transform()->position()), 7.0f, 0.5f) << "7 m away";
        }
    }
}

TEST_F(AiTest, Chase_DropsATargetBeyond70MetresAndIsRecalled)
{
    auto* home = GameObject::Create("Point")->AddComponent<AISpawner>();
    home->transform()->SetPosition(floor + Engine::Vector3(10, 0, 10));
    AISetup* ai = Zombie(floor);
    Brain(ai)->Spawner = home;
    home->AISpawned = ai->gameObject();
    home->AISpawnedScript = Brain(ai);
    // Still without a rotation, the AI has the player 6 m straight ahead and can lock on.
    PlacePlayer(floor + Engine::Vector3(0, 0, 6));
    Lock(ai);
    EXPECT_EQ(home->AISpawnedScript.Get(), nullptr) << "the point forgot it";
    // The shorter distance comes first, since the lock has to survive 69 m for its loss at 71 m to
    // mean anything.
    for (const float d : {69.0f, 71.0f}) {
        PlacePlayer(floor + Engine::Vector3(0, 0, d));
        ChaseRounds(ai);
        EXPECT_EQ(ai->TargetLocked.Get() == nullptr, d > 70.0f) << d;
    }
    // Nothing left in its sphere: recalled, and nobody would ever switch it on again.
    Seconds(Step);
    Seconds(Step);
    // Zero means destroyed and not just switched off, because CountObjects takes in inactive
    // objects too, as the recall test shows.
    EXPECT_EQ(CountObjects("Zombie_CommonTypeA(Clone)"), 0);
}

TEST_F(AiTest, Recall_OwnedAIWaitsAtItsPointAndIsPlacedThereAgain)
{
    auto* home = GameObject::Create("Point")->AddComponent<AISpawner>();
    home->transform()->SetPosition(floor + Engine::Vector3(12, 0, 8));
    AISetup* ai = Zombie(floor + Engine::Vector3(-8, 0, 0));
    Brain(ai)->Spawner = home;
    home->AISpawned = ai->gameObject();
    home->AISpawnedScript = Brain(ai);
    Brain(ai)->Recall();
    Seconds(Step);
    // The AI still belongs to its point, so the recall only switches it off and the object is
    // kept; an AI whose point has forgotten it is destroyed instead.
    ASSERT_EQ(CountObjects("Zombie_CommonTypeA(Clone)"), 1);
    EXPECT_FALSE(ai->gameObject()->activeSelf());
    Brain(ai)->ToggleExistence(true);
    Seconds(Step);
    EXPECT_TRUE(ai->AIAgent->isOnNavMesh());
    // It was spawned about 21.5 m from the point, so a place within 0.5 m can only come from being
    // put there again.
    EXPECT_LT(Engine::Vector3::Distance(ai->AIAgent->nextPosition(), home->transform()->position()), 0.5f);
    EXPECT_EQ(Brain(ai)->Mode(), Mode::Idle);
}

TEST_F(AiTest, NextID_CountsEveryRegistrationIncludingBrokenOnes)
{
    // The counter is static and may have been moved on by earlier tests, so only differences from
    // this value can be checked.
    const int first = AISetup::NextID;
    AISetup* a = Zombie(floor + Engine::Vector3(3, 0, 3));
    AISetup* b = Spawn("AnimalsPrefab/Chicken", floor + Engine::Vector3(-3, 0, 3));
    GameObject* broken = GameObject::Create("Broken");
    auto* health = broken->AddComponent<AIHealth>();
    auto* brain = broken->AddComponent<AIMovement>();
    auto* c = broken->AddComponent<AISetup>();
    // Health and brain are wired by hand and the agent is left out. Registration fails and is
    // logged, yet the setup still uses up an ID.
    c->AIHealth = health;
    c->AIMovement = brain;
    Seconds(Step);
    EXPECT_EQ(a->_ID, first);
    EXPECT_EQ(b->_ID, first + 1);
    EXPECT_EQ(c->_ID, first + 2);
    EXPECT_EQ(AISetup::NextID, first + 3);
    EXPECT_TRUE(reports.Has(Level::Log, "An error occured while registering AI"));
    EXPECT_FALSE(brain->IsActive()) << "a template without its agent stays inert";
    brain->HeardNoise(floor);
    Seconds(1.0f);
    EXPECT_EQ(brain->Mode(), Mode::None);
}

TEST_F(AiTest, BadInput_IsReportedAndIgnored)
{
    AISetup* ai = Zombie(floor);
    // Ordered comparisons with NaN are false, so such a position can slip past a plain range test
    // and needs a check of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Brain(ai)->HeardNoise({nan, 0, 0});
    EXPECT_EQ(Brain(ai)->Mode(), Mode::Idle);
    EXPECT_TRUE(reports.Has(Level::Error, "AI position not a number"));

    Brain(ai)->AI_Aggressiveness = static_cast<Aggro>(7);
    const Engine::Vector3 destination = ai->AIAgent->destination();
    Brain(ai)->HeardNoise(floor + Engine::Vector3(3, 0, 0));
    EXPECT_TRUE(reports.Has(Level::Error, "AI aggressiveness not handled."));
    // The noise itself is accepted and only the choice of where to go fails, so the mode changes
    // while the destination stays.
    EXPECT_EQ(Brain(ai)->Mode(), Mode::HearNoise);
    EXPECT_EQ(ai->AIAgent->destination(), destination) << "it went nowhere";

    // The calls above may already have counted, so the value is taken here and the negative radius
    // must add nothing to it.
    const int heard = Brain(ai)->NoisesHeard;
    noise->BroadcastNoise(floor, -5.0f);
    EXPECT_TRUE(reports.Has(Level::Error, "Broadcast Noise Error"));
    EXPECT_EQ(Brain(ai)->NoisesHeard, heard);
}

TEST_F(AiTest, Noise_ReachesEveryActiveAIInRangeButNotThePlayerOrSwitchedOffOnes)
{
    PlacePlayer(floor);
    struct Case {
        Engine::Vector3 at;
        bool switchedOff;
        bool hears;
    };
    // Measured from the floor point against the 25 m radius: (-15, -15) is 21.2 m away and hears,
    // (19, 19) is 26.9 m away and doesn't. The AI at (5, 5) is well within range and stays deaf
    // only because it is switched off.
    const Case cases[] = {
        {{6, 0, 0}, false, true},    {{-10, 0, 12}, false, true}, {{-15, 0, -15}, false, true},
        {{19, 0, 19}, false, false}, {{5, 0, 5}, true, false},   {{-2, 0, 6}, false, true},
    };
    std::vector<AISetup*> ais;
    for (const Case& c : cases) ais.push_back(Zombie(floor + c.at));
    for (std::size_t i = 0; i < ais.size(); ++i) {
        if (cases[i].switchedOff) Brain(ais[i])->ToggleExistence(false);
    }
    Seconds(Step);
    noise->BroadcastNoise(setup->transform()->position(), 25.0f);
    for (std::size_t i = 0; i < ais.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Brain(ais[i])->NoisesHeard, cases[i].hears ? 1 : 0);
        EXPECT_EQ(Brain(ais[i])->Mode() == Mode::HearNoise, cases[i].hears);
    }
}

TEST_F(AiTest, Attack_DamageScaledOnceByDifficulty)
{
    struct Case {
        Difficulty difficulty;
        int damage;
    };
    for (const Case c : {Case{Difficulty::Hard2, 17}, Case{Difficulty::Easy1, 5}, Case{Difficulty::Normal, 10}}) {
        // Set before the spawn, because the damage is already scaled when the new AI is handed
        // back; each row therefore needs an AI of its own.
        game->GameDifficulty.SetDifficulty(c.difficulty);
        AISetup* ai = Zombie(floor + Engine::Vector3(0, 0, 8));
        EXPECT_EQ(ai->AIDamage->Damage, c.damage) << static_cast<int>(c.difficulty);
        Seconds(Step);
        // A second scaling during the first step would show here: Hard2 turns 10 into 17, and
        // doing so twice would give about 29.
        EXPECT_EQ(ai->AIDamage->Damage, c.damage) << "once";
    }
}

TEST_F(AiTest, Melee_HurtsOnlyOtherKindsWithDamageableTags)
{
    AISetup* ai = Zombie(floor);
    AISetup* buddy = Zombie(floor + Engine::Vector3(0.4f, 0, 0.6f));
    // Buddy, player and crate all stand 0.7 to 0.8 m off on the ground plane, so kind and tag
    // decide who is hurt, not reach.
    PlacePlayer(floor + Engine::Vector3(-0.3f, 0, 0.7f));
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(floor + Engine::Vector3(0, 1, 0.8f));
    crate->AddComponent<Engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    Engine::Physics::SyncTransforms();
    const int before = health->CurrentHealth();
    // Has to be a named object: an unnamed temporary would end at once and clear the scripted
    // source before the hit.
    const NoLuck noStatus;
    ai->AIDamage->StartDamage();
    EXPECT_EQ(before - health->CurrentHealth(), 10);
    EXPECT_EQ(buddy->AIHealth->CurrentHealth(), 100) << "zombies never hurt zombies";
    EXPECT_EQ(ai->AIHealth->CurrentHealth(), 100) << "nor themselves";
}

TEST_F(AiTest, Explosion_FallsOffToZeroAndKillsTheBlaster)
{
    AISetup* blaster = Spawn("ZombiesPrefab/Zombie_Blaster", floor);
    // The damage is held as a general type; the cast gives null if the template carries another
    // kind, and the ASSERT then stops the test before the pointer is used.
    auto* blast = dynamic_cast<AIExplosionDamage*>(blaster->AIDamage.Get());
    ASSERT_NE(blast, nullptr);
    blast->Damage = 10;
    blast->DamageRadius = 0.3f;
    struct Case {
        float distance;
        int damage;
    };
    // The values fit a straight fall from the centre to the edge: at 0.15 m of 0.3 m half of 10 is
    // left, at the edge nothing, and beyond it the result stays 0 and doesn't turn negative.
    for (const Case c : {Case{0.0f, 10}, Case{0.15f, 5}, Case{0.3f, 0}, Case{0.6f, 0}, Case{2.0f, 0}})
        EXPECT_EQ(blast->DamageAt(c.distance), c.damage) << c.distance;
    blast->DamageRadius = 0.0f;
    // With no radius there is no share of it to work out, so the answer has to be 0 even at the
    // very centre.
    EXPECT_EQ(blast->DamageAt(0.0f), 0);

    // The template's blast beside a zombie and the player.
    blast->DamageRadius = 3.0f;
    blast->Damage = 40;
    AISetup* zombie = Zombie(floor + Engine::Vector3(1.5f, 0, 1));
    PlacePlayer(floor + Engine::Vector3(-1, 0, 1));
    const int before = health->CurrentHealth();
    blast->StartDamage();
    EXPECT_GT(before - health->CurrentHealth(), 0);
    // Unlike a melee hit, the blast spares no fellow zombie.
    EXPECT_LT(zombie->AIHealth->CurrentHealth(), 100);
    EXPECT_TRUE(blaster->AIHealth->isDead);
    Seconds(Step);
    EXPECT_EQ(CountObjects("Zombie_Blaster(Clone)"), 0);
    EXPECT_EQ(CountObjects("Explosion(Clone)"), 1);
}

TEST_F(AiTest, Ranged_AttacksOnlyWithinItsAngleAndItsShotsExpire)
{
    AISetup* glob = Spawn("ZombiesPrefab/Zombie_Glob", floor);
    auto* ranged = dynamic_cast<AIRangedDamage*>(glob->AIDamage.Get());
    ASSERT_NE(ranged, nullptr);
    EXPECT_FALSE(ranged->CheckIfCanAttack(1.0f, 12.0f)) << "no target: reported, no attack";
    EXPECT_TRUE(reports.Has(Level::Error, "An error has occured while AI is check if can attack"));
    PlacePlayer(floor + Engine::Vector3(0, 0, 6));
    Lock(glob);
    struct Case {
        float degrees;
        bool attacks;
    };
    // The target stays 1 m away and only the angle changes: 40 degrees is accepted on both sides
    // and 50 is refused, so the limit lies between them.
    for (const Case c : {Case{50.0f, false}, Case{40.0f, true}, Case{-40.0f, true}}) {
        PlacePlayer(Around(floor, 1.0f, c.degrees) - Engine::Vector3(0, 0.8f, 0));
        EXPECT_EQ(ranged->CheckIfCanAttack(1.0f, 12.0f), c.attacks) << c.degrees;
    }
    // The angle is still the accepted -40 degrees of the last row, so it is the 13 m against a
    // range of 12 that refuses the attack.
    EXPECT_FALSE(ranged->CheckIfCanAttack(13.0f, 12.0f));

    PlacePlayer(floor + Engine::Vector3(0, 30, 30));
    ranged->StartDamage();
    // Keeps the AI from firing again during the coming minute, which would spoil the count of one.
    // The shot has to live on without its shooter.
    Brain(glob)->ToggleExistence(false);
    // The shot keeps to where the target was; the target steps aside.
    PlacePlayer(floor + Engine::Vector3(25, 0, -25));
    EXPECT_EQ(CountObjects("GlobProjectile(Clone)"), 1);
    // Together with the 0.4 s below this makes 60.2 s, so the two counts fall just before and just
    // after the full minute.
    Seconds(59.8f);
    EXPECT_EQ(CountObjects("GlobProjectile(Clone)"), 1);
    Seconds(0.4f);
    EXPECT_EQ(CountObjects("GlobProjectile(Clone)"), 0) << "gone a minute after the launch";
}

TEST_F(AiTest, KnockBackMidAttack_EndsTheSwingAndAllowsANewOne)
{
    AISetup* ai = Zombie(floor);
    PlacePlayer(floor + Engine::Vector3(0, 0, 15));
    Lock(ai);
    AIMovement* brain = Brain(ai);
    brain->Attack();
    EXPECT_TRUE(brain->_isAttacking);
    EXPECT_FALSE(brain->_canMove());
    brain->Attack();
    Seconds(0.2f);
    // Cuts the swing short 0.2 s in. If nothing but the animation's end event cleared
    // _isAttacking, the AI could be left unable to move or attack.
    ai->AIHealth->ReceiveDamage(5, IHealth::KnockBack::Medium, IHealth::DamageEffect::None);
    EXPECT_TRUE(brain->_knockedBack);
    Seconds(0.2f);
    EXPECT_FALSE(brain->_canMove()) << "still knocked back";
    Seconds(2.0f);
    EXPECT_FALSE(brain->_knockedBack);
    EXPECT_FALSE(brain->_isAttacking);
    EXPECT_TRUE(brain->_canMove());
    brain->Attack();
    EXPECT_TRUE(brain->_isAttacking) << "a new attack";
    // No hit comes this time, so the flag has to fall through the swing's own end event within 1.3
    // s.
    Seconds(1.3f);
    EXPECT_FALSE(brain->_isAttacking) << "ended by its own end event";
}

} // namespace
