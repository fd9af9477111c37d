/*
 * Assembles the player object from nodes, placeholder body meshes and gameplay components, and
 * registers a builder for it as a template. Building goes from the bone tree to the meshes,
 * holders and camera rig, then to the components, and ends by handing the parts to PlayerSetup,
 * which ties them together. Helpers from other content units add their own parts along the way,
 * some of them needing the setup already filled. The layer constants link the built objects to the
 * collision rules set in RegisterPlayerLayers, so both sides must use the same numbers.
 */
#include "content/PlayerContent.h"
#include "content/AiContent.h"
#include "content/CameraContent.h"
#include "content/PlayerLocomotionContent.h"
#include "content/Shapes.h"
#include "content/WeaponContent.h"

#include "combat/equipment/PlayerEquipment.h"
#include "combat/health/PlayerHealth.h"
#include "content/BuildingContent.h"
#include "content/HealthContent.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/types/Common.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Skeleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/ColorUtility.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/camera/PlayerCamera.h"
#include "game/clothing/PlayerClothing.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "game/riding/PlayerDrive.h"
#include "content/PlayerLifeContent.h"
#include "game/interaction/PlayerInteract.h"
#include "game/sleeping/PlayerAction.h"

#include <memory>
#include <string>

namespace Content {

namespace {

using namespace Engine;

// These numbers are used for the layer names, the collision rules and the objects themselves. They
// must stay below LayerMask::LayerCount, or the loop that sets the rules would not reach them.
constexpr int MyPlayerLayer = 13;
constexpr int SpawnCheckerLayer = 14;
constexpr int SpawnAreaLayer = 15;
// Room for the largest starting set.
constexpr int InventorySlots = 20;

// Creates a child whose position is relative to its parent. Siblings end up in the order of the
// calls, which matters wherever children are looked up by index.
Transform* Node(const std::string& name, Transform* parent, const Vector3& localPosition = {})
{
    GameObject* go = GameObject::Create(name);
    // Passing false keeps the local pose instead of preserving the world pose, so the child takes
    // on the parent's placement.
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(localPosition);
    return go->transform();
}

std::shared_ptr<Material> Flat(const Color& color)
{
    auto material = std::make_shared<Material>();
    // The name holds only red, green and blue, so white becomes "Player FFFFFF" whatever its
    // alpha. Two colours that differ in alpha alone get the same name but separate materials.
    material->name = "Player " + ColorUtility::ToHtmlStringRGB(color);
    material->SetColor(color);
    return material;
}

// The parts are drawn at their bone's pivot: each mesh is moved to where it hangs from its bone.
std::shared_ptr<Mesh> Shifted(std::shared_ptr<Mesh> mesh, const Vector3& by)
{
    // Edits the given mesh itself, not a copy, so another holder of the same mesh would see it
    // move too. The bounds are recomputed afterwards because they still describe the old position.
    for (Vector3& v : mesh->vertices) v += by;
    mesh->RecalculateBounds();
    mesh->MarkModified();
    return mesh;
}

// A body part drawn with its bone until skinning exists.
SkinnedMeshRenderer* BodyPart(const std::string& name, Transform* model, Transform* bone, std::shared_ptr<Mesh> mesh,
                              const Color& color)
{
    Transform* node = Node(name, model);
    // The part's node sits under the model, not under the bone, and this binding is what links the
    // two. The mesh is therefore laid out around the bone's pivot.
    node->gameObject()->AddComponent<BoneBinding>()->rootBone = bone;
    auto* renderer = node->gameObject()->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(std::move(mesh));
    renderer->SetSharedMaterial(Flat(color));
    return renderer;
}

// Builds the whole hierarchy and returns its root. The order counts: nodes come before the
// components that point at them, and PlayerSetup is filled before the last helpers receive it.
GameObject* BuildPlayer()
{
    GameObject* root = GameObject::Create("Player");
    root->tag = std::string(Global::Constants::Common::Tags::PlayerTag);
    root->layer = MyPlayerLayer;
    Transform* hub = root->transform();

    // The model first: the hub finds its bones by child index from here.
    Transform* model = Node("Model", hub);
    auto* animator = model->gameObject()->AddComponent<Animator>();
    Transform* armature = Node("Armature", model);
    // Bone offsets add up from parent to child. The left hand, for example, ends at 0.95 + 0.15 +
    // 0.4 - 0.5 = 1.0 above the armature. Inserting a bone among existing siblings shifts the
    // child indices after it.
    Transform* hips = Node("Hips", armature, {0.0f, 0.95f, 0.0f});
    Transform* legL = Node("UpperLeg_L", hips, {-0.1f, -0.05f, 0.0f});
    Node("LowerLeg_L", legL, {0.0f, -0.42f, 0.0f});
    Transform* legR = Node("UpperLeg_R", hips, {0.1f, -0.05f, 0.0f});
    Node("LowerLeg_R", legR, {0.0f, -0.42f, 0.0f});
    Transform* spine = Node("Spine", hips, {0.0f, 0.15f, 0.0f});
    Transform* neck = Node("Neck", spine, {0.0f, 0.45f, 0.0f});
    Transform* head = Node("Head", neck, {0.0f, 0.1f, 0.0f});
    Transform* shoulderL = Node("Shoulder_L", spine, {-0.18f, 0.4f, 0.0f});
    Transform* armL = Node("Arm_L", shoulderL, {-0.05f, 0.0f, 0.0f});
    Node("Hand_L", armL, {0.0f, -0.5f, 0.0f});
    Transform* shoulderR = Node("Shoulder_R", spine, {0.18f, 0.4f, 0.0f});
    Transform* armR = Node("Arm_R", shoulderR, {0.05f, 0.0f, 0.0f});
    Node("Hand_R", armR, {0.0f, -0.5f, 0.0f});

    // Hips at 0.95 m, spine 1.1 m, neck 1.55 m, head 1.65 m: the torso fills spine to neck, the
    // trousers reach from the hips nearly to the ground, so the figure stands on its feet.
    auto* headMesh = BodyPart("HeadMesh", model, head, Primitives::Sphere(0.13f),
                              Color(0.87f, 0.72f, 0.6f, 1.0f));
    auto* upperMesh = BodyPart("UpperBodyMesh", model, spine,
                               Shifted(Primitives::Box({0.38f, 0.45f, 0.22f}), {0.0f, 0.18f, 0.0f}),
                               Color(0.87f, 0.72f, 0.6f, 1.0f));
    auto* lowerMesh = BodyPart("LowerBodyMesh", model, hips, Primitives::Box({0.34f, 0.2f, 0.2f}),
                               Color(0.87f, 0.72f, 0.6f, 1.0f));
    // Slightly larger than the skin box on each axis, so the skin stays hidden inside it. It spans
    // 1.04 to 1.52 above the model's origin.
    auto* shirtMesh = BodyPart("ClothingUpperBodyMesh", model, spine,
                               Shifted(Primitives::Box({0.42f, 0.48f, 0.26f}), {0.0f, 0.18f, 0.0f}),
                               Color(0.25f, 0.4f, 0.62f, 1.0f));
    // Centred at 0.95 - 0.4 = 0.55 and 1.0 tall, so it spans 0.05 to 1.05. Its top overlaps the
    // shirt's lower edge at 1.04, which leaves no gap at the waist.
    auto* pantsMesh = BodyPart("ClothingLowerBodyMesh", model, hips,
                               Shifted(Primitives::Box({0.38f, 1.0f, 0.24f}), {0.0f, -0.4f, 0.0f}),
                               Color(0.3f, 0.28f, 0.22f, 1.0f));

    // Holders start on the hub and move to their bones when the hub initialises.
    Transform* holderR = Node("WeaponHolder_R", hub);
    Transform* holderL = Node("WeaponHolder_L", hub);
    Transform* holster1 = Node("WeaponHolsterHolder1", hub);
    Transform* holster2 = Node("WeaponHolsterHolder2", hub);
    Transform* primary = Node("PrimaryHolster", holster1, {0.0f, 0.1f, -0.15f});
    Transform* secondary = Node("SecondaryHolster", holster2, {0.2f, 0.0f, 0.0f});
    Transform* aim = Node("AimNoScope", hub, {0.0f, 0.5f, 0.3f});

    // Camera rig: holder (yaw) -> pitch -> view node (interaction area, camera node).
    Transform* camHolder = Node("CamHolder", hub);
    Transform* camPitch = Node("CamPitch", camHolder);
    Transform* camMode = Node("CamMode", camPitch);
    Node("InteractArea", camMode);
    Transform* camNode = Node("PlayerCamera", camMode);
    auto* camera = camNode->gameObject()->AddComponent<Camera>();
    camera->farClipPlane = 500.0f;
    camera->nearClipPlane = 0.05f;
    // The tag goes on the node that carries the Camera, while the root carries the player tag.
    camNode->gameObject()->tag = "MainCamera";

    auto* body = root->AddComponent<Rigidbody>();
    // Light, as the movement's forces and impulses are tuned for.
    body->SetMass(10.0f);
    // Keeps collisions from tipping the capsule over; turning the player is left to code.
    body->SetFreezeRotation(true);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.6f);
    capsule->SetCenter({0.0f, 0.0f, 0.0f});
    auto* audio = root->AddComponent<AudioSource>();

    Transform* checkerNode = Node("SpawnChecker", hub);
    // The collision rules go by layer, so on another layer this sphere would no longer be limited
    // to spawn areas.
    checkerNode->gameObject()->layer = SpawnCheckerLayer;
    auto* checker = checkerNode->gameObject()->AddComponent<SphereCollider>();
    checker->SetIsTrigger(true);
    checker->SetRadius(0.5f);
    // Starts switched off, so it reports no overlaps until something enables it through the
    // setup's CharacterSpawnChecker.
    checker->SetEnabled(false);

    auto* inventory = root->AddComponent<PlayerItemsDatabase>();
    inventory->StorageSpace = InventorySlots;

    auto* health = root->AddComponent<PlayerHealth>();
    auto* movement = root->AddComponent<PlayerMovement>();
    auto* cam = root->AddComponent<PlayerCamera>();
    // PlayerCamera is the control script on the root, and playerCamera is the rendering Camera on
    // the rig's innermost node. The rig fields are filled before AddCameraRig receives the script.
    cam->playerCamera = camera;
    cam->camTrfm = camNode;
    cam->camModeTrfm = camMode;
    cam->camHolder = camHolder;
    cam->camPitchController = camPitch;
    AddCameraRig(cam, camNode);
    auto* clothing = root->AddComponent<PlayerClothing>();
    auto* drive = root->AddComponent<PlayerDrive>();
    auto* equipment = root->AddComponent<PlayerEquipment>();
    SetUpPlayerEquipment(*equipment);
    // Sits on the camera node, not the root like the other gameplay components, so it moves and
    // turns with the view.
    auto* interact = camNode->gameObject()->AddComponent<PlayerInteract>();
    auto* action = root->AddComponent<PlayerAction>();

    // Added after the parts it refers to, and filled with plain pointers into this same object
    // tree. A new part has to be assigned here as well before code that goes through the setup can
    // reach it.
    auto* setup = root->AddComponent<PlayerSetup>();
    setup->CharacterRigidbody = body;
    setup->CharacterCollider = capsule;
    setup->CharacterAudioSource = audio;
    setup->CharacterAnimator = animator;
    setup->CharacterHealth = health;
    setup->CharacterMovement = movement;
    setup->CharacterCam = cam;
    setup->CharacterClothing = clothing;
    setup->CharacterDrive = drive;
    setup->CharacterEquipment = equipment;
    setup->CharacterInteract = interact;
    setup->CharacterAction = action;
    AddPlayerLifeParts(interact, action);
    // At this point the setup holds the components but not yet the bones, holders and meshes. A
    // helper that reads those belongs with the calls at the end.
    AddPlayerBuildingParts(root, setup);
    // This is the Model node, not the player's root transform.
    setup->CharacterTransform = model;
    setup->CharacterUpperBody = spine;
    setup->CharacterHead = head;
    setup->CharacterWeaponHolder_R = holderR;
    setup->CharacterWeaponHolder_L = holderL;
    setup->CharacterWeaponHolsterHolder1 = holster1;
    setup->CharacterWeaponHolsterHolder2 = holster2;
    // The holster fields are lists, here with one entry each.
    setup->CharacterPrimaryWeaponHolster = {primary};
    setup->CharacterSecondaryWeaponHolster = {secondary};
    // Despite the name, this is the hip bone, the top of the body's bone chain, and not the player
    // object.
    setup->CharacterRoot = hips;
    setup->CharacterAimNoScope = aim;
    setup->CharacterHeadMesh = headMesh;
    setup->CharacterUpperBodyMesh = upperMesh;
    setup->CharacterLowerBodyMesh = lowerMesh;
    setup->CharacterClothingUpperBodyMesh = shirtMesh;
    setup->CharacterClothingLowerBodyMesh = pantsMesh;
    setup->CharacterSpawnChecker = checker;
    // Looked up while a player is being built, not at registration, so the window must be loadable
    // under this path by then.
    setup->RespawnWindow = Resources::Load<GameObject>("UI/RespawnWindow");
    AddPlayerLocomotion(root);
    // These helpers run last because they receive the setup, which by now has its bones, meshes
    // and spawn checker.
    AddPlayerStatusParts(root, setup);
    AddPlayerSightTrigger(root, setup);
    AddPlayerClothingParts(clothing, setup);
    return root;
}

} // namespace

// Names the layers and limits which of them may touch. The player template puts its objects on
// these layers by number.
void RegisterPlayerLayers()
{
    LayerMask::SetLayerName(10, "Terrain");
    LayerMask::SetLayerName(MyPlayerLayer, "MyPlayer");
    LayerMask::SetLayerName(SpawnCheckerLayer, "SpawnChecker");
    LayerMask::SetLayerName(SpawnAreaLayer, "SpawnArea");
    // Spawn volumes react to the player's spawn checker and to nothing else.
    for (int layer = 0; layer < LayerMask::LayerCount; ++layer) {
        // The last argument means "ignore", so it is false only for the checker layer and that one
        // pair stays active. For layer 13, both this call and the next switch collisions off.
        Physics::IgnoreLayerCollision(SpawnAreaLayer, layer, layer != SpawnCheckerLayer);
        // Skips the area layer, because ignoring it here would undo the pair kept active above
        // when the loop reaches 15. The checker layer also ignores itself.
        if (layer != SpawnAreaLayer) Physics::IgnoreLayerCollision(SpawnCheckerLayer, layer, true);
    }
}

// Registers the locomotion and life content first, then the player. BuildPlayer is private to this
// unit and is reached only through the builder passed here.
void RegisterPlayerContent()
{
    RegisterLocomotionContent();
    RegisterPlayerLifeContent();
    Resources::RegisterTemplate(PlayerTemplatePath, [] { return BuildPlayer(); });
}

} // namespace Content
