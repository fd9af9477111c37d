/*
 * Builds the inventory, container and player-information interfaces in code and publishes them as
 * resource templates under fixed paths. RegisterInventoryContent ties each path to a builder; the
 * screen builders then look up slots, icons and rows by path and hand them to the storage managers
 * or the page, so registration has to come before a screen is built. Small helpers create boxes,
 * captions and scrolling grids, and the builders wire the resulting objects into the fields of the
 * behaviours they add. Three further functions work on live objects instead: one adds a hotkey bar
 * to a canvas, one gives a storage object its container screen, and one adds a tabbed information
 * page to an existing screen.
 */
#include "content/InventoryContent.h"

#include "content/UiParts.h"
#include "core/items/ClothingItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"
#include "ui/hotkeys/ItemSlot_Hotkey.h"
#include "ui/inventory/InventoryScreenButtons.h"
#include "ui/inventory/UIClothingManager.h"
#include "ui/inventory/UIPlayerInfoManager.h"
#include "ui/items/InventoryItemDesc.h"
#include "ui/items/ItemSlotBase.h"
#include "ui/storage/InGameMainWindowManager.h"
#include "ui/storage/InventoryManager.h"
#include "ui/storage/StorageClickManager.h"
#include "ui/storage/StorageManager.h"
#include "ui/storage/StorageManagerSetup.h"
#include "ui/widgets/UIIconInfo.h"
#include "ui/widgets/UIMeteredInfo.h"
#include "ui/widgets/UiTabButton.h"
#include "ui/widgets/UiTabControl.h"
#include "ui/widgets/UITextInfo.h"

#include <string>

namespace Content {

namespace {

using namespace Engine;
using G = ClothingItem::GarmentType;

// The panel keeps a little transparency, while slots and sections are opaque, so nested boxes
// stand out against it.
const Color kPanel{0.08f, 0.08f, 0.1f, 0.92f};
const Color kSlot{0.22f, 0.22f, 0.25f, 1.0f};
const Color kSection{0.14f, 0.14f, 0.16f, 1.0f};
// Side of a square slot. Icon size, grid cells and hotkey spacing derive from it, but panel sizes
// are literal numbers: after a change, check that seven columns still fit a 560 wide grid.
constexpr float kCell = 72.0f;

// Looks a template up by its path, so the path must have been registered before a builder asks for
// it.
GameObject* Load(std::string_view path) { return Resources::Load<GameObject>(path); }

// Creates an object with a coloured Image. The position is an offset from the anchor, which is a
// fraction of the parent: {0.5, 1} with y -60 means 60 units below the middle of the top edge.
RectTransform* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const Color& colour)
{
    RectTransform* rt = UiObject(name, parent, anchor, position, size);
    rt->gameObject()->AddComponent<Image>()->color = colour;
    return rt;
}

// Text that ignores the pointer: with raycastTarget off, a press or drop on the words reaches the
// slot or panel behind them.
Text* Caption(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
              const std::string& text, int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter)
{
    Text* t = Label(UiObject(name, parent, anchor, position, size), text, fontSize, alignment);
    t->raycastTarget = false;
    return t;
}

// Slot templates differ only in the behaviour given as Slot. The root has no parent because it
// serves as a template; the grid layout later decides where a copy sits.
template <class Slot>
GameObject* BuildSlot(const std::string& name)
{
    RectTransform* root = UiObject(name, nullptr, {0.5f, 0.5f}, {0, 0}, {kCell, kCell});
    root->gameObject()->AddComponent<Image>()->color = kSlot;
    root->gameObject()->AddComponent<Slot>();
    return root->gameObject();
}

// An icon fills its slot: image, the icon's behaviour, a canvas group for hit testing and the
// amount text as first child.
GameObject* BuildIcon(const std::string& name)
{
    // Eight less than the slot, so a 64 unit icon leaves a 4 unit rim of the 72 unit slot visible
    // on each side.
    RectTransform* root = UiObject(name, nullptr, {0.5f, 0.5f}, {0, 0}, {kCell - 8, kCell - 8});
    auto* image = root->gameObject()->AddComponent<Image>();
    root->gameObject()->AddComponent<CanvasGroup>();
    auto* desc = root->gameObject()->AddComponent<InventoryItemDesc>();
    desc->image = image;
    // This must stay the first child added to the icon. The text starts empty.
    Caption("Amount", root, {1, 0}, {-14, 12}, {40, 22}, "", 16, TextAnchor::LowerRight);
    return root->gameObject();
}

// A grid inside its panel: slots laid out by a grid layout under the holder.
RectTransform* Grid(Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, int columns)
{
    // A long storage scrolls inside its panel; the mask clips what lies outside.
    RectTransform* view = Box("ScrollView", parent, anchor, position, size, kSection);
    // The view is the fixed window and the holder is the part that moves. With a 560 by 520 view,
    // six rows take 6 * 72 + 5 * 6 = 462 units and fit; a seventh needs 540 and has to be scrolled
    // to.
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* holder = UiObject("ItemsHolder", view, {0.5f, 1.0f}, {0, 0}, {0, 0});
    // Anchored across the full top edge with the pivot at the top, so the holder follows the
    // view's width and grows downwards as rows are added. A centred pivot would push the first row
    // up out of the mask.
    holder->SetAnchors({0, 1}, {1, 1});
    holder->SetPivot({0.5f, 1.0f});
    // Offsets are measured from the anchors, so they come after them. The x values leave 6 units
    // free on either side; both y values are -6, which gives zero height until the size fitter
    // sets it.
    holder->SetOffsetMin({6, -6});
    holder->SetOffsetMax({-6, -6});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = holder;
    // Takes the height from the grid layout below, so the scroll range follows the number of slots
    // without further code.
    holder->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* layout = holder->gameObject()->AddComponent<GridLayoutGroup>();
    layout->cellSize = {kCell, kCell};
    layout->spacing = {6, 6};
    // A fixed column count keeps the rows the same whatever the width. Seven columns need 7 * 72 +
    // 6 * 6 = 540 units, which fits the 548 left of a 560 wide view after the margins.
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = columns;
    return holder;
}

// Makes one garment slot and returns it for the caller to store in the matching Equipment field.
// The garment type is set on the slot itself, so the type and the field chosen by the caller must
// agree. The name doubles as the visible label.
RectTransform* ClothingSlot(UIClothingManager* panel, RectTransform* parent, const std::string& name, G type,
                            Vector2 position)
{
    RectTransform* slot = Box(name, parent, {0.5f, 1.0f}, position, {kCell, kCell}, kSlot);
    slot->gameObject()->AddComponent<ItemSlot_Clothing>()->SlotGarmentType = type;
    Caption("Label", slot, {0.5f, 0.0f}, {0, -10}, {kCell + 20, 18}, name, 12);
    (void)panel;
    return slot;
}

// Creates a button and enters it in the grid's lists for the selected item. The name is also the
// caption.
Button* ActionButton(Transform* parent, const std::string& name, Vector2 position, InventoryManager* grid)
{
    Button* b = CreateButton(name, parent, {0.5f, 0.5f}, position, {160, 48}, name);
    grid->buttonsForSelected.emplace_back(b);
    // A button without a child gives a null label, which is still added below so that both lists
    // keep the same length and entry i of one belongs to entry i of the other.
    Text* label = b->transform()->childCount() > 0 ? b->transform()->GetChild(0)->gameObject()->GetComponent<Text>()
                                                   : nullptr;
    grid->textForSelected.emplace_back(label);
    return b;
}

// Gives a storage manager what it needs to fill itself: the parent for its slots, the slot
// template and the icon template. The slot path must suit the manager, inventory slots for an
// InventoryManager and storage slots for a StorageManager; the icon is shared.
void SetGridTemplates(StorageManagerBase* grid, RectTransform* holder, std::string_view slotPath)
{
    grid->itemsHolder = holder;
    grid->itemSlot = Load(slotPath);
    grid->itemIcon = Load(InventoryPaths::ItemIcon);
}

// Three columns share the 1220 wide window. With positions as box centres they span 15 to 245 for
// the garments, 290 to 850 for the grid and 860 to 1200 for the description, so widening one means
// moving its neighbours.
GameObject* BuildInventoryScreen()
{
    RectTransform* root = UiObject("InventoryScreen", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    // A dark, see-through backdrop over the whole canvas, behind the window because the window is
    // its child.
    root->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.55f};
    root->gameObject()->AddComponent<InGameMainWindowManager>();
    auto* setup = root->gameObject()->AddComponent<StorageManagerSetup>();
    RectTransform* window = Box("Window", root, {0.5f, 0.5f}, {0, 0}, {1220, 660}, kPanel);
    Caption("Title", window, {0.5f, 1.0f}, {0, -26}, {400, 40}, "Inventory", 28);

    // Worn garments, left.
    RectTransform* clothes = Box("ClothingPanel", window, {0.0f, 0.5f}, {130, 10}, {230, 560}, kSection);
    auto* panel = clothes->gameObject()->AddComponent<UIClothingManager>();
    panel->Equipment_Head = ClothingSlot(panel, clothes, "Head", G::Head, {-55, -60});
    panel->Equipment_Eyes = ClothingSlot(panel, clothes, "Eyes", G::EyeGear, {55, -60});
    panel->Equipment_LowerFace = ClothingSlot(panel, clothes, "Face", G::LowerFace, {-55, -170});
    panel->Equipment_Body = ClothingSlot(panel, clothes, "Body", G::Body, {55, -170});
    panel->Equipment_Pants = ClothingSlot(panel, clothes, "Pants", G::Pants, {-55, -280});
    panel->Equipment_Backpack = ClothingSlot(panel, clothes, "Backpack", G::Backpack, {55, -280});
    panel->itemIcon = Load(InventoryPaths::ItemIcon);
    Button* unequip = CreateButton("Unequip", clothes, {0.5f, 0.0f}, {0, 110}, {180, 48}, "Take off");
    panel->EquipButton = unequip;
    // Relies on CreateButton putting the caption in the first child; unlike ActionButton, this
    // line has no check for a missing one.
    panel->EquipButtonText = unequip->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    // The button starts disabled with a matching grey caption. The two are set separately, so code
    // that enables the button has to restore the text colour as well.
    unequip->SetInteractable(false);
    panel->EquipButtonText->color = {0.4627f, 0.4627f, 0.4627f, 1.0f};
    RectTransform* trash = Box("Trash", clothes, {0.5f, 0.0f}, {0, 40}, {180, 60}, {0.45f, 0.12f, 0.12f, 1.0f});
    trash->gameObject()->AddComponent<ItemSlot_Trash>();
    Caption("Label", trash, {0.5f, 0.5f}, {0, 0}, {180, 30}, "Drop here", 16);

    // The grid, middle.
    RectTransform* gridPanel = UiObject("InventoryGrid", window, {0.5f, 0.5f}, {-40, 0}, {560, 560});
    auto* grid = gridPanel->gameObject()->AddComponent<InventoryManager>();
    RectTransform* holder = Grid(gridPanel, {0.5f, 0.5f}, {0, 20}, {560, 520}, 7);
    SetGridTemplates(grid, holder, InventoryPaths::InventorySlot);
    // Between the grid and the hotkey bar.
    grid->StorageWeightLabel = Caption("Weight", gridPanel, {0.5f, 0.0f}, {0, 25}, {400, 26}, "", 18);
    // The setup component on the root holds the list of grids on this screen; a grid that is not
    // entered here is unknown to it.
    setup->StorageManagers.emplace_back(grid);

    // Description or attachments, right.
    // Shorter than the grid: the action buttons sit under it, right of the hotkey bar.
    RectTransform* side = UiObject("Side", window, {1.0f, 0.5f}, {-190, 50}, {340, 460});
    // The description and the attachments below have the same position and size, so just one of
    // them should be active at a time. The grid receives both objects in order to switch between
    // them.
    RectTransform* description = Box("ItemDescription", side, {0.5f, 0.5f}, {0, 0}, {340, 460}, kSection);
    RectTransform* iconBox = UiObject("Icon", description, {0.5f, 1.0f}, {0, -70}, {110, 110});
    grid->DescriptionIcon = iconBox->gameObject()->AddComponent<Image>();
    grid->DescriptionText = Caption("Text", description, {0.5f, 0.5f}, {0, -70}, {310, 300}, "No item selected", 16,
                                    TextAnchor::UpperLeft);
    grid->ItemDescriptionDivision = description->gameObject();
    RectTransform* attachments = Box("WeaponAttachments", side, {0.5f, 0.5f}, {0, 0}, {340, 460}, kSection);
    // Names and target fields run in parallel: entry i of one must describe entry i of the other,
    // or an attachment would appear under the wrong label.
    const char* parts[4] = {"Magazine", "Scope", "Front", "Suppressor"};
    Ref<Transform>* targets[4] = {&grid->attachmentParent_Magazine, &grid->attachmentParent_Scope,
                                  &grid->attachmentParent_Front, &grid->attachmentParent_Suppressor};
    for (int i = 0; i < 4; ++i) {
        // Two by two: i % 2 picks the column and i / 2 the row. Index 2, Front, gets x = -60 and y
        // = -90 - 130 = -220, the left slot of the lower row.
        RectTransform* slot = Box(parts[i], attachments, {0.5f, 1.0f}, {-60.0f + 120.0f * static_cast<float>(i % 2),
                                                                      -90.0f - 130.0f * static_cast<float>(i / 2)},
                                  {kCell, kCell}, kSlot);
        Caption("Label", slot, {0.5f, 0.0f}, {0, -12}, {110, 18}, parts[i], 13);
        *targets[i] = slot;
    }
    // Starts hidden so that the description, with its "No item selected" text, is what shows
    // first.
    attachments->gameObject()->SetActive(false);
    grid->WeaponAttachmentsDivision = attachments->gameObject();
    grid->onlyShowItemDescriptionWhenHeld = true;

    // Two by two in the window's lower right corner: the hotkey bar stays above this screen in
    // the bottom middle, so nothing that takes a press may lie under it.
    RectTransform* actions = UiObject("Actions", window, {1.0f, 0.0f}, {-190, 75}, {340, 120});
    // Sits on the root and collects the grid, the garment panel and the buttons in one place.
    // Whatever it refers to must already exist, which is why this block follows the panels.
    auto* buttons = root->gameObject()->AddComponent<InventoryScreenButtons>();
    buttons->grid = grid;
    buttons->clothing = panel;
    // Each call also appends to the grid's button lists, so the order here, Equip, Place, Scrap,
    // Drop, is the order of those lists. The take-off button is made by CreateButton directly and
    // stays out of them.
    buttons->equip = ActionButton(actions, "Equip", {-85, 30}, grid);
    buttons->place = ActionButton(actions, "Place", {85, 30}, grid);
    buttons->scrap = ActionButton(actions, "Scrap", {-85, -30}, grid);
    buttons->drop = ActionButton(actions, "Drop", {85, -30}, grid);
    buttons->unequip = unequip;
    buttons->playerInfo = CreateButton("PlayerInfo", window, {0.0f, 1.0f}, {90, -26}, {140, 40}, "Player");
    buttons->close = CreateButton("Close", window, {1.0f, 1.0f}, {-50, -26}, {80, 40}, "X");

    // Above everything on the screen: the dragged icon.
    RectTransform* temp = UiObject("TempItemSlot", root, {0, 0}, {0, 0}, {0, 0});
    grid->tempItemSlot = temp;
    return root->gameObject();
}

// Shows the player's inventory beside an opened container, each with its own manager and grid.
// This inventory gets no description, attachment slots or action buttons from the builder, so code
// in InventoryManager that runs here must cope with those fields being unset.
GameObject* BuildContainerScreen()
{
    RectTransform* root = UiObject("ContainerScreen", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    root->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.55f};
    auto* setup = root->gameObject()->AddComponent<StorageManagerSetup>();
    RectTransform* window = Box("Window", root, {0.5f, 0.5f}, {0, 0}, {1220, 660}, kPanel);

    RectTransform* left = UiObject("InventoryGrid", window, {0.0f, 0.5f}, {310, 0}, {580, 620});
    Caption("Title", left, {0.5f, 1.0f}, {0, -20}, {400, 36}, "Inventory", 24);
    auto* inventory = left->gameObject()->AddComponent<InventoryManager>();
    // Marks this inventory as sharing its screen with a storage; the full inventory screen leaves
    // the flag at its default.
    inventory->isStorageAndInventory = true;
    SetGridTemplates(inventory, Grid(left, {0.5f, 0.5f}, {0, 0}, {560, 520}, 7), InventoryPaths::InventorySlot);
    inventory->StorageWeightLabel = Caption("Weight", left, {0.5f, 0.0f}, {0, 14}, {400, 26}, "", 18);

    RectTransform* right = UiObject("ContainerGrid", window, {1.0f, 0.5f}, {-310, 0}, {580, 620});
    Caption("Title", right, {0.5f, 1.0f}, {0, -20}, {400, 36}, "Container", 24);
    auto* container = right->gameObject()->AddComponent<StorageManager>();
    SetGridTemplates(container, Grid(right, {0.5f, 0.5f}, {0, 0}, {560, 520}, 7), InventoryPaths::StorageSlot);
    container->StorageWeightLabel = Caption("Weight", right, {0.5f, 0.0f}, {0, 14}, {400, 26}, "", 18);
    setup->StorageManagers.emplace_back(inventory);
    // Both grids go into the one setup component, the inventory first and the container second.
    setup->StorageManagers.emplace_back(container);

    // Placed in the middle of the window's bottom edge, between the two halves, within reach of a
    // drag from either grid.
    RectTransform* trash = Box("Trash", window, {0.5f, 0.0f}, {0, 40}, {120, 60}, {0.45f, 0.12f, 0.12f, 1.0f});
    trash->gameObject()->AddComponent<ItemSlot_Trash>();
    Caption("Label", trash, {0.5f, 0.5f}, {0, 0}, {120, 30}, "Drop here", 16);

    // One drag layer serves both managers, so an icon taken from either grid shows above both. It
    // must remain the last child of the root, since later siblings are drawn over earlier ones.
    RectTransform* temp = UiObject("TempItemSlot", root, {0, 0}, {0, 0}, {0, 0});
    inventory->tempItemSlot = temp;
    container->tempItemSlot = temp;
    return root->gameObject();
}

// ---- the information page ----

GameObject* BuildTextRow()
{
    // A title on the left and a value on the right. Both start empty and are reached through the
    // UITextInfo fields.
    RectTransform* root = Box("TextRow", nullptr, {0.5f, 0.5f}, {0, 0}, {360, 40}, kSection);
    auto* row = root->gameObject()->AddComponent<UITextInfo>();
    row->Title = Caption("Title", root, {0.0f, 0.5f}, {90, 0}, {170, 36}, "", 16, TextAnchor::MiddleLeft);
    row->Body = Caption("Body", root, {1.0f, 0.5f}, {-90, 0}, {170, 36}, "", 16, TextAnchor::MiddleRight);
    return root->gameObject();
}

// Serves both the ordinary meter and the temperature row, which differ just in object name and
// fill colour.
GameObject* BuildMeterRow(const std::string& name, const Color& fill)
{
    RectTransform* root = Box(name, nullptr, {0.5f, 0.5f}, {0, 0}, {360, 50}, kSection);
    auto* meter = root->gameObject()->AddComponent<UIMeteredInfo>();
    meter->Title = Caption("Title", root, {0.5f, 1.0f}, {0, -12}, {340, 22}, "", 15, TextAnchor::MiddleLeft);
    meter->MeterDisplay = CreateBar(root, {0.5f, 0.0f}, {0, 14}, {340, 14}, fill);
    return root->gameObject();
}

// Builds either a status card or the card shown when there is no status. The latter returns early
// with a fixed text and no UIIconInfo, so code that fills cards must not expect that component on
// it.
GameObject* BuildStatusCard(bool none)
{
    RectTransform* root = Box(none ? "NoStatusCard" : "StatusCard", nullptr, {0.5f, 0.5f}, {0, 0}, {360, 90}, kSection);
    if (none) {
        Caption("Text", root, {0.5f, 0.5f}, {0, 0}, {340, 80}, "No sickness: you feel fine.", 16);
        return root->gameObject();
    }
    auto* card = root->gameObject()->AddComponent<UIIconInfo>();
    RectTransform* container = UiObject("IconContainer", root, {0.0f, 0.5f}, {45, 0}, {70, 70});
    card->IconContainer = container->gameObject()->AddComponent<Image>();
    // The icon is a child of its container, so it is drawn on top of it: 54 units inside 70 leaves
    // an 8 unit border in which the container's colour shows.
    RectTransform* icon = UiObject("Icon", container, {0.5f, 0.5f}, {0, 0}, {54, 54});
    card->Icon = icon->gameObject()->AddComponent<Image>();
    card->Title = Caption("Title", root, {0.0f, 1.0f}, {220, -16}, {260, 24}, "", 16, TextAnchor::MiddleLeft);
    card->Body = Caption("Body", root, {0.0f, 0.5f}, {220, -10}, {260, 56}, "", 13, TextAnchor::UpperLeft);
    return root->gameObject();
}

// One column of the information page, stacking its rows 8 units apart. At 380 wide it leaves 10
// units on either side of a 360 wide row.
RectTransform* Section(Transform* parent, const std::string& name, float x)
{
    // Fits between the title, the tab row and the close button of the player-stats window.
    RectTransform* column = Box(name, parent, {0.5f, 0.5f}, {x, -20}, {380, 480}, kPanel);
    auto* layout = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 8;
    return column;
}

// The page loads its five row templates by path, so they must be registered first. It creates just
// the three empty columns; rows are added under them later by way of the parent fields.
GameObject* BuildPlayerInfoPage()
{
    RectTransform* root = UiObject("PlayerInfoPage", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    auto* page = root->gameObject()->AddComponent<UIPlayerInfoManager>();
    page->TextDisplay = Load(InventoryPaths::InfoText);
    page->MeteredDisplay = Load(InventoryPaths::InfoMeter);
    page->BlueToRedMeterDisplay = Load(InventoryPaths::InfoTemperature);
    page->SicknessInfoDisplay = Load(InventoryPaths::InfoStatus);
    page->NoSicknessInfoDisplay = Load(InventoryPaths::InfoNoStatus);
    // Columns sit 400 apart and are 380 wide, leaving 20 between them. Together they span -590 to
    // 590, inside the 1220 wide window that AddPlayerInfoTab sets.
    page->PlayerInfoParent = Section(root, "Identity", -400);
    page->PlayerStateParent = Section(root, "Vitals", 0);
    page->PlayerSicknessParent = Section(root, "Statuses", 400);
    return root->gameObject();
}

} // namespace

// Adds the bar to a live canvas and returns it. It loads the hotkey icon without registering
// anything, so RegisterInventoryContent must have run. Six cells of 80 units make the bar 480
// wide.
GameObject* AddHotkeyBar(Transform* canvasRoot)
{
    RectTransform* bar = UiObject("HotkeyBar", canvasRoot, {0.5f, 0.0f}, {0, 50}, {6 * (kCell + 8), kCell + 8});
    auto* manager = bar->gameObject()->AddComponent<InventoryHotKeysManager>();
    manager->itemIcon = Load(InventoryPaths::HotkeyIcon);
    for (int i = 0; i < 6; ++i) {
        // The half step centres each slot in its cell: slot 0 lies at 80 * 0.5 = 40 and slot 5 at
        // 80 * 5.5 = 440, which leaves 40 to the bar's right end.
        RectTransform* slot = Box("Hotkey" + std::to_string(i), bar, {0.0f, 0.5f},
                                  {(kCell + 8) * (static_cast<float>(i) + 0.5f), 0}, {kCell, kCell}, kSlot);
        auto* hotkey = slot->gameObject()->AddComponent<ItemSlot_Hotkey>();
        // Numbers the slots 0 to 5 from left to right.
        hotkey->ContainerId = i;
        // The first two slots take weapons alone: guns, melee weapons and bows. Slots 2 to 5 keep
        // the default, with no list of allowed types set here.
        if (i < 2) {
            hotkey->LimitAllowedItemType = true;
            hotkey->AllowedItemTypes = {IItem::ItemType::Weapon_Gun, IItem::ItemType::Weapon_Melee,
                                        IItem::ItemType::Weapon_Bow};
        }
    }
    return bar->gameObject();
}

// Gives a storage object its click handler and container screen. A null object is ignored, and one
// that already has the handler is left as it is, including its prefab, so repeated calls do no
// harm. The container template must be registered beforehand.
void AddStorageScreen(GameObject* storageObject)
{
    if (storageObject == nullptr || storageObject->GetComponent<StorageClickManager>() != nullptr) return;
    storageObject->AddComponent<StorageClickManager>()->StorageScreenPrefab = Load(InventoryPaths::ContainerScreen);
}

// Turns a skills screen into a tabbed one by adding the information page and two tab buttons. Call
// it once for a screen: each call adds another page, control and pair of buttons. A null screen is
// ignored.
void AddPlayerInfoTab(GameObject* screen)
{
    if (screen == nullptr) return;
    // One path stands for the whole set, because RegisterInventoryContent registers all of the
    // templates together. The page built below needs the row templates, so this has to come first.
    if (!Resources::Exists(InventoryPaths::InfoText)) RegisterInventoryContent();
    Transform* root = screen->transform();
    Transform* window = root->Find("Window");
    // The page's three columns need the whole window, not the skills screen's box.
    if (auto* box = dynamic_cast<RectTransform*>(window)) box->SetSizeDelta({1220, 700});
    // Without a child called Window the tabs hang from the root instead, and the resize above is
    // skipped, since the cast of a null pointer gives null.
    Transform* tabsParent = window != nullptr ? window : root;
    Transform* skills = root->Find("Skills");

    // Built directly rather than loaded, so this screen gets a page of its own instead of the
    // registered template.
    GameObject* page = BuildPlayerInfoPage();
    page->transform()->SetParent(root, false);
    // Hidden until its tab is chosen: the page fills itself each time it shows.
    page->SetActive(false);

    auto* control = screen->AddComponent<UiTabControl>();
    control->SelectedColor = {0.25f, 0.42f, 0.68f, 1.0f};
    control->NotSelectedColor = {0.12f, 0.13f, 0.16f, 0.92f};
    // Makes a button and fills in its tab record: the controller, caption, button and the object
    // it shows. The control must exist before this runs. In a 700 high window the buttons cover
    // heights 228 to 272 above the centre, just clear of the columns, which end at 220.
    const auto tab = [&](const std::string& name, const std::string& caption, GameObject* shows, bool isDefault, float x) {
        Button* button = CreateButton(name, tabsParent, {0.5f, 1.0f}, {x, -100}, {240, 44}, caption);
        auto* holder = button->gameObject()->AddComponent<UiTabButton>();
        holder->Tab.Controller = control;
        holder->Tab.DisplayName = caption;
        holder->Tab.Tab = button;
        // The argument true also finds a text on an inactive object, so the lookup does not depend
        // on the screen being visible at this moment.
        holder->Tab.TabText = button->gameObject()->GetComponentInChildren<Text>(true);
        holder->Tab.Screen = shows;
        holder->Tab.IsDefaultSelected = isDefault;
    };
    // Skills is the default tab, which matches the page having been hidden above. If the screen
    // has no Skills object, the tab is still made but has nothing to show.
    tab("SkillsTab", "Skills", skills != nullptr ? skills->gameObject() : nullptr, true, -130);
    tab("PlayerInfoTab", "Player Info", page, false, 130);
}

// Slots, icons and rows come before the screens and the page that load them by path. Keep a new
// template ahead of its users, and give it a path of its own in InventoryPaths.
void RegisterInventoryContent()
{
    Resources::RegisterTemplate(std::string(InventoryPaths::InventorySlot),
                                [] { return BuildSlot<ItemSlot_Inventory>("InventorySlot"); });
    Resources::RegisterTemplate(std::string(InventoryPaths::StorageSlot),
                                [] { return BuildSlot<ItemSlot_Storage>("StorageSlot"); });
    Resources::RegisterTemplate(std::string(InventoryPaths::ItemIcon), [] { return BuildIcon("ItemIcon"); });
    Resources::RegisterTemplate(std::string(InventoryPaths::HotkeyIcon), [] { return BuildIcon("HotkeyIcon"); });
    Resources::RegisterTemplate(std::string(InventoryPaths::InfoText), [] { return BuildTextRow(); });
    Resources::RegisterTemplate(std::string(InventoryPaths::InfoMeter),
                                [] { return BuildMeterRow("MeterRow", {0.3f, 0.75f, 0.35f, 1.0f}); });
    Resources::RegisterTemplate(std::string(InventoryPaths::InfoTemperature),
                                [] { return BuildMeterRow("TemperatureRow", {0.85f, 0.35f, 0.25f, 1.0f}); });
    Resources::RegisterTemplate(std::string(InventoryPaths::InfoStatus), [] { return BuildStatusCard(false); });
    Resources::RegisterTemplate(std::string(InventoryPaths::InfoNoStatus), [] { return BuildStatusCard(true); });
    Resources::RegisterTemplate(std::string(InventoryPaths::InventoryScreen), [] { return BuildInventoryScreen(); });
    Resources::RegisterTemplate(std::string(InventoryPaths::ContainerScreen), [] { return BuildContainerScreen(); });
    Resources::RegisterTemplate(std::string(InventoryPaths::PlayerInfoPage), [] { return BuildPlayerInfoPage(); });
}

} // namespace Content
