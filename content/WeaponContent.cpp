/*
 * Builds in code the objects that held items need and registers them as templates under resource
 * paths. RegisterWeaponContent binds each path to a builder, and the other functions fetch the
 * results by path through Resources::Load, so registration has to come before them.
 * AddHeldItemParts turns a plain item template into its held form, choosing a handler by item
 * class and then extra parts by item name. AddWeaponProps clones item templates onto the ground
 * and gives each clone its catalogue record. The sounds are computed by Burst instead of being
 * loaded.
 */
#include "content/WeaponContent.h"
#include "content/CraftingContent.h"

#include "combat/equipment/AttachmentHandler.h"
#include "combat/equipment/ClothingHandler.h"
#include "combat/equipment/ConsumableHandler.h"
#include "combat/equipment/FillerHandler.h"
#include "combat/equipment/GadgetMap.h"
#include "combat/equipment/GunHandler.h"
#include "combat/equipment/IGadget.h"
#include "combat/equipment/MaterialHandler.h"
#include "combat/equipment/MeleeHandler.h"
#include "combat/equipment/PlayerEquipment.h"
#include "combat/equipment/RangedProjectileBowHandler.h"
#include "combat/equipment/RangedProjectileGrenadeHandler.h"
#include "combat/equipment/RangedProjectileSmokeGrenadeHandler.h"
#include "combat/equipment/ToolRefillFuel.h"
#include "combat/equipment/ToolRepairVehicle.h"
#include "combat/projectiles/ProjectileForceController.h"
#include "combat/weapons/GunAttachment_Interact.h"
#include "combat/weapons/LineRendererController.h"
#include "combat/weapons/ObjectTargetting.h"
#include "combat/weapons/ScopeDescription.h"
#include "combat/weapons/WeaponAttachmentsManager.h"
#include "content/Shapes.h"
#include "content/UiParts.h"
#include "world/spawn/ItemsDescription.h"
#include "world/building/BuildingMode.h"
#include "core/data/ItemDatabase.h"
#include "core/items/GunItem.h"
#include "core/items/IItem.h"
#include "core/items/MeleeItem.h"
#include "core/types/Common.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace Content {

namespace {

using namespace Engine;

// These paths are the keys shared by RegisterTemplate and Load below; if the two sides used
// different text, the load would not reach its template.
constexpr const char* PunchPrefabPath = "Weapons/PunchPrefab";
constexpr const char* BloodPath = "Weapons/Blood";
constexpr const char* DebrisPath = "Weapons/Debris";
constexpr const char* GunCrosshairPath = "Weapons/Crosshair_Gun";
constexpr const char* ShotgunCrosshairPath = "Weapons/Crosshair_Shotgun";
constexpr const char* ScopeOverlayPath = "Weapons/ScopeOverlay";
constexpr const char* AttachmentsScreenPath = "UI/WeaponAttachments";

// A short noise burst or tone: stand-ins for recorded sounds.
std::shared_ptr<AudioClip> Burst(const std::string& name, float seconds, float hz, float noise)
{
    constexpr int kRate = 22050;
    // The cast drops the fraction: 0.25 s gives 5512 samples, from 5512.5.
    const int samples = static_cast<int>(seconds * kRate);
    auto clip = AudioClip::Create(name, samples, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(samples));
    // The fixed seed starts the same noise sequence in each call, so a clip comes out the same
    // every time it is built.
    unsigned state = 12345u;
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the quotient stays
        // below 1 and white runs from -1 to just under 1. For example, 8388608 / 16777216 is 0.5,
        // which becomes 0.
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        const float tone = static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
        // noise blends from pure tone at 0 to pure noise at 1. The factor (1 - t) fades the sound
        // out towards the last sample, so it does not end in a click, and 0.6 bounds the peak.
        // With noise 0.9, white 0.5 and tone 1 at half length: (0.45 + 0.1) * 0.5 * 0.6 = 0.165.
        data[static_cast<std::size_t>(i)] = (noise * white + (1.0f - noise) * tone) * (1.0f - t) * 0.6f;
    }
    clip->SetData(data, 0);
    return clip;
}

// The handler gets a plain list, so position carries the meaning: 0 is the shot, 1 the dry
// trigger, 2 the reload. Each call makes new clips.
std::vector<std::shared_ptr<AudioClip>> GunSounds()
{
    return {Burst("Gun_Shoot", 0.25f, 120.0f, 0.9f), Burst("Gun_DryShoot", 0.08f, 900.0f, 0.3f),
            Burst("Gun_Reload", 0.4f, 300.0f, 0.5f)};
}

// By position again: 0 is a miss, 1 a hit on flesh, 2 a hit on something destroyable.
std::vector<std::shared_ptr<AudioClip>> MeleeSounds()
{
    return {Burst("Melee_Miss", 0.2f, 200.0f, 0.7f), Burst("Melee_Flesh", 0.2f, 90.0f, 0.6f),
            Burst("Melee_Destroyable", 0.2f, 600.0f, 0.5f)};
}

// The parent is set before the position, so local is measured in the parent's space.
Transform* Node(const std::string& name, Transform* parent, const Vector3& local = {})
{
    GameObject* object = GameObject::Create(name);
    object->transform()->SetParent(parent, false);
    object->transform()->SetLocalPosition(local);
    return object->transform();
}

GameObject* Effect(const char* name, const Color& colour, float size)
{
    GameObject* root = GameObject::Create(name);
    AddShape(root, PrimitiveType::Sphere, {size, size, size}, colour);
    return root;
}

// Shared by the plain and the point-forward melee handlers and by the bare hands of BuildPunch, so
// a change here reaches all three.
void SetUpMelee(GameObject* root, MeleeHandler& handler)
{
    handler.SoundEffects = MeleeSounds();
    handler.bloodPrefab = Resources::Load<GameObject>(BloodPath);
    handler.debrisPrefab = Resources::Load<GameObject>(DebrisPath);
    // Everything but the player's own layer and the ignored ones.
    handler.nonLocalPlayerMask = Global::Constants::Common::ShootableMask.value;
    (void)root;
}

// Mounts are empty nodes under root, placed in the gun's own space and handed to the handler as
// the places where attachments go.
void SetUpGun(GameObject* root, GunHandler& handler, const GunItem& gun)
{
    // fireRate is used as the gap between shots, not as shots per unit of time: 0.5 fires less
    // often than 0.1. Zero or a negative rate falls back to 0.2, so the gap stays positive.
    handler.timeBetweenShots = gun.fireRate > 0.0f ? gun.fireRate : 0.2f;
    handler.effectsDisplayTime = 0.3f;
    handler.knockBackPower = Global::Types::MovementType::KnockBack::Light;
    handler.SoundEffects = GunSounds();
    handler.bloodPrefab = Resources::Load<GameObject>(BloodPath);
    handler.debrisPrefab = Resources::Load<GameObject>(DebrisPath);
    Transform* scopes = Node("ScopeParent", root->transform(), {0.0f, 0.22f, 0.0f});
    // The gun's own iron sight: aiming through it shows no overlay.
    Transform* sight = Node("IronSight", scopes);
    sight->gameObject()->AddComponent<ScopeDescription>()->HasScope = false;
    // The camera point hangs under the sight, not the gun, so a sight brings its own eye position.
    // Here that is y 0.22 + 0.05 = 0.27 above the gun's origin.
    Node("CameraPoint", sight, {0.0f, 0.05f, -0.1f});
    handler.ScopeParent = scopes;
    handler.FrontParent = Node("FrontParent", root->transform(), {0.0f, 0.1f, 0.2f});
    handler.SuppressorParent = Node("SuppressorParent", root->transform(), {0.0f, 0.15f, 0.3f});
    // The muzzle lies at z 0.35, a little beyond the suppressor mount at 0.3, and carries both the
    // light and the halo.
    Transform* muzzle = Node("Muzzle", root->transform(), {0.0f, 0.15f, 0.35f});
    auto* light = muzzle->gameObject()->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = Color(1.0f, 0.8f, 0.4f);
    GameObject* halo = AddShape(muzzle->gameObject(), PrimitiveType::Quad, {0.2f, 0.2f, 0.2f}, {1.0f, 0.85f, 0.3f});
    halo->name = "MuzzleHalo";
    handler.shootLightHalo = halo;
}

void SetUpBow(GameObject* root, RangedProjectileBowHandler& bow)
{
    bow.SoundEffects = {Burst("Bow_Draw", 0.5f, 180.0f, 0.2f), Burst("Bow_Release", 0.15f, 250.0f, 0.6f)};
    // The string: top, middle (follows the drawing hand), bottom.
    GameObject* stringObject = GameObject::Create("BowString");
    stringObject->transform()->SetParent(root->transform(), false);
    auto* line = stringObject->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.01f;
    // Local space keeps the points relative to the string object, so the string moves and turns
    // with the bow.
    line->useWorldSpace = false;
    auto* controller = stringObject->AddComponent<LineRendererController>();
    controller->LineRenderer = line;
    for (const Vector3& p : {Vector3(0.0f, 0.6f, 0.0f), Vector3(0.0f, 0.3f, -0.05f), Vector3(0.0f, 0.0f, 0.0f)})
        controller->LinePointsBinding.push_back(Node("StringPoint", stringObject->transform(), p));
    // The same three points as the nodes above, in the same order, give the line its starting
    // shape; change both lists together.
    line->SetPositions({{0.0f, 0.6f, 0.0f}, {0.0f, 0.3f, -0.05f}, {0.0f, 0.0f, 0.0f}});
    bow.LRController = controller;
    // The anchor's height of 0.3 is level with the middle point of the string.
    bow.ProjectileAnchor = Node("ArrowAnchor", root->transform(), {0.0f, 0.3f, 0.2f});
}

} // namespace

// Changes root in place: body and audio source for every class, then one handler by class, then
// extras by name. A null root is ignored. A second call on the same root would add a second set of
// parts, so call it once per template.
void AddHeldItemParts(GameObject* root, const IItem& item)
{
    if (root == nullptr) return;
    auto* body = root->AddComponent<Rigidbody>();
    // The floor keeps the mass above zero: a record with weight 0 gets 0.1.
    body->SetMass(std::max(item.weight, 0.1f));
    root->AddComponent<AudioSource>();
    using C = IItem::ClassType;
    switch (item.classType) {
    case C::GunItem:
        // The cast is not checked at run time, so a record whose classType says GunItem must
        // really be a GunItem.
        SetUpGun(root, *root->AddComponent<GunHandler>(), static_cast<const GunItem&>(item));
        break;
    case C::MeleeItem:
        // The animation type only picks the handler class; both kinds get the same sounds, effects
        // and mask.
        if (item.animType == IItem::AnimType::Melee_PointForward) SetUpMelee(root, *root->AddComponent<MeleePointForwardHandler>());
        else SetUpMelee(root, *root->AddComponent<MeleeHandler>());
        break;
    case C::RangedItem:
        // A bow is told by its type and a smoke grenade by its name; whatever else is in this
        // class becomes a grenade with a timer of 3, the value BuildProjectile gives timed
        // projectiles.
        if (item.itemType == IItem::ItemType::Weapon_Bow) SetUpBow(root, *root->AddComponent<RangedProjectileBowHandler>());
        else if (item.itemName == "SmokeGrenade") root->AddComponent<RangedProjectileSmokeGrenadeHandler>();
        else root->AddComponent<RangedProjectileGrenadeHandler>()->TriggerTimer = 3.0f;
        break;
    case C::ToolItem:
        // Any tool not named FuelCanister repairs vehicles, so a new kind of tool needs a branch
        // of its own.
        if (item.itemName == "FuelCanister") root->AddComponent<ToolRefillFuel>();
        else root->AddComponent<ToolRepairVehicle>();
        break;
    case C::GadgetItem:
        if (item.animType == IItem::AnimType::Gadget_Map) {
            auto* map = root->AddComponent<GadgetMap>();
            GameObject* cursor = AddShape(root, PrimitiveType::Sphere, {0.02f, 0.02f, 0.02f}, {0.9f, 0.1f, 0.1f});
            cursor->name = "PlayerCursor";
            map->playerPositionCursor = cursor->transform();
        } else {
            root->AddComponent<IGadget>();
        }
        break;
    case C::ConsumableItem: root->AddComponent<ConsumableHandler>(); break;
    case C::ClothingItem: root->AddComponent<ClothingHandler>(); break;
    case C::AttachmentItem: root->AddComponent<AttachmentHandler>(); break;
    case C::FillerItem: root->AddComponent<FillerHandler>(); break;
    case C::MaterialItem: root->AddComponent<MaterialHandler>(); break;
    // In hand, a building item starts building mode with its part.
    case C::BuildingItem: root->AddComponent<BuildingMode>()->myName = item.itemName; break;
    case C::PlantItem: AddSeedInHandParts(root, item); break;
    // Other classes keep just the body and the audio source, and still go through the name checks
    // below.
    default: break;
    }
    // Parts with a behaviour of their own once fitted to a gun.
    if (item.itemName == "RedDotSight" || item.itemName == "Scope_4x" || item.itemName == "Scope_8x") {
        auto* scope = root->AddComponent<ScopeDescription>();
        // The stronger the scope, the narrower the view: 15 for Scope_8x, 30 for Scope_4x, and 50
        // for the one name left, RedDotSight.
        scope->CamFieldView = item.itemName == "Scope_8x" ? 15 : item.itemName == "Scope_4x" ? 30 : 50;
        // The red dot counts as no scope, like a gun's iron sight, even though it is given the
        // same ScopeScreen as the others.
        scope->HasScope = item.itemName != "RedDotSight";
        scope->ScopeScreen = Resources::Load<GameObject>(ScopeOverlayPath);
        // Child 0 is the pick-up descriptor; the camera point is child 1.
        Node("CameraPoint", root->transform(), {0.0f, 0.08f, -0.05f})->SetSiblingIndex(1);
    } else if (item.itemName == "TacticalLight" || item.itemName == "LaserSight") {
        auto* interact = root->AddComponent<GunAttachment_Interact>();
        // The beam or laser gets a child object of its own, so it can be switched without
        // switching the attachment itself.
        GameObject* part = GameObject::Create(item.itemName == "LaserSight" ? "Laser" : "Beam");
        part->transform()->SetParent(root->transform(), false);
        if (item.itemName == "TacticalLight") {
            auto* beam = part->AddComponent<Light>();
            beam->type = LightType::Spot;
        } else {
            auto* targetting = part->AddComponent<ObjectTargetting>();
            targetting->TargetMask = Global::Constants::Common::ShootableMask.value;
            GameObject* dot = Effect("LaserDot", {1.0f, 0.0f, 0.0f}, 0.03f);
            dot->transform()->SetParent(part->transform(), false);
            auto* move = part->AddComponent<TargettingMoveToTarget>();
            move->ObjectToMove = dot->transform();
            // This links the two components: the targetting works with ShootableMask, and the
            // command in its list names the dot as the object to move. Without the push the dot
            // would have no tie to the targetting.
            targetting->Commands.push_back(move);
        }
        // The attachment starts switched off. The laser's dot is a child of part, so it starts
        // hidden as well.
        part->SetActive(false);
        interact->Attachment = part;
        interact->ToggleSound = Burst("Attachment_Toggle", 0.05f, 1200.0f, 0.1f);
    }
}

// The bare hands are a melee item made here, not taken from the catalogue, and their model comes
// from BuildPunch. Crosshairs are told apart by position: 0 for guns, 1 for shotguns.
void SetUpPlayerEquipment(PlayerEquipment& equipment)
{
    equipment.PunchItem = MeleeItem::CreateInstance(-1, "Punch", "Fists", "", 0.0f, 0.0f, 1, 1, false, true,
                                                   IItem::ItemType::Weapon_Gloves, IItem::AnimType::Melee_Punch, 8, 1.2f,
                                                   Global::Types::DamageType::MeleeType::Small, {});
    equipment.PunchPrefab = Resources::Load<GameObject>(PunchPrefabPath);
    equipment.Crosshairs = {Resources::Load<GameObject>(GunCrosshairPath), Resources::Load<GameObject>(ShotgunCrosshairPath)};
    equipment.equipSound = Burst("Equip", 0.15f, 500.0f, 0.4f);
}

namespace {

// spread is the distance of each tick from the centre. The gun's 18 gives a root of 36 x 36, the
// shotgun's 40 one of 80 x 80.
GameObject* BuildCrosshair(const char* name, float spread)
{
    RectTransform* root = UiObject(name, nullptr, {0.5f, 0.5f}, {0, 0}, {spread * 2.0f, spread * 2.0f});
    const Vector2 ticks[4] = {{0, spread}, {0, -spread}, {spread, 0}, {-spread, 0}};
    for (const Vector2& t : ticks) {
        // Ticks with x 0 lie above and below the centre and are 3 wide and 12 tall; the side ones
        // are 12 wide and 3 tall, so each points at the centre. The exact comparison works because
        // x is either a literal 0 or plus or minus spread.
        RectTransform* tick = UiObject("Tick", root, {0.5f, 0.5f}, t, t.x == 0 ? Vector2{3, 12} : Vector2{12, 3});
        // The crosshair must not catch clicks meant for other UI.
        tick->gameObject()->AddComponent<Image>()->raycastTarget = false;
    }
    return root->gameObject();
}

GameObject* BuildScopeOverlay()
{
    RectTransform* root = UiObject("ScopeOverlay", nullptr, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    // From here the root follows its parent's size, while the bands and the cross keep their fixed
    // sizes around the centre.
    Stretch(root);
    // Dark bands either side of the lens and a thin cross in the middle.
    for (const float x : {-480.0f, 480.0f}) {
        // On a canvas 1280 wide, the band centred at 480 covers 280 to 680, past the edge at 640.
        // The two bands leave a gap of 560, which is also the length of each cross line, so change
        // these numbers together.
        RectTransform* band = UiObject("Band", root, {0.5f, 0.5f}, {x, 0}, {400, 720});
        auto* image = band->gameObject()->AddComponent<Image>();
        image->color = Color(0, 0, 0, 1);
        image->raycastTarget = false;
    }
    for (const Vector2& size : {Vector2{560, 2}, Vector2{2, 560}}) {
        RectTransform* line = UiObject("Cross", root, {0.5f, 0.5f}, {0, 0}, size);
        auto* image = line->gameObject()->AddComponent<Image>();
        image->color = Color(0, 0, 0, 1);
        image->raycastTarget = false;
    }
    return root->gameObject();
}

GameObject* BuildPunch()
{
    GameObject* root = GameObject::Create("PunchPrefab");
    // Child 0 stands where a world item keeps its pick-up descriptor.
    Node("Hands", root->transform());
    // The audio source goes in before the handler, as in AddHeldItemParts, but the hands get no
    // rigid body.
    root->AddComponent<AudioSource>();
    SetUpMelee(root, *root->AddComponent<MeleeHandler>());
    return root;
}

GameObject* BuildProjectile(const std::string& name, const Color& colour, bool timed)
{
    GameObject* root = GameObject::Create(name);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(0.3f);
    auto* collider = root->AddComponent<SphereCollider>();
    // Half of the 0.12 given to the visible sphere, so the collider and the shape agree in size.
    collider->SetRadius(0.06f);
    auto* controller = root->AddComponent<ProjectileForceController>();
    // The grenade and the smoke grenade are timed and get 3; the arrow and the Molotov get 1.
    controller->Timer = timed ? 3.0f : 1.0f;
    AddShape(root, PrimitiveType::Sphere, {0.12f, 0.12f, 0.12f}, colour);
    GameObject* trail = Effect("Trail", colour, 0.05f);
    trail->transform()->SetParent(root->transform(), false);
    // The trail is built inactive and handed over in Peripherals, so it stays unseen until
    // something activates it.
    trail->SetActive(false);
    controller->Peripherals.push_back(trail);
    return root;
}

// The left half, anchored at x 0.25, holds the weapon slots, the description and the action
// button; the right half, at x 0.75, holds the list of items. The manager sits on the root, which
// is also its MainScreen.
GameObject* BuildAttachmentsScreen()
{
    RectTransform* root = UiObject("WeaponAttachments", nullptr, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    Stretch(root);
    root->gameObject()->AddComponent<Image>()->color = Color(0.08f, 0.08f, 0.1f, 0.92f);
    auto* screen = root->gameObject()->AddComponent<WeaponAttachmentsManager>();
    screen->MainScreen = root->gameObject();
    // The slots share one anchor, so their positions compare directly: Scope is 140 above Weapon
    // and Magazine 140 below, while Front and Suppressor lie 150 to either side.
    auto slot = [&](const char* name, Vector2 position) {
        RectTransform* frame = UiObject(name, root, {0.25f, 0.5f}, position, {90, 90});
        frame->gameObject()->AddComponent<Image>()->color = Color(0.25f, 0.25f, 0.3f, 1);
        return static_cast<Transform*>(frame);
    };
    screen->WeaponParent = slot("Weapon", {0, 60});
    screen->MagazineParent = slot("Magazine", {0, -80});
    screen->ScopeParent = slot("Scope", {0, 200});
    screen->FrontParent = slot("Front", {-150, 60});
    screen->SuppressorParent = slot("Suppressor", {150, 60});
    screen->RestParent = slot("Rest", {150, -80});
    // Hidden at first, but the frame exists, so RestParent is set like the other slots.
    screen->RestParent->gameObject()->SetActive(false);
    RectTransform* description = UiObject("Description", root, {0.25f, 0.0f}, {0, 120}, {480, 140});
    screen->DescriptionText = Label(description, "", 18, TextAnchor::UpperLeft);
    Button* action = CreateButton("Action", root, {0.25f, 0.0f}, {0, 30}, {260, 50}, "Select  Attachment");
    screen->WeaponAttachmentButton = action;
    // CreateButton returns only the button, so its label is looked up among the children; true
    // lets the search include inactive ones.
    screen->WeaponAttachmentText = action->gameObject()->GetComponentInChildren<Text>(true);
    // The listener keeps a Ref instead of the raw pointer and tests it at each click, so a click
    // does nothing once Get() gives null.
    action->onClick.AddListener([screen = Ref<WeaponAttachmentsManager>(screen)] {
        if (WeaponAttachmentsManager* s = screen.Get()) s->Action_ButtonClick();
    });
    // Anchored at the top of the right half, 40 down. The width of 520 is also that of the
    // container and header templates.
    screen->itemsHolder = UiObject("Items", root, {0.75f, 1.0f}, {0, -40}, {520, 0});
    screen->itemIcon = Resources::Load<GameObject>("UI/WeaponAttachments_Icon");
    screen->NotAllowedAttachmentIcon = Resources::Load<GameObject>("UI/WeaponAttachments_NotAllowed");
    screen->itemSlot = Resources::Load<GameObject>("UI/WeaponAttachments_Slot");
    screen->InventoryClothing_Container = Resources::Load<GameObject>("UI/WeaponAttachments_Container");
    screen->InventoryClothing_Header = Resources::Load<GameObject>("UI/WeaponAttachments_Header");
    return root->gameObject();
}

GameObject* BuildIcon()
{
    RectTransform* root = UiObject("AttachmentIcon", nullptr, {0.5f, 0.5f}, {0, 0}, {80, 80});
    root->gameObject()->AddComponent<Image>();
    // Anchored to the icon's lower right corner and moved in by 14 and up by 12, so the amount
    // keeps to that corner if the icon changes size.
    RectTransform* amount = UiObject("Amount", root, {1, 0}, {-14, 12}, {40, 20});
    Label(amount, "", 14, TextAnchor::LowerRight);
    root->gameObject()->AddComponent<AttachmentItemDesc>();
    return root->gameObject();
}

} // namespace

// Each prop needs both a catalogue record and a template and is skipped without them; the fuel
// tank is placed in any case.
void AddWeaponProps(float ground)
{
    // Beside the first lane's respawn point (104, 96): one of each held kind to pick up.
    const ItemDatabase* catalogue = ItemDatabase::Instance.Get();
    struct Prop { const char* name; int amount; };
    const Prop props[] = {{"Pistol_10mm", 1}, {"Machete", 1}, {"Bow", 1}, {"Arrow", 10}, {"Grenade", 3},
                          {"Ammunition_Light", 1}, {"FuelCanister", 1}};
    float x = 106.0f;
    for (const Prop& prop : props) {
        // x moves on before the checks, so a skipped prop leaves a gap and the others keep their
        // places: the first at 106.8, the seventh at 111.6.
        x += 0.8f;
        // With no catalogue the record is null, and the check below then skips the prop.
        std::shared_ptr<IItem> record = catalogue != nullptr ? catalogue->GetItem(std::string_view(prop.name)) : nullptr;
        GameObject* templ = Resources::Load<GameObject>(std::string("ItemPrefab/") + prop.name);
        if (!record || templ == nullptr) continue;
        record->currentAmount = prop.amount;
        GameObject* item = Instantiate(templ, Vector3(x, ground + 0.05f, 96.0f), Quaternion::identity());
        // GetChild(0) is used at once, so an item template must already have its pick-up child.
        // The descriptor and the handler are both given this one record.
        if (auto* descriptor = item->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>())
            descriptor->ItemDescription = record;
        if (auto* handler = item->GetComponent<IEquipment>()) {
            // The record goes in first, so the handler knows its item when it sets up its
            // peripherals.
            handler->SetItemDescription(record);
            handler->InitializePeripherals();
        }
    }
    // The fuel canister and the toolbox work on the map's car, placed with the other cars' props.
    GameObject* tank = GameObject::Create("FuelTank");
    tank->tag = "FuelTank";
    // 0.75 is half the height of 1.5, so the tank stands on the ground instead of sinking into it.
    tank->transform()->SetPosition({114.0f, ground + 0.75f, 98.0f});
    tank->AddComponent<BoxCollider>()->SetSize({1.0f, 1.5f, 1.0f});
    AddShape(tank, PrimitiveType::Cylinder, {1.0f, 1.5f, 1.0f}, {0.7f, 0.1f, 0.1f});
}

// Blood and Debris are registered before the punch, whose builder loads them. The attachments
// screen comes last, after the icon, slot, container and header that its builder loads.
void RegisterWeaponContent()
{
    Resources::RegisterTemplate(BloodPath, [] { return Effect("Blood", {0.6f, 0.0f, 0.0f}, 0.15f); });
    Resources::RegisterTemplate(DebrisPath, [] { return Effect("Debris", {0.55f, 0.5f, 0.45f}, 0.1f); });
    Resources::RegisterTemplate(PunchPrefabPath, [] { return BuildPunch(); });
    Resources::RegisterTemplate(GunCrosshairPath, [] { return BuildCrosshair("Crosshair_Gun", 18.0f); });
    Resources::RegisterTemplate(ShotgunCrosshairPath, [] { return BuildCrosshair("Crosshair_Shotgun", 40.0f); });
    Resources::RegisterTemplate(ScopeOverlayPath, [] { return BuildScopeOverlay(); });
    // The path ends in Bow, the item that shoots, although the object is the arrow; a loader has
    // to ask for Bow.
    Resources::RegisterTemplate("ItemProjectilePrefab/Bow", [] { return BuildProjectile("Projectile_Arrow", {0.5f, 0.35f, 0.2f}, false); });
    Resources::RegisterTemplate("ItemProjectilePrefab/Grenade", [] { return BuildProjectile("Projectile_Grenade", {0.2f, 0.3f, 0.15f}, true); });
    Resources::RegisterTemplate("ItemProjectilePrefab/SmokeGrenade", [] { return BuildProjectile("Projectile_Smoke", {0.6f, 0.6f, 0.6f}, true); });
    Resources::RegisterTemplate("ItemProjectilePrefab/Molotov", [] { return BuildProjectile("Projectile_Molotov", {0.8f, 0.4f, 0.1f}, false); });
    Resources::RegisterTemplate("UI/WeaponAttachments_Icon", [] { return BuildIcon(); });
    Resources::RegisterTemplate("UI/WeaponAttachments_NotAllowed", [] {
        RectTransform* root = UiObject("NotAllowed", nullptr, {0.5f, 0.5f}, {0, 0}, {80, 80});
        root->gameObject()->AddComponent<Image>()->color = Color(0.5f, 0.1f, 0.1f, 0.8f);
        return root->gameObject();
    });
    Resources::RegisterTemplate("UI/WeaponAttachments_Slot", [] {
        RectTransform* root = UiObject("Slot", nullptr, {0.5f, 0.5f}, {0, 0}, {80, 80});
        root->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.25f, 1);
        root->gameObject()->AddComponent<AttachmentSlotDesc>();
        return root->gameObject();
    });
    Resources::RegisterTemplate("UI/WeaponAttachments_Container", [] {
        RectTransform* root = UiObject("Container", nullptr, {0.5f, 1.0f}, {0, 0}, {520, 400});
        auto* grid = root->gameObject()->AddComponent<GridLayoutGroup>();
        // Cells of 80 with gaps of 10 fit five to a row: five take 440 of the 520 width, and six
        // would need 530.
        grid->cellSize = Vector2(80, 80);
        grid->spacing = Vector2(10, 10);
        return root->gameObject();
    });
    Resources::RegisterTemplate("UI/WeaponAttachments_Header", [] {
        RectTransform* root = UiObject("Header", nullptr, {0.5f, 1.0f}, {0, 0}, {520, 40});
        Label(root, "", 20, TextAnchor::MiddleLeft);
        return root->gameObject();
    });
    Resources::RegisterTemplate(AttachmentsScreenPath, [] { return BuildAttachmentsScreen(); });
}

} // namespace Content
