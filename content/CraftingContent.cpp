/*
 * Builds the crafting and cooking screens, the radio panel, the car and camp props of the test
 * ground, and the camp parts of seeds and the player. RegisterCraftingContent hands builder
 * functions to the resource registry under path names; the screen builders load the slot, cell and
 * icon templates by those paths, so registration has to come before a screen is built. Component
 * fields are wired by hand right after the component is added, with a screen's root switched off
 * meanwhile. The cancel and close presses are bound in Awake, through Refs checked at press time.
 */
#include "content/CraftingContent.h"

#include "content/CarContent.h"
#include "content/Shapes.h"
#include "content/UiParts.h"
#include "core/data/CraftingTableDatabase.h"
#include "core/data/ItemDatabase.h"
#include "ui/canvas/CanvasUIManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/ArraySelectionButton.h"
#include "world/building/InteractListener.h"
#include "world/cooking/CookingItemDesc.h"
#include "world/cooking/Interactable_CampCooking.h"
#include "world/cooking/ItemsDisplayManager.h"
#include "world/cooking/PlayerCooking.h"
#include "world/farming/FarmingMode.h"
#include "world/farming/PlantHandler.h"
#include "core/data/FarmingDatabase.h"
#include "core/items/IItem.h"
#include "game/player/PlayerSetup.h"
#include "world/crafting/CraftItemDesc.h"
#include "world/crafting/CraftingTableManager.h"
#include "world/vehicles/CarControlListener.h"
#include "world/vehicles/MapCarPoint.h"
#include "world/vehicles/UiRadioPlayerHandler.h"
#include "world/spawn/ItemsDescription.h"

#include <memory>
#include <string>

namespace Content {

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

const Engine::Color kPanel{0.08f, 0.09f, 0.1f, 0.92f};
const Engine::Color kCell{0.2f, 0.22f, 0.24f, 1.0f};

// Returns the rect rather than the Image, so callers can hang children or further components on
// the panel.
RectTransform* Panel(const std::string& name, Engine::Transform* parent, Vector2 anchor, Vector2 at, Vector2 size,
                     const Engine::Color& colour)
{
    RectTransform* rt = UiObject(name, parent, anchor, at, size);
    rt->gameObject()->AddComponent<Engine::Image>()->color = colour;
    return rt;
}

// A screen root that fills the canvas.
RectTransform* ScreenRoot(const std::string& name, const std::string& title)
{
    // Made without a parent: Stretch ties the size to whatever rect the copy is later placed
    // under, so no fixed screen size is needed here.
    GameObject* root = GameObject::Create(name);
    auto* rt = root->AddComponent<RectTransform>();
    Stretch(rt);
    root->AddComponent<Engine::Image>()->color = kPanel;
    Label(UiObject("Title", rt, {0.5f, 1.0f}, {0, -40}, {600, 50}), title, 30, Engine::TextAnchor::MiddleCenter);
    return rt;
}

// The 8-unit spacing counts towards what fits. The crafting list is 600 x 560 with 90-unit cells:
// six columns take 6 * 90 + 5 * 8 = 580, and five rows take 482, while a sixth row would need 580.
// The cooking grid of 900 x 420 with 80-unit cells holds ten columns (872) and four rows (344).
Engine::GridLayoutGroup* Grid(RectTransform* rt, Vector2 cell)
{
    auto* grid = rt->gameObject()->AddComponent<Engine::GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = {8.0f, 8.0f};
    return grid;
}

// Picture, press and item data sit on one object, so the slot can be copied as a single prefab.
// Its 90 x 90 size matches the cell size of the grid in BuildCraftingTableScreen; change the two
// together.
GameObject* CraftSlot()
{
    GameObject* slot = GameObject::Create("CraftSlot");
    slot->AddComponent<RectTransform>()->SetSizeDelta({90, 90});
    slot->AddComponent<Engine::Image>();
    slot->AddComponent<Engine::Button>();
    slot->AddComponent<CraftItemDesc>();
    return slot;
}

// The 80 x 80 size matches the cell size of the grid in BuildCookingScreen. The cell is only a
// background; the press and the item data belong to FoodIcon.
GameObject* FoodCell()
{
    GameObject* cell = GameObject::Create("FoodCell");
    cell->AddComponent<RectTransform>()->SetSizeDelta({80, 80});
    cell->AddComponent<Engine::Image>()->color = kCell;
    return cell;
}

// Stretched, so it has no size of its own and fills the cell it is parented to. The amount label
// starts empty and sits at the lower right corner.
GameObject* FoodIcon()
{
    GameObject* icon = GameObject::Create("FoodIcon");
    auto* iconRect = icon->AddComponent<RectTransform>();
    Stretch(iconRect);
    icon->AddComponent<Engine::Image>();
    icon->AddComponent<Engine::Button>();
    icon->AddComponent<CookingItemDesc>();
    Label(UiObject("Amount", iconRect, {1.0f, 0.0f}, {-18, 14}, {36, 24}), "", 16, Engine::TextAnchor::LowerRight);
    return icon;
}

// These paths are used both to register the templates and to load them, so a rename here keeps the
// two sides in step.
constexpr const char* CraftSlotPath = "UI/CraftSlot";
constexpr const char* FoodCellPath = "UI/FoodCell";
constexpr const char* FoodIconPath = "UI/FoodIcon";

// The path must already be registered when this runs; the screen builders store the result in
// their manager's prefab fields without checking it.
GameObject* Template(const char* path) { return Engine::Resources::Load<GameObject>(path); }

// The position is the centre of the box, so a prop standing on the ground is given the ground's
// height plus half its own: the crafting table is 0.9 high and sits at ground + 0.45. The size
// goes to the collider and the shape separately, and the object's own scale is left alone.
GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size, const Engine::Color& colour,
                const std::string& tag = "Untagged")
{
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform()->SetPosition(at);
    go->AddComponent<Engine::BoxCollider>()->SetSize(size);
    AddShape(go, Engine::PrimitiveType::Cube, size, colour);
    return go;
}

// The cooking screen's cancel press. Bound when the screen's copy wakes: a listener bound while the
// template is built would call the template's display, so the press did nothing and the player
// stayed in the cooking view.
class CookingCancelButton : public Engine::MonoBehaviour {
    QV_COMPONENT(CookingCancelButton)
public:
    void Awake() override
    {
        // The component has to share its object with the Button; without one there is nothing to
        // bind and it stays idle.
        Engine::Button* button = GetComponent<Engine::Button>();
        if (button == nullptr) return;
        Engine::Ref<CookingCancelButton> self(this);
        button->onClick.AddListener(
            [self] {
                const CookingCancelButton* me = self.Get();
                // The display is looked up from the button upwards at press time, so the press
                // reaches the screen this copy belongs to.
                if (ItemsDisplayManager* display = me ? me->GetComponentInParent<ItemsDisplayManager>(true) : nullptr)
                    display->CancelCooking();
            },
            this);
    }
};

// The crafting screen's close press, bound on each copy for the same reason: the table's
// database toggles its open screen shut.
class CraftingCloseButton : public Engine::MonoBehaviour {
    QV_COMPONENT(CraftingCloseButton)
public:
    void Awake() override
    {
        Engine::Button* button = GetComponent<Engine::Button>();
        if (button == nullptr) return;
        Engine::Ref<CraftingCloseButton> self(this);
        button->onClick.AddListener(
            [self] {
                // The Ref is resolved at the press, and a component that is gone by then yields
                // null and ends the press quietly.
                const CraftingCloseButton* me = self.Get();
                CraftingTableManager* screen = me ? me->GetComponentInParent<CraftingTableManager>(true) : nullptr;
                if (screen == nullptr) return;
                const CanvasUIManager* canvas = CanvasUIManager::Instance.Get();
                CraftingTableDatabase* crafting = CraftingTableDatabase::Instance.Get();
                // The table's own screen is toggled shut, so the table opens again on the next use.
                if (crafting && canvas && canvas->currCraftingTableScreen.Get() == screen->gameObject())
                    crafting->OpenCraftingTable();
                else
                    Engine::Destroy(screen->gameObject());
            },
            this);
    }
};

// A stack lying as loot: a copy of the catalogue record whose amount is what lies there.
void LayLoot(const char* name, int amount, const Vector3& at)
{
    // The name serves twice: as the prefab path, such as "ItemPrefab/Carrot_seed", and as the key
    // into the item catalogue below. If either the prefab or the catalogue is absent, nothing is
    // laid.
    const GameObject* prefab = Engine::Resources::Load<GameObject>(std::string("ItemPrefab/") + name);
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    if (prefab == nullptr || items == nullptr) return;
    GameObject* loot = Engine::Instantiate(prefab);
    loot->transform()->SetPosition(at);
    if (loot->transform()->childCount() == 0) return;
    // The item data sits on the prefab's first child, not on its root, which only carries the
    // position.
    if (auto* desc = loot->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>()) {
        desc->ItemDescription = items->GetItem(std::string_view(name));
        // A name the catalogue does not know gives no record, so there is no amount to set.
        if (desc->ItemDescription) desc->ItemDescription->currentAmount = amount;
        desc->droppedByPlayer = false;
    }
}

} // namespace

// Builds the slot list on the left and the description with the craft button on the right, then
// gives the manager its references. The slots themselves are not made here: the manager gets the
// holder and the slot prefab.
GameObject* BuildCraftingTableScreen()
{
    RectTransform* root = ScreenRoot("CraftingTableScreen", "Crafting table");
    // Keeps the source silent when the screen opens; the clip is handed to the manager further
    // down.
    root->gameObject()->AddComponent<Engine::AudioSource>()->playOnAwake = false;
    RectTransform* slots = UiObject("Slots", root, {0.0f, 0.5f}, {330, -20}, {600, 560});
    Grid(slots, {90.0f, 90.0f});
    RectTransform* desc = Panel("Description", root, {1.0f, 0.5f}, {-330, 40}, {560, 460}, kCell);
    Label(UiObject("Text", desc, {0.5f, 0.5f}, {0, 0}, {520, 420}), "", 18, Engine::TextAnchor::UpperLeft);
    Engine::Button* craft = CreateButton("CraftButton", root, {1.0f, 0.0f}, {-330, 80}, {240, 60}, "Craft");
    // The button needs an Image, which is added only if CreateButton has not already given it one.
    if (!craft->GetComponent<Engine::Image>()) craft->gameObject()->AddComponent<Engine::Image>();
    CreateButton("CloseButton", root, {1.0f, 1.0f}, {-40, -40}, {56, 56}, "X")->gameObject()->AddComponent<CraftingCloseButton>();

    // Switched off so that the manager is added to an inactive object and its fields are filled
    // before the root is switched on again. Keep the wiring between the two SetActive calls.
    root->gameObject()->SetActive(false);
    auto* manager = root->gameObject()->AddComponent<CraftingTableManager>();
    manager->CraftHolder = slots;
    manager->CraftingSlotPrefab = Template(CraftSlotPath);
    manager->craftButton = craft;
    // Found by name, so this must stay equal to the name given to the label's object above; Find
    // would otherwise return nothing and the chain would break.
    manager->craftDescText = desc->transform()->Find("Text")->gameObject()->GetComponent<Engine::Text>();
    manager->CraftClip = SynthClip("craft_done", 0.25f, 660.0f);
    root->gameObject()->SetActive(true);
    return root->gameObject();
}

// Start and Done share one place and both begin hidden, which leaves it to the display to show the
// one that fits the state. Cancel mirrors them at +140 and is visible from the start.
GameObject* BuildCookingScreen()
{
    RectTransform* root = ScreenRoot("CookingScreen", "Cooking");
    RectTransform* grid = UiObject("Foods", root, {0.5f, 0.5f}, {0, 20}, {900, 420});
    Grid(grid, {80.0f, 80.0f});
    Engine::Button* start = CreateButton("StartCooking", root, {0.5f, 0.0f}, {-140, 70}, {220, 60}, "Start cooking");
    Engine::Button* done = CreateButton("DoneCooking", root, {0.5f, 0.0f}, {-140, 70}, {220, 60}, "Done");
    Engine::Button* cancel = CreateButton("CancelCooking", root, {0.5f, 0.0f}, {140, 70}, {220, 60}, "Cancel");
    start->gameObject()->SetActive(false);
    done->gameObject()->SetActive(false);

    // The same order as on the crafting screen: off, add the display, fill its fields, then on.
    root->gameObject()->SetActive(false);
    auto* display = root->gameObject()->AddComponent<ItemsDisplayManager>();
    display->itemsParent = grid;
    display->itemSlot = Template(FoodCellPath);
    display->itemIcon = Template(FoodIconPath);
    display->startCookingBtn = start->gameObject();
    display->doneCookingBtn = done->gameObject();
    // The cancel button has no field of its own; it binds itself on each copy.
    cancel->gameObject()->AddComponent<CookingCancelButton>();
    root->gameObject()->SetActive(true);
    return root->gameObject();
}

// Adds its parts to a panel that already exists instead of building a template, so it should run
// once per panel; a second call would add a second carousel and handler.
void AddRadioPanel(RectTransform* panel)
{
    GameObject* carouselObject = UiObject("TrackCarousel", panel, {0.5f, 0.5f}, {30, 0}, {260, 44})->gameObject();
    Engine::Button* left = CreateButton("Previous", carouselObject->transform(), {0.0f, 0.5f}, {20, 0}, {40, 40}, "<");
    Engine::Button* right = CreateButton("Next", carouselObject->transform(), {1.0f, 0.5f}, {-20, 0}, {40, 40}, ">");
    Engine::Text* name = Label(UiObject("TrackName", carouselObject->transform(), {0.5f, 0.5f}, {0, 0}, {170, 40}), "-",
                               16, Engine::TextAnchor::MiddleCenter);
    // Stays off when this function returns. The toggle and the handler are left to decide when the
    // track carousel is seen.
    carouselObject->SetActive(false);
    auto* carousel = carouselObject->AddComponent<ArraySelectionButton>();
    carousel->DisplayText = name;
    carousel->Left = left;
    carousel->Right = right;
    // Called by hand because the object is still switched off and so cannot rely on being
    // activated to set itself up. It has to follow the three assignments above, so that the
    // buttons are known by then.
    carousel->Awake();

    RectTransform* toggleRect = Panel("RadioToggle", panel, {0.0f, 0.5f}, {30, 0}, {40, 40}, kCell);
    auto* toggle = toggleRect->gameObject()->AddComponent<Engine::Toggle>();
    auto* handler = panel->gameObject()->AddComponent<UiRadioPlayerHandler>();
    handler->CarouselSelection = carousel;
    handler->RadioToggle = toggle;
    // The listener keeps a Ref instead of the raw pointer, so a toggle change after the handler is
    // gone does nothing.
    Engine::Ref<UiRadioPlayerHandler> self(handler);
    toggle->onValueChanged.AddListener([self](bool on) {
        if (UiRadioPlayerHandler* h = self.Get()) h->ToggleRadio(on);
    });
}

// Hands over functions, not finished objects. The small templates come first because the two
// screens load them while being built.
void RegisterCraftingContent()
{
    Engine::Resources::RegisterTemplate(CraftSlotPath, [] { return CraftSlot(); });
    Engine::Resources::RegisterTemplate(FoodCellPath, [] { return FoodCell(); });
    Engine::Resources::RegisterTemplate(FoodIconPath, [] { return FoodIcon(); });
    Engine::Resources::RegisterTemplate(std::string(CraftingTableScreenPath), [] { return BuildCraftingTableScreen(); });
    Engine::Resources::RegisterTemplate(std::string(CookingScreenPath), [] { return BuildCookingScreen(); });
}

// The heights are relative to `ground`; the x and z positions are fixed to the test ground, whose
// slab runs from 87.5 to 112.5 on both axes. The caller passes 12.5, so the crafting table's
// centre ends up at 12.95.
void AddCarsAndCraftingProps(float ground)
{
    BuildRadioStation();

    // A car on the road, facing along it, in reach of the respawn points; the map's own, set up
    // once per world.
    GameObject* carPoint = GameObject::Create("MapCarPoint");
    carPoint->transform()->SetPosition(Vector3(90.0f, ground + 0.2f, 93.0f));
    auto* point = carPoint->AddComponent<MapCarPoint>();
    point->CarTemplate = "CarPrefab/JeepBlue";
    point->CarID = 0;
    // Shares x = 90 with the car, 18.5 units further along z, so driving straight ahead meets it.
    // It spans 87.5 to 92.5 on x.
    Box("CrashWall", {90.0f, ground + 1.0f, 111.5f}, {5.0f, 2.0f, 0.6f}, {0.5f, 0.48f, 0.45f, 1.0f});

    GameObject* table = Box("CraftingTable", {96.0f, ground + 0.45f, 90.0f}, {1.6f, 0.9f, 0.9f}, {0.5f, 0.33f, 0.18f, 1.0f});
    table->AddComponent<InteractListener>()->_listenerType = InteractListener::ListenerType::CraftingTable;

    // The cooking spot: a spit on two posts above a campfire.
    const Vector3 spotAt{101.0f, ground, 90.0f};
    GameObject* spot = GameObject::Create("CookingSpot");
    spot->transform()->SetPosition(spotAt);
    auto* aim = spot->AddComponent<Engine::BoxCollider>();
    // The box to aim at covers only the spit, from 0.75 to 1.05 above the ground. The campfire's
    // own box ends at 0.3, so the two do not overlap and each can be hit by itself.
    aim->SetCenter({0.0f, 0.9f, 0.0f});
    aim->SetSize({1.2f, 0.3f, 0.3f});
    auto* cooking = spot->AddComponent<Interactable_CampCooking>();
    spot->AddComponent<InteractListener>()->_listenerType = InteractListener::ListenerType::CampCooking;
    // One unit high and centred at 0.5, so the posts stand with their feet on the ground.
    for (float x : {-0.6f, 0.6f}) AddShape(spot, Engine::PrimitiveType::Cube, {0.08f, 1.0f, 0.08f}, {0.4f, 0.27f, 0.15f, 1.0f}, {x, 0.5f, 0.0f});
    AddShape(spot, Engine::PrimitiveType::Cylinder, {0.04f, 0.7f, 0.04f}, {0.3f, 0.3f, 0.3f, 1.0f}, {0.0f, 0.95f, 0.0f});
    // Parents without keeping the world position and then sets the local one, so the offsets below
    // are measured from the spot at ground level.
    auto child = [spot](const char* name, const Vector3& at) {
        GameObject* c = GameObject::Create(name);
        c->transform()->SetParent(spot->transform(), false);
        c->transform()->SetLocalPosition(at);
        return c->transform();
    };
    cooking->foodPosition = child("FoodPosition", {0.0f, 0.95f, 0.0f});
    cooking->firePosition = child("FirePosition", {0.0f, 0.15f, 0.0f});
    cooking->cameraPosition = child("CameraPosition", {0.7f, 0.8f, 0.0f});

    // An object of its own, not a child of the spot. Its centre matches FirePosition, at 0.15
    // above the ground.
    GameObject* fire = Box("Campfire_Placed", spotAt + Vector3(0.0f, 0.15f, 0.0f), {0.7f, 0.3f, 0.7f}, {0.35f, 0.2f, 0.1f, 1.0f});
    auto* flames = fire->AddComponent<Engine::ParticleSystem>();
    flames->startColor = {1.0f, 0.5f, 0.1f, 0.9f};
    flames->startSpeed = 1.0f;
    flames->startSize = 0.3f;
    flames->startLifetime = 0.8f;
    // With a lifetime of 0.8 s this keeps about 20 * 0.8 = 16 particles alive, and at speed 1 each
    // travels about 0.8 units.
    flames->rateOverTime = 20.0f;
    auto flameColour = std::make_shared<Engine::Material>();
    flameColour->SetColor(flames->startColor);
    fire->AddComponent<Engine::ParticleSystemRenderer>()->SetSharedMaterial(flameColour);

    // Carries the same tag as the ground slab and stands 0.04 above it, so its surface is not
    // level with the slab's.
    Box("FarmPlot", {107.0f, ground + 0.02f, 90.0f}, {6.0f, 0.04f, 6.0f}, {0.35f, 0.24f, 0.14f, 1.0f}, "Terrain");
    // Something to cook and to sow, lying in a row west of the respawn point at (104, 96).
    LayLoot("Chicken_Raw", 1, {102.4f, ground, 96.0f});
    LayLoot("Carrot_seed", 5, {101.6f, ground, 96.0f});
    // A fuel can behind them, and a pump by the road to fill it at.
    LayLoot("FuelCanister", 1, {100.8f, ground, 96.0f});
    GameObject* pump = Box("FuelPump", {86.5f, ground + 0.8f, 96.0f}, {0.8f, 1.6f, 0.6f}, {0.8f, 0.15f, 0.1f, 1.0f}, "FuelTank");
    // Turned a quarter about the vertical, so its 0.8 side runs along z and its 0.6 side along x.
    pump->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
}

void AddSeedInHandParts(GameObject* root, const IItem& seed)
{
    if (root == nullptr) return;
    auto* handler = root->AddComponent<PlantHandler>();
    // The table is read here: the item templates are built before the scene's databases wake.
    FarmingDatabase table(FarmingDatabase::GameTableFile());
    table.LoadTableFile(FarmingDatabase::GameTableFile());
    handler->plantDesc = table.GetPlant_ByName(seed.itemName, true);
    // "Null" is the name that marks the blank kind. The handler stays on the object even then, and
    // the warning names the seed to look for.
    if (handler->plantDesc.PlantName == "Null")
        Engine::Log::Warning("Farming content: no plant kind in plants.json for the seed " + seed.itemName +
                             "; in hand it shows that the plant does not exist");
}

void AddPlayerCampParts(GameObject* root, PlayerSetup* setup)
{
    if (root == nullptr) return;
    // Without them a cooking spot's screen could pick a food but never cook it, and a seed never sowed.
    auto* cooking = root->AddComponent<PlayerCooking>();
    auto* farming = root->AddComponent<FarmingMode>();
    // Without a hub the two components are still added, but they stay unbound and the farming part
    // gets neither its setup nor its preview materials.
    if (setup == nullptr) return;
    setup->CharacterCooking = cooking;
    setup->CharacterFarmingMode = farming;
    farming->Initialize(setup);
    // The preview's tints: green over ground that takes a seed, red elsewhere.
    farming->plantableMat = std::make_shared<Engine::Material>();
    farming->plantableMat->name = "Plantable";
    farming->plantableMat->SetColor(Engine::Color(0.2f, 0.85f, 0.2f, 1.0f));
    farming->nonplantableMat = std::make_shared<Engine::Material>();
    farming->nonplantableMat->name = "NotPlantable";
    farming->nonplantableMat->SetColor(Engine::Color(0.9f, 0.15f, 0.1f, 1.0f));
}

} // namespace Content
