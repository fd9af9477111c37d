/*
 * Keeps five lists of clothing records and answers lookups on them by name, position, or set and
 * type. The lists come from a JSON table of item names, each matched to a record of the item
 * catalogue, so the catalogue has to be there first. Awake therefore marks the load as pending and
 * tries it at once; if no catalogue is found, the Arrived event of ItemDatabase triggers it later.
 * Two kinds of number are in use: GetClothing and GetClothingBagSpace take catalogue ids, while
 * GetID_ByName and GetItemClothing work with positions in Clothings.
 */
#include "core/data/ItemClothingDatabase.h"

#include "core/data/CatalogueTables.h"
#include "core/data/ItemDatabase.h"
#include "engine/core/Resources.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Log.h"

#include <utility>

Engine::Ref<ItemClothingDatabase> ItemClothingDatabase::Instance;

namespace {

using Level = Global::Debugging::MessageLevel;
constexpr const char* Title = "Can't get item clothing.";

// Filters by the first letter, which is case-sensitive: a name starting with "m" lands in neither
// group. With both flags set, "M" and "F" names come back mixed in list order; with neither, the
// result is empty.
std::vector<ItemClothingDatabase::ClothingRef> ByGender(const std::vector<std::shared_ptr<ClothingItem>>& styles,
                                                        bool male, bool female)
{
    std::vector<ItemClothingDatabase::ClothingRef> result;
    for (const auto& style : styles) {
        // The empty-name test has to come first, since front() on an empty string is undefined.
        if (!style || style->itemName.empty()) continue;
        const char first = style->itemName.front();
        if ((male && first == 'M') || (female && first == 'F')) result.push_back(style);
    }
    return result;
}

// The order must match the moves at the end of LoadTableFile: entry 0 fills Clothings, entry 4
// fills MouthStyles. A new list also needs the array size and the loop bound there raised.
const char* const ListNames[] = {"Clothings", "HairStyles", "EyesStyles", "EyebrowsStyles", "MouthStyles"};

} // namespace

ItemClothingDatabase::ItemClothingDatabase() : m_TableFile(GameTableFile()) {}

ItemClothingDatabase::ItemClothingDatabase(std::filesystem::path tableFile) : m_TableFile(std::move(tableFile)) {}

std::filesystem::path ItemClothingDatabase::GameTableFile()
{
    return CatalogueTables::GameDataFolder() / "clothing.json";
}

void ItemClothingDatabase::Awake()
{
    // The first table to wake takes the slot; a later one still loads its own lists but is not
    // published.
    if (!Instance) Instance = this;
    // Lists filled beforehand are kept. Clothings and HairStyles decide this; the other three
    // lists are not looked at.
    m_LoadPending = Clothings.empty() && HairStyles.empty() && !m_TableFile.empty();
    ResolvePendingLoad();
    // Still pending means no catalogue was found just now, so the same method is registered to run
    // when one arrives.
    if (m_LoadPending)
        CatalogueTables::WaitFor(ItemDatabase::Arrived(), *this, &ItemClothingDatabase::ResolvePendingLoad);
}

// Ends the wait, so that a later arrival does not call into a destroyed table.
void ItemClothingDatabase::OnDestroy() { CatalogueTables::StopWaiting(ItemDatabase::Arrived(), this); }

void ItemClothingDatabase::ResolvePendingLoad()
{
    // Makes repeated calls harmless to the lists: once a load was tried, another arriving
    // catalogue does not replace them.
    if (!m_LoadPending) return;
    const ItemDatabase* database = Catalogue();
    if (database == nullptr) return;
    // Cleared before loading, so a table file with problems is not read again on the next arrival.
    m_LoadPending = false;
    CatalogueTables::StopWaiting(ItemDatabase::Arrived(), this);
    LoadTableFile(m_TableFile, database);
}

const ItemDatabase* ItemClothingDatabase::Catalogue() const { return CatalogueTables::FindItemDatabase(*this); }

// Here itemID is a position in the catalogue, not in Clothings. With no catalogue at all, an id
// other than -1 is reported as not existing.
std::shared_ptr<ClothingItem> ItemClothingDatabase::GetClothing(int itemID) const
{
    const ItemDatabase* database = Catalogue();
    if (database && database->CheckIDValidity(itemID)) {
        std::shared_ptr<ClothingItem> copy;
        database->CopyItem(itemID, copy);
        // CopyItem leaves copy null when the item is not a garment and reports that itself; the
        // caller gets a blank record instead of null.
        return copy ? copy : ClothingItem::CreateInstance();
    }
    if (itemID != -1)
        CatalogueTables::Print(Level::Error, Title, "Item ID: [" + std::to_string(itemID) + "] doesn't exist!");
    return ClothingItem::CreateInstance();
}

// The first match wins. The result suits GetItemClothing(int); GetClothing would read it as a
// catalogue id and find a different item.
int ItemClothingDatabase::GetID_ByName(std::string_view itemName) const
{
    for (std::size_t i = 0; i < Clothings.size(); ++i) {
        if (Clothings[i] && Clothings[i]->itemName == itemName) return static_cast<int>(i);
    }
    CatalogueTables::Print(Level::Warning, Title, "Item [" + std::string(itemName) + "] doesn't exist!");
    return -1;
}

ItemClothingDatabase::ClothingRef ItemClothingDatabase::GetHairStyle(std::string_view hairStyleName) const
{
    for (const auto& style : HairStyles) {
        if (style && style->itemName == hairStyleName) return style;
    }
    CatalogueTables::Print(Level::Warning, Title, "Item [" + std::string(hairStyleName) + "] doesn't exist!");
    return ClothingItem::CreateInstance();
}

std::vector<ItemClothingDatabase::ClothingRef> ItemClothingDatabase::GetHairStyles(bool GetMale, bool GetFemale) const
{
    return ByGender(HairStyles, GetMale, GetFemale);
}

std::vector<ItemClothingDatabase::ClothingRef> ItemClothingDatabase::GetEyesStyles(bool GetMale, bool GetFemale) const
{
    return ByGender(EyesStyles, GetMale, GetFemale);
}

std::vector<ItemClothingDatabase::ClothingRef> ItemClothingDatabase::GetEyebrowsStyles(bool GetMale,
                                                                                        bool GetFemale) const
{
    return ByGender(EyebrowsStyles, GetMale, GetFemale);
}

ItemClothingDatabase::ClothingRef ItemClothingDatabase::GetItemClothing(int itemID) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index. A null entry
    // counts as absent.
    if (itemID >= 0 && static_cast<std::size_t>(itemID) < Clothings.size() && Clothings[static_cast<std::size_t>(itemID)])
        return Clothings[static_cast<std::size_t>(itemID)];
    CatalogueTables::Print(Level::Warning, Title, "Item ID: [" + std::to_string(itemID) + "] doesn't exist!");
    return ClothingItem::CreateInstance();
}

ItemClothingDatabase::ClothingRef ItemClothingDatabase::GetItemClothing(ClothingItem::ClothingSet ClothingSet,
                                                                        ClothingItem::GarmentType GarmentType) const
{
    // None stands for no choice, so it is not searched for, even if a garment carries it; the call
    // ends in the warning below.
    if (ClothingSet != ClothingItem::ClothingSet::None && GarmentType != ClothingItem::GarmentType::None) {
        for (const auto& garment : Clothings) {
            if (garment && garment->clothingSet == ClothingSet && garment->garmentType == GarmentType) return garment;
        }
    }
    CatalogueTables::Print(Level::Warning, Title,
                           "Clothing set: [" + Global::Types::EnumText(ClothingSet) + "] Garment type: [" +
                               Global::Types::EnumText(GarmentType) + "] doesn't exist!");
    return ClothingItem::CreateInstance();
}

ItemClothingDatabase::ClothingRef ItemClothingDatabase::GetItemClothing_ByName(std::string_view itemName) const
{
    for (const auto& garment : Clothings) {
        if (garment && garment->itemName == itemName) return garment;
    }
    Engine::Log::Warning("Item [" + std::string(itemName) + "] doesn't exist!");
    return ClothingItem::CreateInstance();
}

int ItemClothingDatabase::GetBagSpace_ByName(std::string_view itemName) const
{
    for (const auto& garment : Clothings) {
        if (garment && garment->itemName == itemName) return garment->bagSpace;
    }
    Engine::Log::Warning("Item [" + std::string(itemName) + "] doesn't exist!");
    return 0;
}

int ItemClothingDatabase::GetClothingBagSpace(int itemID) const
{
    // Negative ids give 0 without a warning, as nothing was asked for.
    if (itemID < 0) return 0;
    const ItemDatabase* database = Catalogue();
    std::shared_ptr<ClothingItem> copy;
    // An id outside the catalogue skips the copy and gets just the warning below. A non-garment is
    // reported by CopyItem as well as here.
    if (database && database->CheckIDValidity(itemID)) database->CopyItem(itemID, copy);
    if (!copy) {
        CatalogueTables::Print(Level::Warning, Title, "Item ID: [" + std::to_string(itemID) + "] doesn't exist!");
        return 0;
    }
    return copy->bagSpace;
}

Engine::Ref<Engine::GameObject> ItemClothingDatabase::GetPrefab(std::string_view parentFolder, std::string_view itemName)
{
    return Engine::Resources::Load<Engine::GameObject>(std::string(parentFolder) + "/" + std::string(itemName));
}

// Bad entries are reported and skipped while the good ones stay, and one problem is enough for a
// false result. Skipping closes the gap: if the second of three names in "Clothings" is unknown,
// the third garment ends up at position 1, not 2.
bool ItemClothingDatabase::LoadTableFile(const std::filesystem::path& file, const ItemDatabase* database)
{
    CatalogueTables::Problems problems(file.string());
    nlohmann::json document;
    std::vector<std::shared_ptr<ClothingItem>> lists[5];
    if (database == nullptr) problems.Add("file", "there is no item catalogue to find the garments in");
    // ReadTable comes first in the condition so that problems in the file are gathered even when
    // there is no catalogue.
    if (CatalogueTables::ReadTable(file, document, problems) && database) {
        for (std::size_t l = 0; l < 5; ++l) {
            const char* listName = ListNames[l];
            if (!document.contains(listName) || !document[listName].is_array()) {
                problems.Add(listName, "expected a list of item names");
                continue;
            }
            const auto& names = document[listName];
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string label = std::string(listName) + "[" + std::to_string(i) + "]";
                if (!names[i].is_string()) {
                    problems.Add(label, "expected an item name");
                    continue;
                }
                const std::string name = names[i].get<std::string>();
                std::shared_ptr<ClothingItem> record;
                // The first record with the name decides. If it is not a clothing item the cast
                // gives null and the search stops, even if a garment of the same name follows.
                for (const auto& item : database->items) {
                    if (item && item->itemName == name) {
                        record = std::dynamic_pointer_cast<ClothingItem>(item);
                        break;
                    }
                }
                if (!record) {
                    problems.Add(label, "\"" + name + "\" is not a clothing item of the catalogue");
                    continue;
                }
                // The list shares the record with the catalogue, so a change made through one is
                // seen through the other.
                lists[l].push_back(std::move(record));
            }
        }
    }
    const bool ok = problems.Lines().empty();
    problems.Report("Item Clothing Database");
    // The old lists are replaced even after a failure; an unreadable file leaves all five empty.
    Clothings = std::move(lists[0]);
    HairStyles = std::move(lists[1]);
    EyesStyles = std::move(lists[2]);
    EyebrowsStyles = std::move(lists[3]);
    MouthStyles = std::move(lists[4]);
    return ok;
}
