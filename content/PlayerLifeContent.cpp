/*
 * Builds the player's sleep screen, skill rows, garments, body meshes, skills panel and a few
 * interactable props in code, and registers the reusable ones by path. RegisterPlayerLifeContent
 * has to run before AddPlayerLifeParts, which loads the sleep screen by its path; AddSkillsScreen
 * runs the registration itself when the row's template is absent. Body and garment meshes are
 * placed relative to the same Spine and Hips bones, so their sizes and offsets must be changed
 * together or a worn piece no longer lies over the body.
 */
#include "content/PlayerLifeContent.h"

#include "content/PlayerAnimator.h"
#include "content/UiParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "core/data/ItemCatalogueFile.h"
#include "core/data/ItemDatabase.h"
#include "core/items/ClothingItem.h"
#include "engine/animation/Skeleton.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/clothing/PlayerClothing.h"
#include "engine/physics/BoxCollider.h"
#include "game/interaction/PlayerInteract.h"
#include "game/progression/PlayerStats.h"
#include "ui/storage/StorageClickManager.h"
#include "world/building/InteractListener.h"
#include "world/building/Interactable_Hinge.h"
#include "world/spawn/ItemsDescription.h"
#include "world/vehicles/CarControlListener.h"
#include "game/player/PlayerSetup.h"
#include "game/progression/PlayerSkillsManager.h"
#include "game/progression/PlayerStatsManagerCaller.h"
#include "game/sleeping/PlayerAction.h"
#include "ui/widgets/Animation_ChangeFrame.h"

#include <string>

namespace Content {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::TextAnchor;
using Engine::Vector2;

namespace {

// Stacks the three snore frames at the same place on a dark backdrop and lists them in showing
// order for the animation on the root.
GameObject* BuildSleepScreen()
{
    RectTransform* root = UiObject("SleepScreen", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    root->gameObject()->AddComponent<Engine::Image>()->color = {0.0f, 0.0f, 0.02f, 0.92f};
    auto* frames = root->gameObject()->AddComponent<Animation_ChangeFrame>();
    frames->LimitedLoopCount = true;
    frames->frameTransitionTime = 0.4f;
    // Three frames of growing snores, shown one at a time.
    const char* snores[] = {"z", "zZ", "zZz"};
    for (int i = 0; i < 3; ++i) {
        RectTransform* frame = UiObject("Frame" + std::to_string(i), root, {0.5f, 0.5f}, {0, 0}, {400, 120});
        Label(frame, snores[i], 64, TextAnchor::MiddleCenter);
        // Only the first frame starts active, so a single snore shows before the animation makes
        // its first change.
        frame->gameObject()->SetActive(i == 0);
        frames->frames.emplace_back(frame->gameObject());
    }
    return root->gameObject();
}

// The whole row is a button with the name at its left and the level at its right; both texts are
// only initial values.
GameObject* BuildSkillRow()
{
    Engine::Button* button = CreateButton("SkillRow", nullptr, {0.5f, 1.0f}, {0, 0}, {380, 34}, "");
    GameObject* row = button->gameObject();
    // The button's own label is not one of the row's two texts.
    for (std::size_t i = 0; i < row->transform()->childCount(); ++i) row->transform()->GetChild(i)->gameObject()->SetActive(false);
    // The two texts are made after the loop above, which switches off whatever children the row
    // has at that point.
    RectTransform* name = UiObject("Name", row->transform(), {0.0f, 0.5f}, {120, 0}, {230, 30});
    Label(name, "", 18, TextAnchor::MiddleLeft);
    RectTransform* level = UiObject("Level", row->transform(), {1.0f, 0.5f}, {-60, 0}, {110, 30});
    Label(level, "0 / 0", 18, TextAnchor::MiddleRight);
    // The row's texts are its first two children.
    name->SetSiblingIndex(0);
    // The name has to be moved first. With one label child the order goes from label, Name, Level
    // to Name, label, Level and then to Name, Level, label.
    level->SetSiblingIndex(1);
    row->AddComponent<PlayerStatsManagerCaller>();
    return row;
}

// Makes a new material on each call, so recolouring one object leaves the others as they are.
std::shared_ptr<Engine::Material> Flat(const Engine::Color& colour)
{
    auto material = std::make_shared<Engine::Material>();
    material->name = "Garment";
    material->SetColor(colour);
    return material;
}

// Moved so the part hangs from its bone as the body parts do.
std::shared_ptr<Engine::Mesh> Shifted(std::shared_ptr<Engine::Mesh> mesh, const Engine::Vector3& by)
{
    // The vertices are moved in place and the same mesh is handed back, so pass a mesh that
    // nothing else uses; one passed twice is shifted twice. The bounds are recalculated because
    // they would otherwise still describe the old place.
    for (Engine::Vector3& v : mesh->vertices) v += by;
    mesh->RecalculateBounds();
    mesh->MarkModified();
    return mesh;
}

// A set without a case of its own, hair among them, gets the brown of the default, so a newly
// added set shows up brown until it has a case here.
Engine::Color SetColour(ClothingItem::ClothingSet set)
{
    using S = ClothingItem::ClothingSet;
    switch (set) {
    case S::Farmer: return {0.55f, 0.35f, 0.2f, 1.0f};
    case S::Nerd: return {0.2f, 0.5f, 0.3f, 1.0f};
    case S::Police: return {0.15f, 0.2f, 0.45f, 1.0f};
    case S::Military: return {0.3f, 0.36f, 0.2f, 1.0f};
    case S::Denim: return {0.25f, 0.35f, 0.6f, 1.0f};
    case S::Plain_White: return {0.92f, 0.92f, 0.9f, 1.0f};
    case S::Plain_Black: return {0.12f, 0.12f, 0.12f, 1.0f};
    case S::Plain_Gray: return {0.5f, 0.5f, 0.5f, 1.0f};
    case S::Plain_Maroon: return {0.45f, 0.1f, 0.15f, 1.0f};
    case S::Plain_Orange: return {0.9f, 0.5f, 0.15f, 1.0f};
    default: return {0.35f, 0.22f, 0.12f, 1.0f};
    }
}

// The variant of one gender: a mesh on a renderer bound to a stand-in bone of the given name,
// which stitching re-binds to the player's bone of that name.
void Variant(GameObject* root, const std::string& name, std::shared_ptr<Engine::Mesh> mesh, const Engine::Color& colour,
             const char* boneName)
{
    GameObject* variant = GameObject::Create(name);
    variant->transform()->SetParent(root->transform(), false);
    GameObject* bone = GameObject::Create(boneName);
    bone->transform()->SetParent(variant->transform(), false);
    auto* binding = variant->AddComponent<Engine::BoneBinding>();
    // One bone carries the whole mesh, so it is both the root and the only entry in the list: the
    // piece follows that bone and does not bend.
    binding->rootBone = bone->transform();
    binding->bones = {bone->transform()};
    auto* renderer = variant->AddComponent<Engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(std::move(mesh));
    renderer->SetSharedMaterial(Flat(colour));
}

// Keeps one child order for each garment type: Descriptor at 0, Male at 1 and Female at 2.
// Anything added before the variants would shift the index of both cuts.
GameObject* BuildGarment(const ClothingItem& garment)
{
    using G = ClothingItem::GarmentType;
    GameObject* root = GameObject::Create(garment.itemName);
    GameObject* pickup = GameObject::Create("Descriptor");
    pickup->transform()->SetParent(root->transform(), false);
    const Engine::Color colour = SetColour(garment.clothingSet);
    switch (garment.garmentType) {
    case G::Body:
        // Male and female cuts differ a little in width.
        Variant(root, "Male", Shifted(Engine::Primitives::Box({0.42f, 0.48f, 0.26f}), {0.0f, 0.18f, 0.0f}), colour, "Spine");
        Variant(root, "Female", Shifted(Engine::Primitives::Box({0.39f, 0.47f, 0.25f}), {0.0f, 0.18f, 0.0f}), colour, "Spine");
        break;
    case G::Pants: {
        // The offset of -0.4 times the length puts a tenth of the garment above the hips and the
        // rest below. Trousers of length 1.0 reach from 0.1 above to 0.9 below, as the bare legs
        // do; shorts of 0.45 reach from 0.045 above to 0.405 below.
        const float length = garment.bodyPartsToCover == ClothingItem::PartsToCover::Shorts ? 0.45f : 1.0f;
        Variant(root, "Male", Shifted(Engine::Primitives::Box({0.38f, length, 0.24f}), {0.0f, -length * 0.4f, 0.0f}), colour, "Hips");
        Variant(root, "Female", Shifted(Engine::Primitives::Box({0.36f, length, 0.23f}), {0.0f, -length * 0.4f, 0.0f}), colour, "Hips");
        break;
    }
    case G::Backpack: {
        // More than 10 spaces make the large bag: 10 still gives 0.35, 11 gives 0.45.
        const float size = garment.bagSpace > 10 ? 0.45f : 0.35f;
        // The bag rests against the back of a worn top. For the male cut its front is at z -0.13
        // (-0.22 + 0.09), where the top's 0.26 depth ends; the female numbers meet at -0.125 in
        // the same way.
        Variant(root, "Male", Shifted(Engine::Primitives::Box({size, size, 0.18f}), {0.0f, 0.2f, -0.22f}), colour, "Spine");
        Variant(root, "Female", Shifted(Engine::Primitives::Box({size * 0.95f, size, 0.17f}), {0.0f, 0.2f, -0.21f}), colour, "Spine");
        break;
    }
    // Any garment type without a case above lands here. It gets a plain mesh on the root and no
    // bone binding, unlike the pieces made by Variant.
    default: {
        // Head wear and hair: one object on the head node (pointing up the head's z once turned).
        const bool hair = garment.clothingSet == ClothingItem::ClothingSet::Hair;
        root->AddComponent<Engine::MeshFilter>()->SetSharedMesh(hair ? Engine::Primitives::Sphere(0.14f)
                                                                     : Engine::Primitives::Cylinder(0.15f, 0.12f));
        auto* renderer = root->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(Flat(colour));
        // Children 1 and 2 stand for the two cuts; the head object itself is drawn.
        for (const char* cut : {"Male", "Female"}) GameObject::Create(cut)->transform()->SetParent(root->transform(), false);
        break;
    }
    }
    return root;
}

// Positions count from the parent's centre. The text stays empty until whoever holds the returned
// pointer fills it in.
Engine::Text* HeaderText(Engine::Transform* parent, const std::string& name, Vector2 position, Vector2 size, int fontSize,
                         TextAnchor anchor = TextAnchor::MiddleLeft)
{
    RectTransform* node = UiObject(name, parent, {0.5f, 0.5f}, position, size);
    return Label(node, "", fontSize, anchor);
}

} // namespace

// A flat icon: the interact button's image shows which kind of thing is in reach.
void RegisterIconSwatch(const std::string& path, const std::string& name, const Engine::Color& colour)
{
    auto texture = std::make_shared<Engine::Texture2D>(32, 32, Engine::Color32(colour));
    texture->name = name;
    // The rectangle covers the whole texture, so it has to change along with the texture's size
    // above.
    auto icon = Engine::Sprite::Create(std::move(texture), Engine::Rect(0, 0, 32, 32));
    icon->name = name;
    Engine::Resources::RegisterAsset(path, icon);
}

// Also registers the garments and the three interact icons, so one call covers what is loaded by
// these paths. The catalogue file is read again on each call.
void RegisterPlayerLifeContent()
{
    RegisterClothingContent();
    RegisterIconSwatch("Constants/Sprites/ButtonIcon_Interact", "ButtonIcon_Interact", {0.95f, 0.85f, 0.3f, 1.0f});
    RegisterIconSwatch("Constants/Sprites/ButtonIcon_StorageInteract", "ButtonIcon_StorageInteract", {0.6f, 0.4f, 0.2f, 1.0f});
    RegisterIconSwatch("Constants/Sprites/ButtonIcon_VehicleInteract", "ButtonIcon_VehicleInteract", {0.3f, 0.55f, 0.9f, 1.0f});
    Engine::Resources::RegisterTemplate(std::string(PlayerLifePaths::SleepScreen), [] { return BuildSleepScreen(); });
    // Keep this registration last: AddSkillsScreen takes the presence of this path as the sign
    // that all the others have been made too.
    Engine::Resources::RegisterTemplate(std::string(PlayerLifePaths::SkillRow), [] { return BuildSkillRow(); });
}

// The path is the folder plus the item's name, so names have to be unique among the hair styles
// and among the other garments.
void RegisterClothingContent()
{
    const ItemCatalogue catalogue = ItemCatalogueFile::Load(ItemDatabase::GameCatalogueFile());
    for (const auto& item : catalogue.items) {
        const auto* garment = dynamic_cast<const ClothingItem*>(item.get());
        // The cast gives null for catalogue items that are not clothing. An empty name would leave
        // a path that is just the folder.
        if (garment == nullptr || garment->itemName.empty()) continue;
        using S = ClothingItem::ClothingSet;
        // Eyes, eyebrows and mouths belong to character creation, not to the worn clothing.
        if (garment->clothingSet == S::Eyes || garment->clothingSet == S::EyeBrows || garment->clothingSet == S::Mouth) continue;
        const std::string folder = garment->clothingSet == S::Hair ? "ItemHairPrefabs/" : "ItemClothingPrefabs/";
        // The catalogue is local to this function and its items go with it, so the builder holds
        // the record by value; a captured pointer would dangle by the time the template is built.
        const ClothingItem copy = *garment;
        Engine::Resources::RegisterTemplate(folder + garment->itemName, [copy] { return BuildGarment(copy); });
    }
}

// Fills the mesh pairs first and then dresses the renderers from them. The renderers in setup have
// to be assigned before this call, since an empty one is passed over.
void AddPlayerClothingParts(PlayerClothing* clothing, PlayerSetup* setup)
{
    if (clothing == nullptr || setup == nullptr) return;
    using Engine::Primitives::Box;
    using Engine::Primitives::Sphere;
    const Engine::Vector3 torso{0.0f, 0.18f, 0.0f};
    // Index 0 male, 1 female; the cut variants leave out what the garment covers.
    clothing->Head_Whole = {Sphere(0.13f), Sphere(0.125f)};
    // Slightly smaller than the body garment, 0.38 against 0.42 in width for the male, so a worn
    // top encloses the bare torso instead of cutting through it.
    clothing->Upper_Whole = {Shifted(Box({0.38f, 0.48f, 0.22f}), torso), Shifted(Box({0.35f, 0.47f, 0.21f}), torso)};
    // The worn top ends 0.42 above the spine bone (0.18 + 0.24). This piece runs from 0.3 to 0.5,
    // so its upper 0.08 shows at the neck; the long-sleeved one ends at 0.48 and shows 0.06.
    clothing->Upper_TShirt = {Shifted(Box({0.3f, 0.2f, 0.2f}), {0.0f, 0.4f, 0.0f}), Shifted(Box({0.28f, 0.2f, 0.19f}), {0.0f, 0.4f, 0.0f})};
    clothing->Upper_LongSleeves = {Shifted(Box({0.12f, 0.08f, 0.12f}), {0.0f, 0.44f, 0.0f}),
                                   Shifted(Box({0.11f, 0.08f, 0.11f}), {0.0f, 0.44f, 0.0f})};
    clothing->Upper_Undershirt = {Shifted(Box({0.38f, 0.25f, 0.22f}), {0.0f, 0.3f, 0.0f}),
                                  Shifted(Box({0.35f, 0.25f, 0.21f}), {0.0f, 0.3f, 0.0f})};
    clothing->Upper_FirstPerson = {Shifted(Box({0.38f, 0.1f, 0.1f}), {0.0f, 0.35f, 0.15f}),
                                   Shifted(Box({0.35f, 0.1f, 0.1f}), {0.0f, 0.35f, 0.15f})};
    // The bare legs reach from just above the feet to the hips, where the torso takes over.
    clothing->Lower_Whole = {Shifted(Box({0.34f, 1.0f, 0.2f}), {0.0f, -0.4f, 0.0f}),
                             Shifted(Box({0.32f, 1.0f, 0.19f}), {0.0f, -0.4f, 0.0f})};
    // Left unshifted, so it is centred on the hips: 0.05 high, it lies well inside trousers that
    // start 0.1 above the bone.
    clothing->Lower_Pants = {Box({0.3f, 0.05f, 0.18f}), Box({0.28f, 0.05f, 0.17f})};
    clothing->Lower_Shorts = {Box({0.32f, 0.1f, 0.19f}), Box({0.3f, 0.1f, 0.18f})};
    // The bare body until the record dresses it; nothing is worn until then.
    if (auto* head = setup->CharacterHeadMesh.Get()) head->SetSharedMesh(clothing->Head_Whole[0]);
    // Index 0 makes the male body the starting one. Each renderer is checked by itself, so a
    // missing one does not stop the rest.
    if (auto* upper = setup->CharacterUpperBodyMesh.Get()) upper->SetSharedMesh(clothing->Upper_Whole[0]);
    if (auto* lower = setup->CharacterLowerBodyMesh.Get()) lower->SetSharedMesh(clothing->Lower_Whole[0]);
    if (auto* shirt = setup->CharacterClothingUpperBodyMesh.Get()) shirt->SetSharedMesh(nullptr);
    if (auto* pants = setup->CharacterClothingLowerBodyMesh.Get()) pants->SetSharedMesh(nullptr);
    // The head would fill the first-person view.
    clothing->fp_DisableSkinnedMeshRenderers = {setup->CharacterHeadMesh};
}

namespace {

// A solid, visible box; interactable when kind is given.
GameObject* Prop(const std::string& name, const Engine::Vector3& at, const Engine::Vector3& size, const Engine::Color& colour,
                 Engine::Transform* parent = nullptr)
{
    GameObject* go = GameObject::Create(name);
    if (parent != nullptr) go->transform()->SetParent(parent, false);
    // A world position set after parenting, so it means the same place with or without a parent.
    go->transform()->SetPosition(at);
    go->AddComponent<Engine::BoxCollider>()->SetSize(size);
    // The size goes into the collider and the mesh, not into the object's scale, so children added
    // later, such as the bed's sleep point, are not stretched.
    GameObject* shape = GameObject::Create("Shape");
    shape->transform()->SetParent(go->transform(), false);
    shape->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Primitives::Box(size));
    shape->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Flat(colour));
    return go;
}

} // namespace

// Makes a new object on each call without looking for an earlier one, so call it once per scene.
void AddPlayerStats() { GameObject::Create("PlayerStats")->AddComponent<PlayerStats>(); }

void AddPlayerLifeProps()
{
    using Kind = InteractListener::ListenerType;
    // The height on which the props stand. Prop places a box by its centre, so each is raised by
    // half its height: 0.4 for the 0.8 crate, 1.0 for the 2.0 door, 0.25 for the 0.5 bed.
    constexpr float ground = 12.5f;
    // East of the lane that leads ahead from the respawn point at x 104, short of the car and
    // loot points further on; the middle lane holds the world's spawn points.

    // Ten Wood lying as loot: a copy of the catalogue record whose amount is what lies there.
    if (const GameObject* woodPrefab = Engine::Resources::Load<GameObject>("ItemPrefab/Wood")) {
        GameObject* wood = Engine::Instantiate(woodPrefab);
        wood->transform()->SetPosition({106.5f, ground, 101.0f});
        // The description is looked for on the first child only; without one the wood still lies
        // there with what its template gave it.
        if (wood->transform()->childCount() > 0)
            if (auto* desc = wood->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>()) {
                if (const ItemDatabase* items = ItemDatabase::Instance.Get()) desc->ItemDescription = items->GetItem(std::string_view("Wood"));
                // Has to follow the assignment above, which replaces the whole record and its
                // amount with it. Without a database the 10 goes to the record the template
                // brought, if there is one.
                if (desc->ItemDescription) desc->ItemDescription->currentAmount = 10;
                desc->droppedByPlayer = false;
            }
    }

    GameObject* crate = Prop("Crate", {101.5f, ground + 0.4f, 97.5f}, {0.8f, 0.8f, 0.8f}, {0.5f, 0.35f, 0.2f, 1.0f});
    crate->AddComponent<InteractListener>(Kind::Storage);
    crate->AddComponent<StorageClickManager>();

    // A door on its hinge: the hinge node turns, the leaf hangs from it.
    GameObject* door = Prop("Door", {106.5f, ground + 1.0f, 103.0f}, {0.1f, 2.0f, 1.0f}, {0.42f, 0.3f, 0.2f, 1.0f});
    door->AddComponent<InteractListener>(Kind::Hinge);
    auto* hinge = door->AddComponent<Interactable_Hinge>();
    // The pose the door is made with counts as closed. Here that is (0, 0, 0), so open is (0, 90,
    // 0), a quarter turn about the upright axis.
    hinge->closeRot = door->transform()->localEulerAngles();
    hinge->openRot = hinge->closeRot + Engine::Vector3{0.0f, 90.0f, 0.0f};

    GameObject* bed = Prop("Bed", {98.5f, ground + 0.25f, 97.0f}, {1.0f, 0.5f, 2.0f}, {0.7f, 0.7f, 0.8f, 1.0f});
    bed->AddComponent<InteractListener>(Kind::Bed);
    // The sleep point must be the first child.
    GameObject* point = GameObject::Create("SleepPoint");
    point->transform()->SetParent(bed->transform(), false);
    // Measured from the bed's centre, whose top is 0.25 higher, so the point floats 0.35 above the
    // bed.
    point->transform()->SetLocalPosition({0.0f, 0.6f, 0.0f});
    // Prop has already given the bed its Shape child, so without this the point would come second.
    point->transform()->SetSiblingIndex(0);
    // The car and the crafting table on this ground come with the cars and crafting props.
}

// Either argument may be null, and the other is still set up. The action receives the sleep
// screen's template; no screen is opened here.
void AddPlayerLifeParts(PlayerInteract* interact, PlayerAction* action)
{
    if (interact != nullptr) {
        interact->PickUpSound = SynthClip("PickUp", 0.12f, 0.6f, 21);
        interact->InteractCarSound = SynthClip("CarDoor", 0.2f, 0.25f, 22);
        interact->InteractDoorSound = SynthClip("Door", 0.25f, 0.2f, 23);
    }
    if (action != nullptr) action->SleepAnimUI = Engine::Resources::Load<GameObject>(PlayerLifePaths::SleepScreen);
}

void AddSkillsScreen(GameObject* screen)
{
    if (screen == nullptr) return;
    if (!Engine::Resources::Exists(PlayerLifePaths::SkillRow)) RegisterPlayerLifeContent();
    // A direct child of the screen, so closing the skills closes the whole screen.
    GameObject* panel = UiObject("Skills", screen->transform(), {0.5f, 0.5f}, {0, -20}, {620, 330})->gameObject();
    // The panel stays off while the manager's fields are filled and goes on at the very end, so
    // the manager does not start with some of them unset.
    panel->SetActive(false);
    auto* skills = panel->AddComponent<PlayerSkillsManager>();
    skills->currentLevelText = HeaderText(panel->transform(), "LevelText", {-200, 150}, {200, 28}, 20);
    skills->currentExperienceText = HeaderText(panel->transform(), "ExpText", {0, 150}, {200, 28}, 20);
    skills->currentSkillPointsText = HeaderText(panel->transform(), "PointsText", {200, 150}, {200, 28}, 20);
    // Starts empty, as wide as a skill row (380), with the layout group to stack the rows. It
    // spans x -300 to 80, which leaves 100 to 300 for the details of the chosen skill.
    RectTransform* rows = UiObject("Rows", panel->transform(), {0.5f, 0.5f}, {-110, -20}, {380, 300});
    rows->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    skills->SkillsParent = rows;
    skills->SkillUi = Engine::Resources::Load<GameObject>(PlayerLifePaths::SkillRow);
    skills->SkillNameTxt = HeaderText(panel->transform(), "SkillName", {200, 100}, {200, 30}, 20);
    skills->SkillLevelTxt = HeaderText(panel->transform(), "SkillLevel", {200, 65}, {200, 30}, 18);
    skills->SkillDescTxt = HeaderText(panel->transform(), "SkillDesc", {200, -10}, {200, 110}, 15);
    Engine::Button* levelUp = CreateButton("LevelUpSkill", panel->transform(), {0.5f, 0.5f}, {200, -110}, {180, 44}, "Level up");
    skills->LevelUpSkillButton = levelUp->gameObject();
    panel->SetActive(true);
}

} // namespace Content
