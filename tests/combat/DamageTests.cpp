/*
 * Checks what each damage source takes off a body's health, by handing it contacts built in the
 * test or by letting the world run for a set time. A test first places zombies, a cow or a crate
 * around the spawned player, then sets up and fires or starts the source, and last compares health
 * before and after. A projectile has to be fired before it is given a contact, and an area has to
 * be initialised before it starts. Contacts and area blasts act inside the call, while timers,
 * flights and repeated damage need the clock moved on.
 */
#include "combat/AiTestWorld.h"

#include "combat/damage/AreaDamageContinuous.h"
#include "combat/damage/AreaDamageOneShot.h"
#include "combat/damage/DamageOnCollision.h"
#include "combat/health/Health_Destroyable.h"
#include "combat/projectiles/ProjectileForceController.h"
#include "combat/projectiles/ProjectilePathController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

using TestSupport::AiTestWorld;

namespace {

using Effect = Global::Types::DamageType::DamageEffect;
using KB = Global::Types::MovementType::KnockBack;
using Type = ProjectileControllerBase::ProjectileType;

class DamageTest : public AiTestWorld {
protected:
    void SetUp() override
    {
        AiTestWorld::SetUp();
        SpawnPlayer();
    }

    // Fills in just the fields set here. The speed lies along x alone, so the length of
    // relativeVelocity is the speed itself. The collider must not be null, because its object and
    // transform are read from it.
    Engine::Collision Contact(Engine::Collider* other, float speed)
    {
        Engine::Collision c;
        c.collider = other;
        c.gameObject = other->gameObject();
        c.transform = other->transform();
        c.relativeVelocity = {speed, 0.0f, 0.0f};
        return c;
    }

    // A bare projectile with a solid sphere, not yet fired.
    template <class T>
    T* Projectile(Type type, const Engine::Vector3& at)
    {
        // The timer test counts objects by this name to see that the shot is gone.
        GameObject* go = GameObject::Create("Shot");
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<Engine::Rigidbody>();
        // Kinematic and without gravity, the body stays where it was put, so a change of position
        // comes from the controller under test. The force test relies on this start too: it checks
        // when the controller lets the body go.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        go->AddComponent<Engine::SphereCollider>()->SetRadius(0.1f);
        auto* shot = go->AddComponent<T>();
        shot->ProjectileTriggerType = type;
        // The timer test passes this radius on to the spawned area, where it has to reach a zombie
        // standing at the same x and z.
        shot->Radius = 3.0f;
        return shot;
    }
};

TEST_F(DamageTest, Collision_ScalesBySpeedAndKindOncePerContact)
{
    AISetup* zombie = Zombie(floor + Engine::Vector3(3, 0, 0));
    AISetup* cow = Spawn("AnimalsPrefab/Cow", floor + Engine::Vector3(-3, 0, 0));
    auto* crash = GameObject::Create("Log")->AddComponent<DamageOnCollision>();
    struct Case {
        const char* what;
        IHealth* target;
        Engine::Collider* collider;
        float speed;
        int expected;
    };
    // The zombie loses 10 per m/s, so 2.5 m/s costs 25. The player's half share makes the same
    // speed cost half as much. The animal row lands on a half, 22.5, and would fail if halves were
    // rounded up to 23.
    const Case cases[] = {
        {"player at 6 m/s: 10 x 0.5 = 5, x 6", health, setup->CharacterCollider.Get(), 6.0f, 30},
        {"zombie at 2.5 m/s", zombie->AIHealth.Get(), zombie->CharacterCollider.Get(), 2.5f, 25},
        {"animal at 2.25 m/s: 22.5 to the even 22", cow->AIHealth.Get(), cow->CharacterCollider.Get(), 2.25f, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loss is measured from the health at this moment, so a row need not know how much
        // health its target starts with.
        const int before = c.target->CurrentHealth();
        crash->OnCollisionEnter(Contact(c.collider, c.speed));
        EXPECT_EQ(before - c.target->CurrentHealth(), c.expected);
        // Without an exit in between, a second enter with the same collider belongs to the same
        // contact and must take nothing more.
        crash->OnCollisionEnter(Contact(c.collider, c.speed));
        EXPECT_EQ(before - c.target->CurrentHealth(), c.expected) << "the same contact hurts once";
        // The exit ends the contact, so the slow touch of 1 m/s that follows counts as new. It
        // costs little, and the check only asks for some further loss.
        crash->OnCollisionExit(Contact(c.collider, 0.0f));
        crash->OnCollisionEnter(Contact(c.collider, 1.0f));
        EXPECT_LT(c.target->CurrentHealth(), before - c.expected) << "a new contact hurts again";
    }
    crash->DamageAtSpeed = 3.0f;
    const int before = health->CurrentHealth();
    // The player's row ended with an open contact. Without this exit the next enter would be
    // ignored as a repeat, and the check would pass without testing the speed limit.
    crash->OnCollisionExit(Contact(setup->CharacterCollider.Get(), 0.0f));
    crash->OnCollisionEnter(Contact(setup->CharacterCollider.Get(), 2.9f));
    EXPECT_EQ(health->CurrentHealth(), before) << "below the least speed";
}

TEST_F(DamageTest, Area_HurtsEverySolidBodyInTheSphereAndContinuousWaitsOneInterval)
{
    AISetup* zombie = Zombie(floor + Engine::Vector3(1, 0, 0));
    // The spawn checker is a trigger inside the sphere: it is not a second body part.
    setup->CharacterSpawnChecker->SetEnabled(true);
    PlacePlayer(floor + Engine::Vector3(-1, 0, 0));
    AISetup* away = Zombie(floor + Engine::Vector3(10, 0, 0));

    // The blast sits between the player at x -1 and the zombie at x 1, both within its radius of
    // 2.5. The third body, 10 m away, is well outside.
    GameObject* blast = Engine::Instantiate(Engine::Resources::Load<GameObject>(Content::ExplosionAreaPath),
                                            floor + Engine::Vector3(0, 0.5f, 0), Engine::Quaternion::identity());
    auto* area = blast->GetComponent<AreaDamageOneShot>();
    ASSERT_NE(area, nullptr);
    area->Initialize(20, 2.5f, KB::None, Effect::None);
    const int playerBefore = health->CurrentHealth();
    area->StartDamage();
    // No time passes after StartDamage, so the one-shot area must do its damage inside that call.
    // A loss of 40 here would mean the player was counted twice, once for the body and once for
    // the spawn checker.
    EXPECT_EQ(playerBefore - health->CurrentHealth(), 20);
    EXPECT_EQ(zombie->AIHealth->CurrentHealth(), 80);
    EXPECT_EQ(away->AIHealth->CurrentHealth(), 100) << "outside the sphere";

    // A crate that stays put under the smoke.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(floor + Engine::Vector3(-8, 0.5f, 8));
    crate->AddComponent<Engine::BoxCollider>();
    auto* crateHealth = crate->AddComponent<Health_Destroyable>();
    Seconds(Step);
    struct Case {
        float stopAt;
        int rounds;
    };
    // Rounds come one second apart and the first is not immediate: stopping at 1.5 s allows one
    // round and leaves 95, stopping at 2.5 s allows two and leaves 90. The stop times keep clear
    // of the whole seconds, so the length of a frame does not decide a row.
    for (const Case c : {Case{0.9f, 0}, Case{1.5f, 1}, Case{2.5f, 2}}) {
        SCOPED_TRACE(c.stopAt);
        crateHealth->SetCurrentHealth(100);
        GameObject* cloud = Engine::Instantiate(Engine::Resources::Load<GameObject>(Content::SmokeAreaPath),
                                                crate->transform()->position(), Engine::Quaternion::identity());
        auto* smoke = cloud->GetComponent<AreaDamageContinuous>();
        ASSERT_NE(smoke, nullptr);
        smoke->Initialize(5, 1.0f, KB::None, Effect::None);
        smoke->StartDamage();
        Seconds(c.stopAt);
        smoke->StopDamage();
        // Two more seconds would bring further rounds if StopDamage had left the loop running.
        Seconds(2.0f);
        EXPECT_EQ(crateHealth->CurrentHealth(), 100 - 5 * c.rounds);
        // The cloud has to go before the next row puts a new one on the same crate.
        Engine::Destroy(cloud);
    }
}

TEST_F(DamageTest, Projectile_TypeAgainstContactKind)
{
    AISetup* zombie = Zombie(floor + Engine::Vector3(4, 0, 0));
    Engine::Collider* target = zombie->CharacterCollider.Get();
    struct Case {
        Type type;
        bool byTrigger;
        bool hurts;
        bool destroyed;
    };
    // Five types, each met once by a collision and once by a trigger. A damage type answers its
    // own kind of contact and ignores the other, without using itself up.
    const Case cases[] = {
        {Type::None, false, false, false},
        {Type::None, true, false, false},
        {Type::TriggerEnterDamage, true, true, true},
        {Type::TriggerEnterDamage, false, false, false},
        {Type::CollisionDamage, false, true, true},
        {Type::CollisionDamage, true, false, false},
        {Type::SpawnObjectOnHit, false, false, false},
        {Type::SpawnObjectOnHit, true, false, false},
        // Counts as gone off from the launch: contacts never hurt.
        {Type::SpawnObjectByTimer, false, false, false},
        {Type::SpawnObjectByTimer, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << (c.byTrigger ? " trigger" : " collision"));
        zombie->AIHealth->SetCurrentHealth(100);
        auto* shot = Projectile<ProjectilePathController>(c.type, floor + Engine::Vector3(0, 5, 0));
        // Long enough that the timer rows cannot go off by themselves while the test runs.
        shot->Timer = 100.0f;
        // Speed zero keeps the shot in the air away from the zombie, so the contact given by hand
        // is the one that counts. Damage 7 turns 100 into 93.
        shot->FireProjectile(7, floor + Engine::Vector3(0, 5, 1), 0.0f, nullptr);
        if (c.byTrigger) shot->OnTriggerEnter(target);
        else shot->OnCollisionEnter(Contact(target, 3.0f));
        EXPECT_EQ(zombie->AIHealth->CurrentHealth(), c.hurts ? 93 : 100);
        // Read before the test destroys the shot itself, which would set the same mark.
        EXPECT_EQ(shot->gameObject()->IsMarkedForDestroy(), c.destroyed);
        Engine::Destroy(shot->gameObject());
        Seconds(Step);
    }
}

TEST_F(DamageTest, Projectile_IgnoresItsShooterAndGoesOffOnWallsWithoutDamage)
{
    AISetup* shooter = Zombie(floor + Engine::Vector3(-4, 0, 0));
    AISetup* zombie = Zombie(floor + Engine::Vector3(4, 0, 0));
    auto* shot = Projectile<ProjectilePathController>(Type::CollisionDamage, floor + Engine::Vector3(0, 5, 0));
    // The last argument is the collider the shot must pass over.
    shot->FireProjectile(12, floor + Engine::Vector3(0, 5, 1), 0.0f, shooter->CharacterCollider.Get());
    shot->OnCollisionEnter(Contact(shooter->CharacterCollider.Get(), 3.0f));
    EXPECT_FALSE(shot->_isTriggered) << "the shooter's own body";
    EXPECT_EQ(shooter->AIHealth->CurrentHealth(), 100);
    shot->OnCollisionEnter(Contact(zombie->CharacterCollider.Get(), 3.0f));
    EXPECT_EQ(zombie->AIHealth->CurrentHealth(), 88);
    // The shot can still be handed a contact after its hit, so it must remember that it has gone
    // off. A second hit would leave 76.
    shot->OnCollisionEnter(Contact(zombie->CharacterCollider.Get(), 3.0f));
    EXPECT_EQ(zombie->AIHealth->CurrentHealth(), 88) << "once";

    GameObject* wall = GameObject::Create("Wall");
    auto* box = wall->AddComponent<Engine::BoxCollider>();
    // The first shot is spent, so the wall needs a fresh one. The wall has no health component,
    // yet it must still set the shot off.
    auto* second = Projectile<ProjectilePathController>(Type::CollisionDamage, floor + Engine::Vector3(0, 5, 0));
    second->FireProjectile(12, floor + Engine::Vector3(0, 5, 1), 0.0f, nullptr);
    second->OnCollisionEnter(Contact(box, 3.0f));
    EXPECT_TRUE(second->_isTriggered);
    EXPECT_TRUE(second->gameObject()->IsMarkedForDestroy());
}

TEST_F(DamageTest, TimerProjectile_SpawnsItsAreaWithTheShotsDamageWhereverItIs)
{
    AISetup* zombie = Zombie(floor + Engine::Vector3(6, 0, 0));
    auto* grenade = Projectile<ProjectilePathController>(Type::SpawnObjectByTimer, floor + Engine::Vector3(6, 0.5f, 0));
    grenade->Timer = 3.0f;
    grenade->ObjectToSpawn = Engine::Resources::Load<GameObject>(Content::ExplosionAreaPath);
    // At 5 m/s a path shot would cover the 14 m to this target in 2.8 s. Finding the grenade still
    // at x 6 after 2.9 s shows that the timer type ignores target and speed.
    grenade->FireProjectile(25, floor + Engine::Vector3(20, 0.5f, 0), 5.0f, nullptr);
    Seconds(2.9f);
    EXPECT_EQ(CountObjects("ExplosionArea(Clone)"), 0);
    EXPECT_EQ(zombie->AIHealth->CurrentHealth(), 100);
    EXPECT_NEAR(grenade->transform()->position().x, floor.x + 6.0f, 1e-4f) << "a timer shot does not fly a path";
    // Brings the total to 3.1 s, just past the timer of 3.
    Seconds(0.2f);
    EXPECT_EQ(CountObjects("ExplosionArea(Clone)"), 1);
    EXPECT_EQ(zombie->AIHealth->CurrentHealth(), 75) << "damage and radius handed to the area";
    EXPECT_EQ(CountObjects("Shot"), 0);
}

TEST_F(DamageTest, PathProjectile_ArrivesAfterDistanceOverSpeedInAStraightLine)
{
    GameObject* shotObject = Engine::Instantiate(Engine::Resources::Load<GameObject>(Content::GlobProjectilePath),
                                                 floor + Engine::Vector3(0, 10, 0), Engine::Quaternion::identity());
    auto* shot = shotObject->GetComponent<ProjectilePathController>();
    ASSERT_NE(shot, nullptr);
    const Engine::Vector3 target = floor + Engine::Vector3(0, 10, 10);
    shot->FireProjectile(5, target, 0.5f, nullptr);
    // The way is 10 m at 0.5 m/s, so 20 s. After 19.8 s the shot has covered 9.9 m and 0.1 m is
    // left; the tolerance of 0.03 m stands for 0.06 s of flight.
    Seconds(19.8f);
    EXPECT_NEAR(Engine::Vector3::Distance(shot->transform()->position(), target), 0.1f, 0.03f);
    Seconds(0.2f);
    EXPECT_LT(Engine::Vector3::Distance(shot->transform()->position(), target), 0.03f);
    EXPECT_NEAR(shot->transform()->position().y, target.y, 1e-4f) << "it does not fall";
}

TEST_F(DamageTest, ForceProjectile_IsPushedAlongTheAimAfterOnePhysicsStep)
{
    auto* arrow = Projectile<ProjectileForceController>(Type::CollisionDamage, floor + Engine::Vector3(0, 10, 0));
    auto* body = arrow->GetComponent<Engine::Rigidbody>();
    // Set before firing, because the speed gained is the impulse divided by the mass: 10 / 0.5 =
    // 20 m/s. The check for more than 15 leaves some room below that.
    body->SetMass(0.5f);
    arrow->FireProjectile(30, 10.0f, floor + Engine::Vector3(0, 10, -1), {0, 0, 1}, 1000.0f, 1u << 5, nullptr);
    // Forces do not move a kinematic body, so the controller has to release it before the push can
    // work. Firing alone must not do so yet.
    EXPECT_TRUE(body->isKinematic()) << "until the next physics step";
    EXPECT_GT(arrow->transform()->forward().z, 0.99f) << "turned along the aim";
    Seconds(Step);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(body->velocity().z, 15.0f) << "10 N s on 0.5 kg";
    EXPECT_EQ(arrow->Damage, 30);
}

} // namespace
