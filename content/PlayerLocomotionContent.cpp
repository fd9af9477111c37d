/*
 * Fits a player object with the parts its movement needs and registers the bubbles template that
 * goes with them. RegisterLocomotionContent has to run before AddPlayerLocomotion, which loads the
 * bubbles by path. PlayerSetup, PlayerMovement and the model as first child must already be on the
 * player, and a second call on the same player would add a second set of parts.
 */
#include "content/PlayerLocomotionContent.h"
#include "content/PlayerAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "game/player/AnimEventsCaller.h"
#include "game/player/AnimatorEventSubscriptionHandler.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"

namespace Content {

namespace {

using namespace Engine;

// An empty marker that moves with its parent; the position is in the parent's space.
Transform* Probe(const char* name, Transform* parent, const Vector3& localPosition)
{
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(localPosition);
    return go->transform();
}

GameObject* BuildBubbles()
{
    GameObject* bubbles = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Bubbles");
    bubbles->transform()->SetLocalScale({0.15f, 0.15f, 0.15f});
    auto material = std::make_shared<Material>("Standard");
    material->SetColor({0.8f, 0.9f, 1.0f, 0.6f});
    if (auto* renderer = bubbles->GetComponent<Renderer>()) renderer->SetSharedMaterial(material);
    return bubbles;
}

} // namespace

void AddPlayerLocomotion(GameObject* player)
{
    auto* setup = player->GetComponent<PlayerSetup>();
    auto* movement = player->GetComponent<PlayerMovement>();
    Transform* hub = player->transform();
    // Checked before anything is added or moved, so a player lacking one of these is left
    // untouched. The first child is taken as the model whatever its name.
    if (setup == nullptr || movement == nullptr || hub->childCount() == 0) return;

    // The body's origin is the capsule's centre; the model stands 0.8 m below it.
    Transform* model = hub->GetChild(0);
    model->SetLocalPosition(movement->PlayerRendererInitPos);
    // Both components go on the model's own object, the one whose Animator is looked up below, and
    // setup gets pointers to them.
    auto* bus = model->gameObject()->AddComponent<AnimatorEventSubscriptionHandler>();
    auto* facade = model->gameObject()->AddComponent<AnimEventsCaller>();
    facade->equipmentAnimators = PlayerEquipmentAnimators();
    facade->EmotionNames = PlayerEmoteNames();
    facade->grassLeft = {SynthClip("Grass_L1", 0.18f, 0.15f, 1), SynthClip("Grass_L2", 0.18f, 0.18f, 2)};
    facade->grassRight = {SynthClip("Grass_R1", 0.18f, 0.16f, 3), SynthClip("Grass_R2", 0.18f, 0.19f, 4)};
    facade->groundLeft = {SynthClip("Ground_L1", 0.12f, 0.4f, 5)};
    facade->groundRight = {SynthClip("Ground_R1", 0.12f, 0.45f, 6)};
    facade->roadClip = {SynthClip("Road1", 0.1f, 0.8f, 7), SynthClip("Road2", 0.1f, 0.9f, 8)};
    // The equipment list must be filled before this and hold at least one entry, since its front
    // becomes the starting controller.
    if (auto* animator = model->gameObject()->GetComponent<Animator>())
        animator->SetRuntimeAnimatorController(facade->equipmentAnimators.front());
    setup->CharacterAnimatorEventHandler = bus;
    setup->CharacterAnimEventsCaller = facade;

    GameObject* mainBody = GameObject::Create("MainBodyCollider");
    mainBody->transform()->SetParent(hub, false);
    auto* mainCapsule = mainBody->AddComponent<CapsuleCollider>();
    mainCapsule->SetRadius(0.3f);
    mainCapsule->SetHeight(1.0f);
    // With a height of 1.0 the capsule spans -0.8 to 0.2, so its foot is level with the model's.
    // It starts disabled and is reached through the movement's pointer.
    mainCapsule->SetCenter({0.0f, -0.3f, 0.0f});
    mainCapsule->SetEnabled(false);
    movement->MainBodyCollider = mainCapsule;

    // Inside the capsule: a ray that starts inside a collider does not hit it.
    movement->VaultChecker_Low1 = Probe("VaultChecker_Low1", hub, {0.0f, -0.5f, 0.25f});
    // Heights count from the hub. With the feet at -0.8 the four probes stand 0.3, 0.9, 1.7 and
    // 2.3 m above them.
    movement->VaultChecker_Low2 = Probe("VaultChecker_Low2", hub, {0.0f, 0.1f, 0.25f});
    movement->VaultChecker_High = Probe("VaultChecker_High", hub, {0.0f, 0.9f, 0.25f});
    movement->VaultChecker_HeightChecker = Probe("VaultChecker_HeightChecker", hub, {0.0f, 1.5f, 0.8f});

    // Pairs of time and value: the curve starts at 0.35, not at zero, and reaches 0.8 by 0.3, so
    // most of the rise comes early.
    movement->SmoothMovement = AnimationCurve({{0.0f, 0.35f}, {0.3f, 0.8f}, {1.0f, 1.0f}});
    movement->toggleCrouchStandSound = SynthClip("CrouchStand", 0.15f, 0.3f, 11);
    movement->JumpSound = SynthClip("Jump", 0.2f, 0.25f, 12);
    movement->JumpLandSound = SynthClip("JumpLand", 0.25f, 0.1f, 13);
    movement->diveSoundEffect = SynthClip("Dive", 0.6f, 0.05f, 14);
    movement->bubblesPrefab = Resources::Load<GameObject>(BubblesTemplatePath);
}

void RegisterLocomotionContent() { Resources::RegisterTemplate(BubblesTemplatePath, [] { return BuildBubbles(); }); }

} // namespace Content
