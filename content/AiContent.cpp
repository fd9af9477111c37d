/*
 * Turns a table of creature kinds into working zombies and animals, and registers the effects,
 * damage areas and projectile that go with them. AddAiParts expects a root that already carries
 * AISetup and AIMovement; it adds body, agent, animator, attack and sight parts, tunes them from
 * the table row and finally stores them in AISetup. Sight rests on two physics layers that meet
 * only each other, so RegisterAiLayers must have run for creatures to notice the trigger that
 * AddPlayerSightTrigger puts on the player. Two of the templates from RegisterAiContent are loaded
 * by path while a creature is built. AddAiTestGround lays out a field, bakes its navigation mesh
 * and leaves an object behind that places the creatures once the player exists.
 */
#include "content/AiContent.h"
#include "content/BuildingContent.h"
#include "content/PlayerAnimator.h"
#include "content/Shapes.h"

#include "combat/ai/AIDamage.h"
#include "combat/ai/AIExplosionDamage.h"
#include "combat/ai/AIMeleeDamage.h"
#include "combat/ai/AIMovement.h"
#include "combat/ai/AIRangedDamage.h"
#include "combat/ai/AISetup.h"
#include "combat/ai/AISightArea.h"
#include "combat/ai/AISightTrigger.h"
#include "combat/damage/AreaDamage.h"
#include "combat/damage/AreaDamageContinuous.h"
#include "combat/damage/AreaDamageOneShot.h"
#include "combat/health/AIHealth.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "combat/projectiles/ProjectilePathController.h"
#include "core/types/Common.h"
#include "core/utilities/DestroyTime.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"
#include "game/player/AnimatorEvent_ProgressTrigger.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "world/spawn/AISpawner.h"

#include <memory>
#include <string>
#include <string_view>

namespace Content {

namespace {

using namespace Engine;
using Mode = AnimatorConditionMode;
using Aggro = Global::Types::AIType::Aggressiveness;
using KB = Global::Types::MovementType::KnockBack;
using Effect = Global::Types::DamageType::DamageEffect;

// SightAreaLayer carries the large sphere a creature sees with, SightTriggerLayer the small sphere
// by which something is seen.
constexpr int SightAreaLayer = 16;
constexpr int SightTriggerLayer = 17;

// Picks the damage component AddAiParts adds; None adds none and leaves AISetup without one.
enum class Attack { None, Melee, Explosion, Ranged };

// What an editor would set per kind.
struct AiKind {
    const char* name;
    float height;
    float radius;
    float speed;
    // Used twice: as the radius of the sight sphere and as the brain's MaxSightDist, so the two
    // agree.
    float sight;
    // Zero for the animals, which have no attack. For a kind that attacks, keep it above the
    // stopping distance set in AddAiParts, or the agent halts before it is in range.
    float attackDistance;
    Aggro aggressiveness;
    Attack attack;
    int damage;
    KB knockBack;
    float damageRadius;
};

// Values follow the field order of AiKind, so a new field in the middle of the struct shifts every
// row. The name is the lookup key and must equal the kindName passed to AddAiParts.
constexpr AiKind Kinds[] = {
    {"Zombie_CommonTypeA", 1.8f, 0.3f, 2.0f, 20.0f, 1.2f, Aggro::AlwaysChase, Attack::Melee, 10, KB::Light, 0.6f},
    {"Zombie_CommonTypeB", 1.8f, 0.3f, 2.0f, 20.0f, 1.2f, Aggro::AlwaysChase, Attack::Melee, 10, KB::Light, 0.6f},
    {"Zombie_CommonTypeC", 1.8f, 0.3f, 2.0f, 20.0f, 1.2f, Aggro::AlwaysChase, Attack::Melee, 10, KB::Light, 0.6f},
    {"Zombie_Crawler", 0.8f, 0.35f, 1.2f, 15.0f, 1.0f, Aggro::AlwaysChase, Attack::Melee, 8, KB::None, 0.6f},
    {"Zombie_Runner", 1.8f, 0.3f, 4.0f, 25.0f, 1.2f, Aggro::AlwaysChase, Attack::Melee, 8, KB::Light, 0.6f},
    {"Zombie_Blaster", 1.9f, 0.4f, 2.5f, 20.0f, 1.5f, Aggro::AlwaysChase, Attack::Explosion, 40, KB::Hard, 3.0f},
    {"Zombie_Glob", 2.0f, 0.45f, 1.5f, 25.0f, 12.0f, Aggro::ChaseThenFleeOnLowHealth, Attack::Ranged, 15, KB::Medium,
     0.3f},
    {"Zombie_NightChaser", 1.9f, 0.3f, 4.5f, 30.0f, 1.2f, Aggro::AlwaysChase, Attack::Melee, 15, KB::Medium, 0.6f},
    {"Zombie_Zombeast", 2.6f, 0.6f, 3.0f, 25.0f, 1.8f, Aggro::AlwaysChase, Attack::Melee, 30, KB::Hard, 0.9f},
    {"Chicken", 0.5f, 0.2f, 2.5f, 10.0f, 0.0f, Aggro::AlwaysFlee, Attack::None, 0, KB::None, 0.0f},
    {"Cow", 1.5f, 0.5f, 2.0f, 12.0f, 0.0f, Aggro::AlwaysFlee, Attack::None, 0, KB::None, 0.0f},
    {"Elk", 1.5f, 0.45f, 5.0f, 20.0f, 0.0f, Aggro::AlwaysFlee, Attack::None, 0, KB::None, 0.0f},
};

// Matches the whole name, case included, and returns null for an unknown one. The pointer refers
// to the constant table, so it stays valid for the whole run.
const AiKind* FindKind(std::string_view name)
{
    for (const AiKind& k : Kinds) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

// Parents without keeping the world position, then sets the offset, so localPosition is relative
// to the parent wherever that stands.
GameObject* Child(GameObject* parent, const std::string& name, const Vector3& localPosition = {})
{
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(localPosition);
    return child;
}

// One controller for every creature: idle and walk by speed, the attack, three knock-backs.
std::shared_ptr<RuntimeAnimatorController> CreatureAnimator()
{
    // Built on the first call and then handed to all creatures, so a change to its states reaches
    // every one of them. It is assigned at the very end, after all states are in place.
    static std::shared_ptr<AnimatorController> shared;
    if (shared) return shared;
    auto c = std::make_shared<AnimatorController>();
    c->name = "CreatureAnimator";
    c->AddFloat("hSpeed");
    for (const char* t : {"Attack1", "KnockBack1", "KnockBack2", "KnockBack3"}) c->AddTrigger(t);
    auto& base = c->AddLayer("Base");
    auto& idle = base.AddState("Idle", MakeClip("Creature_Idle", 2.0f, true));
    auto& walk = base.AddState("Walk", MakeClip("Creature_Walk", 1.0f, true));
    auto* steps = walk.AddStateMachineBehaviour<AnimatorEvent_ProgressTrigger>();
    steps->EventName = "Footstep_Update";
    steps->UpdateEvent = true;
    steps->UpdateRaisePercentage = {0.25f, 0.75f};
    // Both comparisons are strict on the same threshold: at exactly 0.1 neither fires and the
    // creature stays in its present state.
    idle.AddTransition("Walk").AddCondition(Mode::Greater, "hSpeed", 0.1f);
    walk.AddTransition("Idle").AddCondition(Mode::Less, "hSpeed", 0.1f);

    // The hit lands half-way through the swing.
    AnimationEvent hit;
    hit.normalizedTime = 0.5f;
    hit.functionName = "StartDamage";
    auto& attack = base.AddState("Attack1", MakeClip("Creature_Attack1", 1.0f, false, {hit}));
    // Reachable from any state, but not from itself: a trigger set again during the swing does not
    // restart it, so the hit event at half-way is not put off.
    base.AddAnyStateTransition("Attack1").AddCondition(Mode::If, "Attack1").canTransitionToSelf = false;
    attack.AddExitTimeTransition("Idle", 1.0f);
    // Raised whenever the state is left, also when a knock-back cuts the swing short.
    auto* attackEnd = attack.AddStateMachineBehaviour<AnimatorEvent_ProgressTrigger>();
    attackEnd->EventName = "Attack1_End";
    attackEnd->ExitEvent = true;
    // Builds three states whose names double as their trigger names, with clip lengths of 0.6, 0.8
    // and 1.0 for i = 1, 2 and 3. Each plays to its end and falls back to Idle.
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "KnockBack" + std::to_string(i);
        auto& state = base.AddState(name, MakeClip("Creature_" + name, 0.4f + 0.2f * static_cast<float>(i), false));
        base.AddAnyStateTransition(name).AddCondition(Mode::If, name);
        state.AddExitTimeTransition("Idle", 1.0f);
        // On leaving: the brain's footstep points replace every progress point of this animator.
        auto* end = state.AddStateMachineBehaviour<AnimatorEvent_ProgressTrigger>();
        end->EventName = "KnockBack_End";
        end->ExitEvent = true;
        // All three states raise the same event name; the integer tells a listener which strength
        // has ended.
        end->PassInteger = true;
        end->IntegerValue = i;
    }
    shared = c;
    return shared;
}

struct CreatureSounds {
    std::shared_ptr<AudioClip> idle, saw, attack, step1, step2;
};

// Both sets are made on the first call, whichever is asked for, and shared by reference after
// that. The animals' attack clip is null, in keeping with their Attack::None rows.
const CreatureSounds& Sounds(bool zombie)
{
    static CreatureSounds zombies{SynthClip("Zombie_Idle", 0.8f, 0.05f, 31), SynthClip("Zombie_Saw", 0.6f, 0.08f, 32),
                                  SynthClip("Zombie_Attack", 0.4f, 0.2f, 33), SynthClip("Creature_Step1", 0.12f, 0.5f, 34),
                                  SynthClip("Creature_Step2", 0.12f, 0.45f, 35)};
    static CreatureSounds animals{SynthClip("Animal_Idle", 0.5f, 0.3f, 41), SynthClip("Animal_Saw", 0.4f, 0.4f, 42),
                                  nullptr, SynthClip("Creature_Step1", 0.12f, 0.5f, 34),
                                  SynthClip("Creature_Step2", 0.12f, 0.45f, 35)};
    return zombie ? zombies : animals;
}

// Purely visual: a coloured sphere that carries its own DestroyTime, so whoever spawns it need not
// clean it up. BuildArea uses it as the base for the areas that do damage.
GameObject* BuildEffect(const char* name, const Color& color, float size, float lifetime)
{
    GameObject* root = GameObject::Create(name);
    AddShape(root, PrimitiveType::Sphere, {size, size, size}, color);
    root->AddComponent<DestroyTime>()->destroyTime = lifetime;
    return root;
}

// The lifetime passed to BuildEffect also ends the damage, since both sit on one object. Damage
// amount and radius are not set here, so they keep the components' own values unless the spawner
// sets them.
GameObject* BuildArea(const char* name, bool continuous, Effect effect, const Color& color, float lifetime)
{
    GameObject* root = BuildEffect(name, color, 1.0f, lifetime);
    root->AddComponent<AreaDamage>();
    // Held as the common base so that the effect fields are filled in once, after the branches,
    // for either type.
    AreaDamageBase* area = nullptr;
    if (continuous) {
        auto* c = root->AddComponent<AreaDamageContinuous>();
        c->_damageTimer = 1.0f;
        // Smoke and fire hurt; only a blast shakes the view.
        c->CameraShakeOnTrigger = false;
        area = c;
    } else {
        area = root->AddComponent<AreaDamageOneShot>();
    }
    area->_damageEffect = effect;
    area->DamageInflictEffect = effect;
    return root;
}

GameObject* BuildGlobProjectile()
{
    GameObject* root = GameObject::Create("GlobProjectile");
    AddShape(root, PrimitiveType::Sphere, {0.3f, 0.3f, 0.3f}, Color(0.45f, 0.75f, 0.2f));
    auto* body = root->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* sphere = root->AddComponent<SphereCollider>();
    sphere->SetRadius(0.15f);
    sphere->SetIsTrigger(true);
    auto* shot = root->AddComponent<ProjectilePathController>();
    shot->ProjectileTriggerType = ProjectileControllerBase::ProjectileType::TriggerEnterDamage;
    shot->DamageInflictEffect = Effect::Acid;
    shot->KnockBackPower = KB::Light;
    shot->DestroyOnContact = true;
    return root;
}

AISpawner* ZombiePoint(const std::string& name, const Vector3& at)
{
    GameObject* point = GameObject::Create(name);
    point->transform()->SetPosition(at);
    return point->AddComponent<AISpawner>();
}

// Returns null when nothing could be instantiated. With a home, creature and spawner are linked
// both ways, and the prefab then needs AIMovement on its root; without one, as for the animals,
// the creature has no spawner.
GameObject* Place(const std::string& path, const Vector3& at, AISpawner* home)
{
    GameObject* creature = Instantiate(Resources::Load<GameObject>(path), at, Quaternion::identity());
    if (creature == nullptr) return nullptr;
    if (home != nullptr) {
        auto* brain = creature->GetComponent<AIMovement>();
        brain->Spawner = home;
        home->AISpawned = creature;
        home->AISpawnedScript = brain;
    }
    return creature;
}

// Puts the field's creatures out once the player stands in the world: their first roaming
// draws must not change where the player spawns.
class AiFieldPopulator : public MonoBehaviour {
    QV_COMPONENT(AiFieldPopulator)
public:
    void Update() override
    {
        const GameplayManager* game = GameplayManager::Instance.Get();
        // Checked anew each frame, since the player and the manager may appear in either order.
        if (PlayerSetup::Instance.Get() == nullptr || game == nullptr || !game->IsStartupDone()) return;
        // The first frame that passes the checks only brings the count to 1; the second brings it
        // to 2 and populates. Destroying the object right after makes this happen once.
        if (++m_FramesWithPlayer < 2) return;
        Populate();
        Destroy(gameObject());
    }

private:
    static void Populate()
    {
        struct Spot {
            const char* path;
            Vector3 at;
        };
        // Positions have to lie on the field from AddAiTestGround: x from 0 to 70, z from 50 to
        // 150, with the surface at y = 12.5. The first point comes from the shared
        // AiFieldZombiePoint constant, so that other code can refer to it.
        const Spot zombies[] = {
            {"ZombiesPrefab/Zombie_CommonTypeA", {AiFieldZombiePoint[0], AiFieldZombiePoint[1], AiFieldZombiePoint[2]}},
            {"ZombiesPrefab/Zombie_CommonTypeB", {5.0f, 12.5f, 125.0f}},
            {"ZombiesPrefab/Zombie_Runner", {5.0f, 12.5f, 75.0f}},
            {"ZombiesPrefab/Zombie_Blaster", {60.0f, 12.5f, 57.0f}},
            {"ZombiesPrefab/Zombie_Glob", {60.0f, 12.5f, 143.0f}},
        };
        int n = 0;
        // Every zombie gets a spawner of its own at its starting spot, named AiFieldZombiePoint0
        // to AiFieldZombiePoint4 in table order.
        for (const Spot& s : zombies) Place(s.path, s.at, ZombiePoint("AiFieldZombiePoint" + std::to_string(n++), s.at));
        Place("AnimalsPrefab/Chicken", {10.0f, 12.5f, 145.0f}, nullptr);
        Place("AnimalsPrefab/Cow", {10.0f, 12.5f, 55.0f}, nullptr);
        Place("AnimalsPrefab/Elk", {65.0f, 12.5f, 100.0f}, nullptr);
    }
    int m_FramesWithPlayer = 0;
};

} // namespace

// Can be called repeatedly, as it writes the same names, collision settings and filter each time;
// both RegisterAiContent and AddAiGameSceneParts rely on that.
void RegisterAiLayers()
{
    LayerMask::SetLayerName(SightAreaLayer, "AISightArea");
    LayerMask::SetLayerName(SightTriggerLayer, "AISightTrigger");
    // The last argument is true where a pair is to be ignored. For layer 17 the first call gives
    // 17 != 17, false, so area and trigger meet; the second gives 17 != 16, true, so triggers
    // ignore each other. Any other layer, such as 0, is ignored by both.
    for (int layer = 0; layer < LayerMask::LayerCount; ++layer) {
        Physics::IgnoreLayerCollision(SightAreaLayer, layer, layer != SightTriggerLayer);
        Physics::IgnoreLayerCollision(SightTriggerLayer, layer, layer != SightAreaLayer);
    }
    SetPhysicsPairFilter(&AISightArea::MeetsInSight);
}

void RegisterAiContent()
{
    RegisterAiLayers();
    // The explosion comes as two templates: this one only shows the blast and is what exploding
    // creatures are given, while the area below carries the damage components.
    Resources::RegisterTemplate(ExplosionEffectPath,
                                [] { return BuildEffect("Explosion", Color(1.0f, 0.55f, 0.1f), 2.5f, 1.5f); });
    Resources::RegisterTemplate(ExplosionAreaPath, [] {
        return BuildArea("ExplosionArea", false, Effect::Explosion, Color(1.0f, 0.5f, 0.1f), 1.5f);
    });
    Resources::RegisterTemplate(SmokeAreaPath, [] {
        return BuildArea("SmokeArea", true, Effect::Smoke, Color(0.7f, 0.7f, 0.72f), 12.0f);
    });
    Resources::RegisterTemplate(FireAreaPath,
                                [] { return BuildArea("FireArea", true, Effect::Fire, Color(0.95f, 0.35f, 0.05f), 8.0f); });
    Resources::RegisterTemplate(GlobProjectilePath, [] { return BuildGlobProjectile(); });
}

// The root's tag must be set beforehand, because it decides between zombie and animal and is
// copied to the sight trigger. With an unknown kind, or without AISetup or AIMovement, the root is
// left as it was.
void AddAiParts(GameObject* root, const char* kindName)
{
    const AiKind* kind = FindKind(kindName);
    auto* setup = root->GetComponent<AISetup>();
    auto* brain = root->GetComponent<AIMovement>();
    if (kind == nullptr || setup == nullptr || brain == nullptr) return;
    const bool zombie = root->tag == Global::Constants::Common::Tags::ZombieTag;

    auto* body = root->AddComponent<Rigidbody>();
    // The navigation agent moves the creature; a body driven by gravity and contacts would work
    // against it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(kind->radius);
    capsule->SetHeight(kind->height);
    // Half the height puts the capsule's lower end at the root's origin, where the feet are: for a
    // height of 1.8 the centre is at 0.9 and the capsule spans 0 to 1.8.
    capsule->SetCenter({0.0f, kind->height * 0.5f, 0.0f});
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->SetRadius(kind->radius);
    agent->SetHeight(kind->height);
    // Less than the shortest attack distance in the table, the crawler's 1.0, so a chasing zombie
    // comes within reach before it stops.
    agent->SetStoppingDistance(zombie ? 0.7f : 0.3f);
    agent->SetAngularSpeed(360.0f);
    auto* animator = root->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(CreatureAnimator());
    auto* bus = root->AddComponent<AnimatorEventSubscriptionHandler>();
    auto* audio = root->AddComponent<AudioSource>();

    const CreatureSounds& sounds = Sounds(zombie);
    brain->idleSound = sounds.idle;
    brain->sawPlayerSound = sounds.saw;
    brain->attackSound = sounds.attack;
    brain->FootstepSounds = {sounds.step1, sounds.step2};
    brain->Initial_MovementSpeed = kind->speed;
    brain->MaxSightDist = kind->sight;
    brain->AttackTriggerDist = kind->attackDistance;
    brain->AI_Aggressiveness = kind->aggressiveness;
    // Just below the top of the body: 1.62 for a height of 1.8.
    brain->EyeHeight = kind->height * 0.9f;
    brain->TargetTags = {std::string(Global::Constants::Common::Tags::PlayerTag)};

    // In front of the body at a little over half its height; for a common zombie that is 0.99 up
    // and 0.6 ahead. It is created for animals too, but only an attack component refers to it.
    GameObject* point = Child(root, "DamagePoint", {0.0f, kind->height * 0.55f, kind->radius + 0.3f});
    AIDamage* damage = nullptr;
    switch (kind->attack) {
    case Attack::Melee: damage = root->AddComponent<AIMeleeDamage>(); break;
    case Attack::Explosion: {
        auto* blast = root->AddComponent<AIExplosionDamage>();
        blast->ExplosionPrefab = Resources::Load<GameObject>(ExplosionEffectPath);
        // Looked up here, so AIHealth has to be on the root before this function runs.
        blast->aiHealth = root->GetComponent<AIHealth>();
        damage = blast;
        break;
    }
    case Attack::Ranged: {
        auto* ranged = root->AddComponent<AIRangedDamage>();
        ranged->ProjectilePrefab = Resources::Load<GameObject>(GlobProjectilePath);
        ranged->ProjectileSpeed = 6.0f;
        ranged->AngleRange = 45.0f;
        damage = ranged;
        break;
    }
    case Attack::None: break;
    }
    // Shared settings are applied once, through the base class. The switch leaves damage null for
    // Attack::None, and AISetup is then given that null.
    if (damage != nullptr) {
        damage->Damage = kind->damage;
        damage->KnockBackPower = kind->knockBack;
        damage->DamageRadius = kind->damageRadius;
        damage->DamagePoint = point->transform();
    }

    // The sensor sits on a child because it needs its own layer; on the root's layer it would not
    // be limited to sight triggers.
    GameObject* sightArea = Child(root, "SightArea", {0.0f, kind->height * 0.5f, 0.0f});
    sightArea->layer = SightAreaLayer;
    auto* sensor = sightArea->AddComponent<SphereCollider>();
    sensor->SetIsTrigger(true);
    sensor->SetRadius(kind->sight);
    auto* area = sightArea->AddComponent<AISightArea>();

    GameObject* sightTrigger = Child(root, "SightTrigger", {0.0f, kind->height * 0.5f, 0.0f});
    sightTrigger->layer = SightTriggerLayer;
    // Tags are not inherited from the parent, so the root's is copied for code that looks at the
    // trigger's object.
    sightTrigger->tag = root->tag;
    auto* marker = sightTrigger->AddComponent<SphereCollider>();
    marker->SetIsTrigger(true);
    marker->SetRadius(kind->radius + 0.1f);
    auto* trigger = sightTrigger->AddComponent<AISightTrigger>();

    // Assigned at the end, when every part exists; AISetup is where the other scripts can find
    // them.
    setup->CharacterRigidbody = body;
    setup->CharacterCollider = capsule;
    setup->CharacterAudioSource = audio;
    setup->CharacterAnimator = animator;
    setup->CharacterAnimatorEventHandler = bus;
    setup->AIAgent = agent;
    setup->AIDamage = damage;
    setup->SightArea = area;
    setup->SightTrigger = trigger;
}

// Makes the player visible to creatures: their sight areas ignore all layers but this one, so the
// player's own collider would go unnoticed. The setup may be null, in which case the trigger is
// still added but not recorded.
void AddPlayerSightTrigger(GameObject* player, PlayerSetup* setup)
{
    GameObject* node = Child(player, "SightTrigger");
    node->layer = SightTriggerLayer;
    node->tag = player->tag;
    auto* marker = node->AddComponent<SphereCollider>();
    marker->SetIsTrigger(true);
    marker->SetRadius(0.4f);
    auto* trigger = node->AddComponent<AISightTrigger>();
    if (setup != nullptr) setup->SightTrigger = trigger;
}

void AddAiGameSceneParts()
{
    RegisterAiLayers();
    GameObject::Create("NoiseBroadcastManager")->AddComponent<NoiseBroadcastManager>();
}

void AddAiTestGround()
{
    // A field west of the test ground, a strip of open land between: creatures roam there, out
    // of sight and earshot of the test ground's courses.
    GameObject* field = GameObject::Create("AiField");
    field->tag = "Terrain";
    field->layer = 10;
    // The box below is centred here in x and z and lowered by half its thickness of 1, so its top
    // lies exactly at y = 12.5, the height used for the creatures' spots.
    field->transform()->SetPosition({35.0f, 12.5f, 100.0f});
    auto* box = field->AddComponent<BoxCollider>();
    box->SetSize({70.0f, 1.0f, 100.0f});
    box->SetCenter({0.0f, -0.5f, 0.0f});
    // Same size and offset as the collider; change them together, or creatures seem to float or
    // sink.
    AddShape(field, PrimitiveType::Cube, {70.0f, 1.0f, 100.0f}, Color(0.36f, 0.45f, 0.27f), {0.0f, -0.5f, 0.0f});

    // One surface for the whole ground: creatures walk on the mesh the building work rebuilds.
    AddBuildingNavigation();
    // Taken from the list of active surfaces, so AddBuildingNavigation has to come first: front()
    // needs a list that is not empty.
    NavMeshSurface* surface = NavMeshSurface::ActiveSurfaces().front();
    // One mesh serves all kinds and is built for the common zombies' radius and height; the kinds'
    // own sizes go to their agents instead.
    surface->agentRadius = 0.3f;
    surface->agentHeight = 1.8f;
    surface->voxelSize = 0.3f;
    // Comes after the field's collider and the settings above, since the bake works from what is
    // there when it runs.
    surface->BuildNavMesh();

    // No creature is placed yet; the populator waits for the player and then removes itself.
    GameObject::Create("AiFieldCreatures")->AddComponent<AiFieldPopulator>();
}

} // namespace Content
