/*
 * Holds the item records and recipes read from the catalogue file and hands them out, mostly as
 * copies, so that callers can change an item without touching the catalogue. Awake publishes the
 * first instance, loads the file if no items are present and then raises Arrived, which tables
 * that depend on the catalogue wait for. Lookups by number use it as a position in items, and
 * lookups by name scan from the front and take the first match. The static helpers below build the
 * description text shown for an item and read how full a gun or container is.
 */
#include "core/data/ItemDatabase.h"

#include "core/data/ItemCatalogueFile.h"
#include "core/items/AttachmentItem.h"
#include "core/items/BuildingItem.h"
#include "core/items/ConsumableItem.h"
#include "core/items/FillerItem.h"
#include "core/items/GadgetItem.h"
#include "core/items/ItemReports.h"
#include "core/items/MaterialItem.h"
#include "core/items/MeleeItem.h"
#include "core/items/PlantItem.h"
#include "core/items/RangedItem.h"
#include "core/items/ToolItem.h"
#include "engine/core/Resources.h"
#include "engine/platform/Log.h"
#include "engine/platform/Text.h"

#include <utility>

Engine::Ref<ItemDatabase> ItemDatabase::Instance;

namespace {

// Checks that the object really is a T before cloning, because classType is plain data and may
// disagree with the class. A mismatch is reported and gives null. An object of a class derived
// from T passes and is cloned through its own CloneObject.
template <class T>
std::shared_ptr<IItem> CloneAs(const IItem& item)
{
    if (dynamic_cast<const T*>(&item) == nullptr) {
        ItemReports::Error("Can't get item.",
                           "Item [" + item.itemName + "] is marked as " + Global::Types::EnumText(item.classType) +
                               " but is not one.",
                           "GetItem");
        return nullptr;
    }
    return std::dynamic_pointer_cast<IItem>(item.CloneObject());
}

std::string OutOfRangeMessage(std::size_t count)
{
    return "Index was out of range. Must be non-negative and less than the size of the catalogue (" +
           std::to_string(count) + ").";
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // Comparing the sizes first avoids building two lower-case strings for names that cannot
    // match.
    return a.size() == b.size() && Engine::Text::ToLower(a) == Engine::Text::ToLower(b);
}

} // namespace

ItemDatabase::ItemDatabase() : m_CatalogueFile(GameCatalogueFile()) {}

ItemDatabase::ItemDatabase(std::filesystem::path catalogueFile) : m_CatalogueFile(std::move(catalogueFile)) {}

std::filesystem::path ItemDatabase::GameCatalogueFile()
{
    return std::filesystem::path(QUORVALE_GAME_DATA_DIR) / "items.json";
}

void ItemDatabase::Awake()
{
    // A second database that wakes does not displace the first; Initialize does.
    if (!Instance) Instance = this;
    // Items that are already there are kept, and an empty path loads nothing.
    if (items.empty() && !m_CatalogueFile.empty()) LoadCatalogue(m_CatalogueFile);
    // Raised after the load, so that listeners find the items in place. It is raised after a
    // refused load too, and listeners then see an empty catalogue.
    Arrived().Raise();
}

Engine::Event<>& ItemDatabase::Arrived()
{
    // Built on the first call, so other code may subscribe before any database exists and without
    // depending on the order in which globals are initialised.
    static Engine::Event<> event;
    return event;
}

// All or nothing: a single error refuses the whole file, and items from an earlier load are
// dropped as well. The errors stay in m_CatalogueErrors either way, so a good load empties that
// list.
bool ItemDatabase::LoadCatalogue(const std::filesystem::path& file)
{
    ItemCatalogue catalogue = ItemCatalogueFile::Load(file);
    m_CatalogueErrors = catalogue.errors;
    if (!catalogue.IsValid()) {
        for (const auto& error : catalogue.errors) Engine::Log::Error("Item catalogue: " + error);
        Engine::Log::Error("Item catalogue: " + file.string() + " refused with " +
                           std::to_string(catalogue.errors.size()) + " problem(s); the catalogue is empty");
        items.clear();
        itemCraft.clear();
        return false;
    }
    // Must run before the moves below, which take the lists out of the local catalogue.
    ItemCatalogueFile::ResolveReferences(catalogue);
    items = std::move(catalogue.items);
    itemCraft = std::move(catalogue.itemCraft);
    return true;
}

// Three outcomes: -1 gives a blank item, any other id outside the catalogue is reported and gives
// null, and a valid id gives a clone. Callers have to test for null.
std::shared_ptr<IItem> ItemDatabase::GetItem(int id) const
{
    if (id == -1) return IItem::CreateInstance();
    if (!CheckIDValidity(id)) {
        ItemReports::Error("Can't get item.",
                           Engine::Text::Format("An error has occured while getting item. ID: [{0}].\n\n", id) +
                               OutOfRangeMessage(items.size()),
                           "GetItem");
        return nullptr;
    }
    // A null entry in the list is passed on as a null pointer, which the overload below reports.
    return GetItem(items[static_cast<std::size_t>(id)].get());
}

// Picks the class to check from classType, so a new item class needs a case here; without one its
// items end in the error at the bottom and come back blank.
std::shared_ptr<IItem> ItemDatabase::GetItem(const IItem* item) const
{
    if (item == nullptr) {
        ItemReports::Error("Can't get item.", "Item does not exist.", "GetItem");
        return nullptr;
    }
    using CT = IItem::ClassType;
    switch (item->classType) {
    case CT::AttachmentItem: return CloneAs<AttachmentItem>(*item);
    case CT::BuildingItem: return CloneAs<BuildingItem>(*item);
    case CT::ClothingItem: return CloneAs<ClothingItem>(*item);
    case CT::ConsumableItem: return CloneAs<ConsumableItem>(*item);
    case CT::FillerItem: return CloneAs<FillerItem>(*item);
    case CT::GadgetItem: return CloneAs<GadgetItem>(*item);
    case CT::GunItem: return CloneAs<GunItem>(*item);
    case CT::MaterialItem: return CloneAs<MaterialItem>(*item);
    case CT::MeleeItem: return CloneAs<MeleeItem>(*item);
    case CT::PlantItem: return CloneAs<PlantItem>(*item);
    case CT::RangedItem: return CloneAs<RangedItem>(*item);
    case CT::ToolItem: return CloneAs<ToolItem>(*item);
    case CT::IItem: break;
    }
    // Reached for a record still marked as plain IItem and for a value outside the enumeration.
    // This returns a blank item, whereas a wrong label in the cases above returns null.
    ItemReports::Error("GetItem", "Item class type is not handled: '" + Global::Types::EnumText(item->classType) + "'",
                       "GetItem");
    return Engine::CreateInstance<IItem>();
}

// Copies through CopyItem, so classType is not compared with the real class as it is in the lookup
// by id. An unknown name gives null without a report.
std::shared_ptr<IItem> ItemDatabase::GetItem(std::string_view name) const
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] && items[i]->itemName == name) {
            std::shared_ptr<IItem> copy;
            CopyItem(static_cast<int>(i), copy);
            return copy;
        }
    }
    return nullptr;
}

// With byReference the caller shares the catalogue's own record, read-only, and sees later changes
// to it; without it the result is a separate copy.
std::shared_ptr<const IItem> ItemDatabase::GetItem(std::string_view name, bool byReference) const
{
    if (!byReference) return GetItem(name);
    for (const auto& item : items) {
        if (item && item->itemName == name) return item;
    }
    return nullptr;
}

void ItemDatabase::CopyItem(int id, std::shared_ptr<IItem>& itemInfo) const
{
    // Cleared first, so that after any failure the caller holds null and not the item from an
    // earlier call.
    itemInfo = nullptr;
    std::string failure;
    if (!CheckIDValidity(id))
        failure = OutOfRangeMessage(items.size());
    else if (!items[static_cast<std::size_t>(id)])
        failure = "The catalogue has no record at this position.";
    else
        itemInfo = Engine::InstantiateAsset(items[static_cast<std::size_t>(id)]);
    // An empty failure text means the copy was made; each failing branch above sets one.
    if (!failure.empty()) {
        ItemReports::Error("Can't copy item.",
                           Engine::Text::Format("An error has occured while copying item. ID: [{0}].\n\n", id) + failure,
                           "CopyItem");
    }
}

void ItemDatabase::CopyItem(int id, std::shared_ptr<ClothingItem>& itemInfo) const
{
    itemInfo = nullptr;
    std::string failure;
    if (!CheckIDValidity(id)) {
        failure = OutOfRangeMessage(items.size());
    } else {
        // Casting an empty pointer gives an empty pointer, so a missing record also ends up as
        // "not a clothing item".
        const auto garment = std::dynamic_pointer_cast<ClothingItem>(items[static_cast<std::size_t>(id)]);
        if (garment)
            itemInfo = Engine::InstantiateAsset(garment);
        else
            failure = "The item is not a clothing item.";
    }
    if (!failure.empty()) {
        ItemReports::Error("Can't copy item.",
                           Engine::Text::Format("An error has occured while copying item. ID: [{0}].\n\n", id) + failure,
                           "CopyItem");
    }
}

// Returns the itemID stored in the record, not its position. The result can be passed to
// GetItem(int) or CopyItem as long as the two numbers agree.
int ItemDatabase::GetItemID(std::string_view name) const
{
    for (const auto& item : items) {
        if (item && item->itemName == name) return item->itemID;
    }
    // The flag silences the warning alone; the result is -1 in both cases.
    if (!blockErrorPrinting) {
        ItemReports::Warning("Can't retrieve: " + std::string(name),
                             "Item " + std::string(name) + "  doesn't exist in ItemDatabase.", "GetItemID");
    }
    return -1;
}

// An ammunition type without a case gives -1 silently, while a listed type whose item is absent
// gives -1 with the warning from GetItemID.
int ItemDatabase::GetAmmo(GunItem::AmmoType ammoType) const
{
    switch (ammoType) {
    case GunItem::AmmoType::light: return GetItemID("Ammunition_Light");
    case GunItem::AmmoType::heavy: return GetItemID("Ammunition_Heavy");
    case GunItem::AmmoType::shotgun: return GetItemID("Ammunition_Shotgun");
    case GunItem::AmmoType::sniper: return GetItemID("Ammunition_Sniper");
    default: return -1;
    }
}

// With 3 items, 0 to 2 pass. The sign test must stay in front, since the cast would turn a
// negative id into a large number. A valid id can still point to a null entry, so callers test for
// that separately.
bool ItemDatabase::CheckIDValidity(int id) const { return id >= 0 && static_cast<std::size_t>(id) < items.size(); }

// Gives the template held by the record, and an empty one for a bad id or a missing record,
// without a report. GetPrefab instead loads by path and does not look at the records.
ItemTemplate ItemDatabase::GetItemPrefab(int id) const
{
    if (!CheckIDValidity(id) || !items[static_cast<std::size_t>(id)]) return {};
    return items[static_cast<std::size_t>(id)]->itemPrefab;
}

ItemTemplate ItemDatabase::GetItemPrefab(std::string_view name) const
{
    for (const auto& item : items) {
        if (item && item->itemName == name) return item->itemPrefab;
    }
    return {};
}

// Empty text means either an unknown name or a record whose nickname is empty.
std::string ItemDatabase::GetNickNameByName(std::string_view name) const
{
    for (const auto& item : items) {
        if (item && item->itemName == name) return item->itemNickName;
    }
    return {};
}

std::string ItemDatabase::GetNameByIndex(int index) const
{
    if (!CheckIDValidity(index) || !items[static_cast<std::size_t>(index)]) return {};
    return items[static_cast<std::size_t>(index)]->itemName;
}

std::string ItemDatabase::GetNickNameByIndex(int index) const
{
    if (!CheckIDValidity(index) || !items[static_cast<std::size_t>(index)]) return {};
    return items[static_cast<std::size_t>(index)]->itemNickName;
}

ItemTemplate ItemDatabase::GetPrefab(std::string_view itemName) const
{
    return Engine::Resources::Load<Engine::GameObject>("ItemPrefab/" + std::string(itemName));
}

ItemTemplate ItemDatabase::GetPrefab(std::string_view parentFolder, std::string_view itemName) const
{
    return Engine::Resources::Load<Engine::GameObject>(std::string(parentFolder) + "/" + std::string(itemName));
}

ItemSprite ItemDatabase::GetSpriteIcon(std::string_view itemName) const
{
    return Engine::Resources::Load<Engine::Sprite>("ItemIcons/" + std::string(itemName));
}

bool ItemDatabase::CheckIsItemNull(const IItem* Item)
{
    // The name counts in any letter case, so "null" and "NULL" are treated like a missing item.
    return Item == nullptr || EqualsIgnoreCase(Item->itemName, "Null");
}

// Both outputs are written on every path: an item that is neither gun nor filler, or a null
// pointer, gives 0 and 0 with false. The result tells an empty container from an item that holds
// nothing.
bool ItemDatabase::GetSpace(const IItem* Item, int& Current, int& Max)
{
    if (const auto* gun = dynamic_cast<const GunItem*>(Item)) {
        Current = gun->ammo;
        Max = gun->maxAmmo;
        return true;
    }
    if (const auto* filler = dynamic_cast<const FillerItem*>(Item)) {
        Current = filler->usedSpace;
        Max = filler->maxSpace;
        return true;
    }
    Current = 0;
    Max = 0;
    return false;
}

ItemCraft ItemDatabase::GetCraftingMaterials(std::string_view name) const
{
    // Searched from the back, so of two recipes for the same product the later one wins, unlike
    // the item lookups. With no match the caller gets a default recipe named "Null" with empty
    // material lists.
    for (auto it = itemCraft.rbegin(); it != itemCraft.rend(); ++it) {
        if (it->itemName == name) return *it;
    }
    return ItemCraft{};
}

std::string ItemDatabase::GetFullFormattedDescription(int ItemID)
{
    const ItemDatabase* database = Instance.Get();
    // The cast selects the pointer overload, which answers null with its fixed text.
    if (database == nullptr) return GetFullFormattedDescription(static_cast<const IItem*>(nullptr));
    // An id outside the catalogue is reported by GetItem and gives null, so the text reads "Item
    // does not exist."; -1 describes the blank item.
    const auto copy = database->GetItem(ItemID);
    return GetFullFormattedDescription(copy.get());
}

std::string ItemDatabase::GetFullFormattedDescription(const IItem* Item)
{
    using Engine::Text;
    if (Item == nullptr) return "Item does not exist.";
    std::string text = "\n<b>" + Item->itemNickName + "</b>\n- - - - - - - - - -\n\n";
    text += Item->itemDesc;
    text += Text::Format("\n\nWeight: <b>{0:n2}</b>\n\n", Item->weight);

    using CT = IItem::ClassType;
    // Adds the lines particular to the class. The casts guard against a classType that disagrees
    // with the object; the text then ends after the weight, as it does for classes without a case.
    switch (Item->classType) {
    case CT::BuildingItem:
        if (const auto* building = dynamic_cast<const BuildingItem*>(Item))
            text += Text::Format("Max Health: <b>{0}</b>", building->buildingMaxHealth);
        break;
    case CT::ClothingItem:
        if (const auto* clothing = dynamic_cast<const ClothingItem*>(Item)) {
            // The resistance is stored as a fraction: 0.25 is shown as 25%.
            text += Text::Format("Coldness resistance: <b>{0}%</b>\n", clothing->coldResistance * 100.0f);
            text += Text::Format("Inventory space: +<b>{0}</b>", clothing->bagSpace);
        }
        break;
    case CT::ConsumableItem:
        if (const auto* consumable = dynamic_cast<const ConsumableItem*>(Item)) {
            const std::pair<const char*, int> lines[] = {{"Health: <b>", consumable->addHealth},
                                                         {"Hunger: <b>", consumable->addHunger},
                                                         {"Thirst: <b>", consumable->addThirst}};
            for (const auto& [label, value] : lines) {
                // Effects of zero are left out. A value of 10 gives a green "+10"; -5 gives a red
                // "-5", whose minus comes from the number itself.
                if (value == 0) continue;
                text += label;
                text += value > 0 ? Text::Format("<color=green>+{0}</color>", value)
                                  : Text::Format("<color=red>{0}</color>", value);
                // Closes the bold tag opened in the label.
                text += "</b>\n";
            }
        }
        break;
    case CT::FillerItem: {
        int current = 0;
        int max = 0;
        if (GetSpace(Item, current, max)) text += Text::Format("Contains: <b>{0} / {1}</b>", current, max);
        break;
    }
    case CT::GunItem:
        if (const auto* gun = dynamic_cast<const GunItem*>(Item)) {
            text += Text::Format("Ammo: <b>{0} / {1}</b>\n", gun->ammo, gun->maxAmmo);
            text += Text::Format("Ammo type: <b>{0}</b>\n", Global::Types::EnumText(gun->ammoType));
            text += Text::Format("Damage: <b>{0}</b>\n", gun->damage);
            text += Text::Format("Fire rate: <b>{0}s</b>", gun->fireRate);
        }
        break;
    case CT::MeleeItem:
        if (const auto* melee = dynamic_cast<const MeleeItem*>(Item)) {
            text += Text::Format("Damage: <b>{0}</b>\n", melee->damage);
            text += Text::Format("Type: <b>{0}</b>", Global::Types::EnumText(melee->meleeType));
        }
        break;
    case CT::RangedItem:
        if (const auto* ranged = dynamic_cast<const RangedItem*>(Item))
            text += Text::Format("Damage: <b>{0}</b>", ranged->damage);
        break;
    default: break;
    }
    return text;
}

// Reports problems to the log and changes nothing. A missing record is skipped after its message,
// as the checks below read its fields.
void ItemDatabase::DebugItems() const
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (!item) {
            Engine::Log::Error("Item at position " + std::to_string(i) + " is missing");
            continue;
        }
        if (item->itemID < 0) Engine::Log::Error("Item [" + item->itemName + "] has an invalid Item ID");
        if (!item->itemPrefab) Engine::Log::Error("Item [" + item->itemName + "] has an invalid Item Prefab");
        if (!item->itemIcon) Engine::Log::Error("Item [" + item->itemName + "] has an invalid Item Icon");
        // A throw uses up a box's round or a stack's unit; anything else is never used up.
        if (const auto* ranged = dynamic_cast<const RangedItem*>(item.get())) {
            // ammoID is a position in items. One outside the list gives null here and is reported
            // like unsuitable ammunition.
            const std::shared_ptr<IItem> ammo = CheckIDValidity(ranged->ammoID) ? items[static_cast<std::size_t>(ranged->ammoID)] : nullptr;
            if (!ammo || (!ammo->IsTypeOf(IItem::ClassType::FillerItem) && !ammo->isStackable))
                Engine::Log::Error("Item [" + item->itemName + "] never runs out: its ammunition is neither a box nor a stack");
        }
    }
}

void ItemDatabase::CheckAllItemsDescription_Completed() const
{
    for (const auto& item : items) {
        if (item && !item->itemIcon)
            ItemReports::Info("[No icon] " + item->itemName, "", "CheckAllItemsDescription_Completed");
    }
}

void ItemDatabase::Initialize()
{
    // Takes over the published slot even if another database holds it.
    Instance = this;
    if (!items.empty()) {
        Engine::Log::Info("[Items already added in Database]");
        return;
    }
}
