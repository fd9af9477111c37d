/*
 * Turns a JSON item catalogue into typed item records and crafting recipes, noting faults as lines
 * of text instead of stopping at the first. Load reads the file under size and depth limits and
 * hands it to Parse, which builds the records one by one, then checks the ids they refer to, and
 * reads the recipes last. A record's position is its id, so an unusable entry leaves a null slot
 * rather than closing the gap. ResolveReferences is a separate step that attaches templates and
 * icons found under paths made from item names. Records with faults can stay in the result, so
 * callers must look at its errors before relying on it.
 */
#include "core/data/ItemCatalogueFile.h"

#include "core/items/AttachmentItem.h"
#include "core/items/BuildingItem.h"
#include "core/items/ClothingItem.h"
#include "core/items/ConsumableItem.h"
#include "core/items/FillerItem.h"
#include "core/items/GadgetItem.h"
#include "core/items/GunItem.h"
#include "core/items/MaterialItem.h"
#include "core/items/MeleeItem.h"
#include "core/items/PlantItem.h"
#include "core/items/RangedItem.h"
#include "core/items/ToolItem.h"
#include "engine/core/Resources.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Text.h"

#include <cmath>
#include <map>
#include <set>
#include <type_traits>

namespace ItemCatalogueFile {

namespace {

// The catalogue is small; anything near this is not a catalogue.
constexpr std::size_t MaxCatalogueBytes = 8u * 1024u * 1024u;

// Both ends are included. An enum variable can hold a number that none of its names has, so the
// check is made on the number itself.
template <class E>
bool InRange(E value, std::int32_t low, std::int32_t high)
{
    const auto raw = static_cast<std::int32_t>(value);
    return raw >= low && raw <= high;
}

// The accepted values are listed by name instead of as a range. With no default branch, a compiler
// can warn when a new name is missing here; until it is added, records using it are noted as
// unknown.
bool IsKnownAnimType(IItem::AnimType type)
{
    switch (type) {
    case IItem::AnimType::None:
    case IItem::AnimType::Melee_Punch:
    case IItem::AnimType::Melee_Small:
    case IItem::AnimType::Melee_Medium:
    case IItem::AnimType::Melee_Large:
    case IItem::AnimType::Melee_PointForward:
    case IItem::AnimType::Ranged_Handgun:
    case IItem::AnimType::Ranged_Auto:
    case IItem::AnimType::Ranged_Shotgun:
    case IItem::AnimType::Ranged_Sniper:
    case IItem::AnimType::Ranged_Throw:
    case IItem::AnimType::Ranged_Bow:
    case IItem::AnimType::Consumable_Food:
    case IItem::AnimType::Consumable_Drink:
    case IItem::AnimType::Consumable_Bandage:
    case IItem::AnimType::Clothing_Shirt:
    case IItem::AnimType::Clothing_Pants:
    case IItem::AnimType::Gadget_Map:
    case IItem::AnimType::Tool_SpotAiming: return true;
    }
    return false;
}

// Reads one record's fields by name and notes values of the wrong type.
class EntryReader {
public:
    // The object and the error list are held by reference, so both must outlive the reader. The
    // label is the reader's own copy.
    EntryReader(const nlohmann::json& obj, std::string label, std::vector<std::string>& errors)
        : m_Obj(obj), m_Label(std::move(label)), m_Errors(errors)
    {
    }

    template <class T>
    void Field(const char* key, T& field)
    {
        // A missing key is no error: the field keeps the value it had, which is how presets made
        // before the read survive.
        if (!m_Obj.contains(key)) return;
        if (!Engine::Json::Read(m_Obj, key, field))
            Error(std::string("field \"") + key + "\" has a value of the wrong type");
    }

    void Error(const std::string& text) { m_Errors.push_back(m_Label + ": " + text); }
    const std::string& Label() const { return m_Label; }

private:
    const nlohmann::json& m_Obj;
    std::string m_Label;
    std::vector<std::string>& m_Errors;
};

// Reads the fields shared by the item classes. Since absent keys leave fields untouched, Parse
// sets its presets before calling this.
void ReadBase(EntryReader& r, IItem& item)
{
    r.Field("itemID", item.itemID);
    r.Field("itemName", item.itemName);
    r.Field("itemNickName", item.itemNickName);
    r.Field("itemDesc", item.itemDesc);
    r.Field("metadata", item.metadata);
    r.Field("itemType", item.itemType);
    r.Field("addAmount", item.addAmount);
    r.Field("maxStack", item.maxStack);
    r.Field("isStackable", item.isStackable);
    r.Field("isEquippable", item.isEquippable);
    r.Field("currentAmount", item.currentAmount);
    r.Field("durability", item.durability);
    r.Field("durabilityReduct", item.durabilityReduct);
    r.Field("weight", item.weight);
    r.Field("indexOnInventory", item.indexOnInventory);
    r.Field("anim_Speed", item.anim_Speed);
    r.Field("animType", item.animType);
}

// Creates the concrete type for a class and reads the fields that belong to it alone; Parse adds
// the shared ones through ReadBase afterwards. An enum value out of range is noted but the record
// is still returned, so the remaining checks can report on it too. The base class has no record of
// its own and ends in null.
std::shared_ptr<IItem> ReadRecord(EntryReader& r, IItem::ClassType classType)
{
    using CT = IItem::ClassType;
    switch (classType) {
    case CT::AttachmentItem: {
        auto item = Engine::CreateInstance<AttachmentItem>();
        r.Field("attachmentType", item->attachmentType);
        // The test looks at the field's final value, so it also covers the type's default when the
        // key is absent.
        if (!InRange(item->attachmentType, 0, 5)) r.Error("unknown attachmentType");
        return item;
    }
    case CT::BuildingItem: {
        auto item = Engine::CreateInstance<BuildingItem>();
        r.Field("buildingType", item->buildingType);
        r.Field("buildingID", item->buildingID);
        r.Field("buildingHealth", item->buildingHealth);
        r.Field("buildingMaxHealth", item->buildingMaxHealth);
        r.Field("specialAttributes", item->specialAttributes);
        if (!InRange(item->buildingType, 0, 18)) r.Error("unknown buildingType");
        return item;
    }
    case CT::ClothingItem: {
        auto item = Engine::CreateInstance<ClothingItem>();
        r.Field("clothingSet", item->clothingSet);
        r.Field("garmentType", item->garmentType);
        r.Field("bodyPartsToCover", item->bodyPartsToCover);
        r.Field("bagSpace", item->bagSpace);
        r.Field("defense", item->defense);
        r.Field("heatResistance", item->heatResistance);
        r.Field("coldResistance", item->coldResistance);
        // The lower bound is negative here: -4 passes and -5 is noted.
        if (!InRange(item->clothingSet, -4, 10)) r.Error("unknown clothingSet");
        if (!InRange(item->garmentType, 0, 10)) r.Error("unknown garmentType");
        if (!InRange(item->bodyPartsToCover, 0, 5)) r.Error("unknown bodyPartsToCover");
        return item;
    }
    case CT::ConsumableItem: {
        auto item = Engine::CreateInstance<ConsumableItem>();
        r.Field("addHealth", item->addHealth);
        r.Field("addHunger", item->addHunger);
        r.Field("addThirst", item->addThirst);
        r.Field("removeCharStatusTypes", item->removeCharStatusTypes);
        // Checked one by one, so two unknown statuses give two errors.
        for (auto status : item->removeCharStatusTypes) {
            if (!InRange(status, 0, 12)) r.Error("unknown status in removeCharStatusTypes");
        }
        return item;
    }
    case CT::FillerItem: {
        auto item = Engine::CreateInstance<FillerItem>();
        r.Field("usedSpace", item->usedSpace);
        r.Field("maxSpace", item->maxSpace);
        r.Field("deleteIfEmpty", item->deleteIfEmpty);
        return item;
    }
    case CT::GadgetItem: return Engine::CreateInstance<GadgetItem>();
    case CT::GunItem: {
        auto item = Engine::CreateInstance<GunItem>();
        r.Field("damage", item->damage);
        r.Field("ammo", item->ammo);
        r.Field("maxAmmo", item->maxAmmo);
        r.Field("range", item->range);
        r.Field("fireRate", item->fireRate);
        r.Field("recoil", item->recoil);
        r.Field("ammoType", item->ammoType);
        // This slot and the four after it hold catalogue ids, as do the allowed lists. They may
        // name entries further down that are not read yet, so CheckReferences tests them once the
        // list is complete.
        r.Field("magazine", item->magazine);
        r.Field("scope", item->scope);
        r.Field("front", item->front);
        r.Field("suppressor", item->suppressor);
        r.Field("rest", item->rest);
        r.Field("allowedMagazine", item->allowedMagazine);
        r.Field("allowedScope", item->allowedScope);
        r.Field("allowedFront", item->allowedFront);
        r.Field("allowedSuppressor", item->allowedSuppressor);
        r.Field("allowedRest", item->allowedRest);
        if (!InRange(item->ammoType, 0, 7)) r.Error("unknown ammoType");
        return item;
    }
    case CT::MaterialItem: return Engine::CreateInstance<MaterialItem>();
    case CT::MeleeItem: {
        auto item = Engine::CreateInstance<MeleeItem>();
        r.Field("damage", item->damage);
        r.Field("range", item->range);
        r.Field("damageMultiplierType", item->damageMultiplierType);
        r.Field("meleeType", item->meleeType);
        // The range starts at 1, so unlike the other types' enums a 0 is refused here.
        if (!InRange(item->meleeType, 1, 3)) r.Error("unknown meleeType");
        return item;
    }
    case CT::PlantItem: {
        auto item = Engine::CreateInstance<PlantItem>();
        r.Field("plantType", item->plantType);
        r.Field("growthDays", item->growthDays);
        r.Field("plantHealth", item->plantHealth);
        if (!InRange(item->plantType, 0, 3)) r.Error("unknown plantType");
        return item;
    }
    case CT::RangedItem: {
        auto item = Engine::CreateInstance<RangedItem>();
        r.Field("damage", item->damage);
        r.Field("ammoID", item->ammoID);
        r.Field("attackType", item->attackType);
        r.Field("rayCastRange", item->rayCastRange);
        r.Field("explosionRange", item->explosionRange);
        if (!InRange(item->attackType, 0, 1)) r.Error("unknown attackType");
        return item;
    }
    case CT::ToolItem: {
        auto item = Engine::CreateInstance<ToolItem>();
        r.Field("toolPower", item->toolPower);
        r.Field("toolCurrentValue", item->toolCurrentValue);
        r.Field("toolMaxValue", item->toolMaxValue);
        r.Field("toolRange", item->toolRange);
        r.Field("toolShootDelay", item->toolShootDelay);
        return item;
    }
    case CT::IItem: break;
    }
    return nullptr;
}

// Amounts and state the game counts with must make sense before the first item is copied.
void CheckAmounts(EntryReader& r, const IItem& item)
{
    // The limit itself is allowed: with a limit of 1, addAmount 1 passes and 0 gives "addAmount 0
    // is below 1".
    const auto below = [&r](const char* key, long long value, long long low) {
        if (value < low) r.Error(std::string(key) + " " + std::to_string(value) + " is below " + std::to_string(low));
    };
    // Both ends are allowed: with maxAmmo 30, ammo 30 passes and 31 gives "ammo 31 is outside 0 to
    // maxAmmo 30".
    const auto within = [&r](const char* key, int value, const char* maxKey, int maximum) {
        if (value < 0 || value > maximum)
            r.Error(std::string(key) + " " + std::to_string(value) + " is outside 0 to " + maxKey + " " +
                    std::to_string(maximum));
    };
    // The finite test is needed beside the comparison, because a NaN weight compares false with 0
    // and would otherwise pass.
    if (!std::isfinite(item.weight) || item.weight < 0.0f)
        r.Error("weight " + Engine::Text::Format("{0}", item.weight) + " is below 0");
    below("addAmount", item.addAmount, 1);
    below("currentAmount", item.currentAmount, 1);

    // Such a record carries state of its own, which stacking would merge away or copy.
    const char* ownState = nullptr;
    if (const auto* box = dynamic_cast<const FillerItem*>(&item)) {
        ownState = "usedSpace";
        below("maxSpace", box->maxSpace, 0);
        // Skipped when the maximum is negative, which is already noted. With maxSpace -1 no
        // usedSpace could pass, and a second error would say nothing new. The other classes with a
        // maximum follow the same pattern.
        if (box->maxSpace >= 0) within("usedSpace", box->usedSpace, "maxSpace", box->maxSpace);
    } else if (const auto* gun = dynamic_cast<const GunItem*>(&item)) {
        ownState = "ammo and attachments";
        below("maxAmmo", gun->maxAmmo, 0);
        if (gun->maxAmmo >= 0) within("ammo", gun->ammo, "maxAmmo", gun->maxAmmo);
    } else if (const auto* tool = dynamic_cast<const ToolItem*>(&item)) {
        ownState = "toolCurrentValue";
        below("toolMaxValue", tool->toolMaxValue, 0);
        if (tool->toolMaxValue >= 0)
            within("toolCurrentValue", tool->toolCurrentValue, "toolMaxValue", tool->toolMaxValue);
    } else if (const auto* building = dynamic_cast<const BuildingItem*>(&item)) {
        // Buildings, like the clothing and plants below, leave ownState unset, so the stacking
        // rule at the end does not apply to them.
        below("buildingMaxHealth", building->buildingMaxHealth, 0);
        if (building->buildingMaxHealth >= 0)
            within("buildingHealth", building->buildingHealth, "buildingMaxHealth", building->buildingMaxHealth);
    } else if (const auto* clothing = dynamic_cast<const ClothingItem*>(&item)) {
        below("bagSpace", clothing->bagSpace, 0);
    } else if (const auto* plant = dynamic_cast<const PlantItem*>(&item)) {
        below("plantHealth", plant->plantHealth, 0);
    }
    // ownState is set for fillers, guns and tools alone; it both triggers the rule and names the
    // lost state in the message.
    if (ownState != nullptr && item.isStackable)
        r.Error(std::string("cannot be stackable: each record keeps its own ") + ownState +
                ", which stacking would lose");
}

// Ids that records refer to must name records.
void CheckReferences(const ItemCatalogue& catalogue, const std::vector<std::string>& labels,
                     std::vector<std::string>& errors)
{
    // Runs after the whole list is read, as an entry may refer to a later one. With 10 entries,
    // ids 0 to 9 are valid and 10 is not; null slots count, since they keep their positions.
    const int count = static_cast<int>(catalogue.items.size());
    auto valid = [count](int id) { return id >= 0 && id < count; };
    // Saved parts are rebuilt by buildingID as a position in the list of building records.
    int buildingPosition = 0;
    for (std::size_t i = 0; i < catalogue.items.size(); ++i) {
        const auto& item = catalogue.items[i];
        // A dynamic_cast of a null pointer gives null, so the empty slots of refused entries pass
        // through these tests without a check of their own.
        if (const auto* building = dynamic_cast<const BuildingItem*>(item.get())) {
            if (building->buildingID != buildingPosition)
                errors.push_back(labels[i] + ": buildingID " + std::to_string(building->buildingID) +
                                 " is not its position " + std::to_string(buildingPosition) + " among the building parts");
            // Advances after a mismatch too, so one wrong number does not shift the rest:
            // buildingIDs 0, 5, 2 give a single error, for the second.
            ++buildingPosition;
        }
        if (const auto* gun = dynamic_cast<const GunItem*>(item.get())) {
            const std::pair<const char*, int> slots[] = {{"magazine", gun->magazine},
                                                         {"scope", gun->scope},
                                                         {"front", gun->front},
                                                         {"suppressor", gun->suppressor},
                                                         {"rest", gun->rest}};
            for (const auto& [key, id] : slots) {
                // -1 marks an empty slot and is accepted; other negative ids are errors.
                if (id != -1 && !valid(id))
                    errors.push_back(labels[i] + ": " + key + " " + std::to_string(id) +
                                     " is not a catalogue id (-1 for none)");
            }
            const std::pair<const char*, const std::vector<int>*> lists[] = {
                {"allowedMagazine", &gun->allowedMagazine}, {"allowedScope", &gun->allowedScope},
                {"allowedFront", &gun->allowedFront},       {"allowedSuppressor", &gun->allowedSuppressor},
                {"allowedRest", &gun->allowedRest}};
            for (const auto& [key, list] : lists) {
                for (int id : *list) {
                    // An allowed list has no use for an empty marker, so -1 is an error here,
                    // unlike in the slots above.
                    if (!valid(id))
                        errors.push_back(labels[i] + ": " + key + " holds " + std::to_string(id) +
                                         ", which is not a catalogue id");
                }
            }
        }
        if (const auto* ranged = dynamic_cast<const RangedItem*>(item.get())) {
            // As with gun slots, -1 is accepted as no ammunition id.
            if (ranged->ammoID != -1 && !valid(ranged->ammoID))
                errors.push_back(labels[i] + ": ammoID " + std::to_string(ranged->ammoID) + " is not a catalogue id");
        }
    }
}

// Links recipes to items by name, using the map that Parse filled, and stores the materials'
// positions beside their names. An entry that is not an object is dropped; a recipe with other
// faults is noted and kept.
void ReadRecipes(const nlohmann::json& list, std::string_view label, ItemCatalogue& catalogue,
                 const std::map<std::string, int, std::less<>>& idsByName)
{
    if (!list.is_array()) {
        catalogue.errors.push_back(std::string(label) + ": \"itemCraft\" is not a list");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        EntryReader r(entry, std::string(label) + ": recipe " + std::to_string(i), catalogue.errors);
        if (!entry.is_object()) {
            r.Error("is not an object");
            continue;
        }
        ItemCraft recipe;
        // Clears whatever names the type starts with, so a missing itemName is looked up as an
        // empty name instead of passing under a default one.
        recipe.itemName.clear();
        recipe.itemNickName.clear();
        r.Field("itemName", recipe.itemName);
        r.Field("addAmount", recipe.addAmount);
        r.Field("RequiredAmount", recipe.RequiredAmount);
        r.Field("RequiredNames", recipe.RequiredNames);
        r.Field("RequiredNamesToShow", recipe.RequiredNamesToShow);
        r.Field("itemNickName", recipe.itemNickName);
        // Must come before the length check: a recipe that leaves out the names to show takes the
        // required names, and so is not reported for differing lengths.
        if (recipe.RequiredNamesToShow.empty()) recipe.RequiredNamesToShow = recipe.RequiredNames;
        if (!idsByName.contains(recipe.itemName)) r.Error("product \"" + recipe.itemName + "\" is not in the catalogue");
        // A product amount of 0 is accepted here, while the required amounts below must be at
        // least 1.
        if (recipe.addAmount < 0) r.Error("addAmount is below 0");
        if (recipe.RequiredNames.empty()) r.Error("has no materials");
        // The three lists are read side by side, one position for each material, so two names with
        // a single amount are an error.
        if (recipe.RequiredAmount.size() != recipe.RequiredNames.size() ||
            recipe.RequiredNamesToShow.size() != recipe.RequiredNames.size())
            r.Error("RequiredNames, RequiredAmount and RequiredNamesToShow differ in length");
        for (const auto& material : recipe.RequiredNames) {
            const auto it = idsByName.find(material);
            if (it == idsByName.end()) {
                r.Error("material \"" + material + "\" is not in the catalogue");
                // The -1 holds the place of an unknown material, so IndexOnDatabase stays as long
                // as RequiredNames and the later indices still match their names.
                recipe.IndexOnDatabase.push_back(-1);
            } else {
                recipe.IndexOnDatabase.push_back(it->second);
            }
        }
        for (int amount : recipe.RequiredAmount) {
            if (amount < 1) r.Error("a required amount is below 1");
        }
        catalogue.itemCraft.push_back(std::move(recipe));
    }
}

// Asks whether the path is registered before loading, so an item without a template gets an empty
// reference. Nothing is reported, as many paths built in ResolveReferences are optional.
ItemTemplate LoadTemplateIfRegistered(const std::string& path)
{
    if (!Engine::Resources::Exists(path)) return {};
    return Engine::Resources::Load<Engine::GameObject>(path);
}

ItemSprite LoadIconIfRegistered(const std::string& path)
{
    if (!Engine::Resources::Exists(path)) return {};
    return Engine::Resources::Load<Engine::Sprite>(path);
}

} // namespace

ItemCatalogue Load(const std::filesystem::path& file)
{
    nlohmann::json document;
    std::string error;
    Engine::JsonLimits limits;
    // The limits must be set before the parse they guard. The size limit comes to 8 * 1024 * 1024
    // = 8388608 bytes.
    limits.maxBytes = MaxCatalogueBytes;
    limits.maxDepth = 16;
    if (!Engine::Json::ParseFile(file, document, &error, limits)) {
        // A file that cannot be read gives a catalogue without items and with one error, so an
        // empty item list alone does not tell a failure from an empty file.
        ItemCatalogue failed;
        failed.errors.push_back(file.string() + ": cannot be read: " + error);
        return failed;
    }
    return Parse(document, file.string());
}

// Each pass of the entry loop adds one label and one item, null if need be, because
// CheckReferences uses the same index for both. Errors go straight into the catalogue, so they
// come out in entry order.
ItemCatalogue Parse(const nlohmann::json& document, std::string_view label)
{
    ItemCatalogue catalogue;
    const std::string file(label);
    if (!document.is_object() || !document.contains("items") || !document["items"].is_array()) {
        catalogue.errors.push_back(file + ": expected an object with an \"items\" list");
        return catalogue;
    }
    const auto& list = document["items"];
    std::vector<std::string> labels;
    std::map<std::string, int, std::less<>> idsByName;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        std::string entryLabel = file + ": entry " + std::to_string(i);
        // The type is tested first because get would throw on a name that is not a string; such an
        // entry is labelled by its number alone.
        if (entry.is_object() && entry.contains("itemName") && entry["itemName"].is_string())
            entryLabel += " \"" + entry["itemName"].get<std::string>() + "\"";
        EntryReader r(entry, entryLabel, catalogue.errors);
        labels.push_back(entryLabel);
        if (!entry.is_object()) {
            r.Error("is not an object");
            // The null keeps the ids after this entry equal to their positions; without it, one
            // bad entry would make the rest report a wrong itemID.
            catalogue.items.push_back(nullptr);
            continue;
        }

        // The base class stands for no usable class. Numbers 1 to 12 go on to ReadRecord, while 13
        // gives "unknown class 13".
        auto classType = IItem::ClassType::IItem;
        const bool hasClass = entry.contains("classType") && Engine::Json::Read(entry, "classType", classType);
        std::shared_ptr<IItem> item;
        if (!hasClass)
            r.Error("classType is missing or not a number");
        else if (classType == IItem::ClassType::IItem || !InRange(classType, 1, 12))
            r.Error("unknown class " + std::to_string(static_cast<std::int32_t>(classType)));
        else
            item = ReadRecord(r, classType);
        if (!item) {
            catalogue.items.push_back(nullptr);
            continue;
        }

        // -1 is not a list position, so an itemID that is never filled in cannot pass for a real
        // one.
        item->itemID = -1;
        // A record that leaves its amounts out gives, and holds, one unit.
        item->addAmount = 1;
        item->currentAmount = 1;
        // Must follow the presets above, since it overwrites just the fields the entry has.
        ReadBase(r, *item);
        // ReadBase does not read these two: the class is the one checked above, and the object's
        // name follows itemName.
        item->classType = classType;
        item->name = item->itemName;

        // References and lookups use the id as a position, so entry 4 with itemID 5 is an error
        // even if no other entry uses 5.
        if (!entry.contains("itemID"))
            r.Error("itemID is missing");
        else if (item->itemID != static_cast<int>(i))
            r.Error("itemID " + std::to_string(item->itemID) + " is not its position " + std::to_string(i));
        // The tests form a chain, so a blank name or a spelling of "null" in any case never gets
        // into idsByName. emplace does not replace an existing name: with a duplicate, the first
        // entry keeps it and recipes resolve to that one.
        if (IsBlankText(item->itemName))
            r.Error("itemName is blank");
        else if (Engine::Text::ToLower(item->itemName) == "null")
            r.Error("a real item cannot be named \"" + item->itemName + "\": that name marks empty slots");
        else if (!idsByName.emplace(item->itemName, static_cast<int>(i)).second)
            r.Error("itemName is already used by entry " + std::to_string(idsByName[item->itemName]));
        if (item->maxStack < 1) r.Error("maxStack " + std::to_string(item->maxStack) + " is below 1");
        if (!InRange(item->itemType, 0, 14))
            r.Error("unknown itemType " + std::to_string(static_cast<std::int32_t>(item->itemType)));
        if (!IsKnownAnimType(item->animType))
            r.Error("unknown animType " + std::to_string(static_cast<std::int32_t>(item->animType)));
        // Needs both the class fields from ReadRecord and the shared ones from ReadBase, so it
        // comes after them.
        CheckAmounts(r, *item);
        // The record is added even if errors were noted for it; it is the error list that tells
        // whether the catalogue is usable.
        catalogue.items.push_back(std::move(item));
    }

    CheckReferences(catalogue, labels, catalogue.errors);
    // Comes after the entry loop because recipes look names up in the finished idsByName. A
    // document without "itemCraft" is accepted and has no recipes.
    if (document.contains("itemCraft")) ReadRecipes(document["itemCraft"], file, catalogue, idsByName);
    return catalogue;
}

// Fills in the templates and icons that the JSON cannot hold. It writes over earlier references,
// so it can be run again on the same catalogue.
void ResolveReferences(ItemCatalogue& catalogue)
{
    for (auto& item : catalogue.items) {
        if (!item) continue;
        item->itemPrefab = LoadTemplateIfRegistered("ItemPrefab/" + item->itemName);
        item->itemIcon = LoadIconIfRegistered("ItemIcons/" + item->itemName);
        if (auto* building = dynamic_cast<BuildingItem*>(item.get())) {
            building->buildingPrefab = LoadTemplateIfRegistered("ItemBuildingPrefab/" + item->itemName);
            building->buildingPreview = LoadTemplateIfRegistered("ItemBuildingPrefab/" + item->itemName + "_Preview");
            // A building without a preview template of its own is previewed with the building
            // template, which may be empty as well.
            if (!building->buildingPreview) building->buildingPreview = building->buildingPrefab;
        } else if (auto* clothing = dynamic_cast<ClothingItem*>(item.get())) {
            // Sets other than the three named below use this folder. The tests exclude one
            // another, so at most one replaces it.
            const char* folder = "ItemClothingPrefabs/";
            if (clothing->clothingSet == ClothingItem::ClothingSet::Hair) folder = "ItemHairPrefabs/";
            if (clothing->clothingSet == ClothingItem::ClothingSet::Eyes) folder = "ItemEyesPrefabs/";
            if (clothing->clothingSet == ClothingItem::ClothingSet::EyeBrows) folder = "ItemEyebrowsPrefabs/";
            clothing->clothingObject = LoadTemplateIfRegistered(folder + item->itemName);
        } else if (auto* ranged = dynamic_cast<RangedItem*>(item.get())) {
            ranged->projectile = LoadTemplateIfRegistered("ItemProjectilePrefab/" + item->itemName);
        } else if (auto* plant = dynamic_cast<PlantItem*>(item.get())) {
            std::string base = item->itemName;
            // "_seed" has 5 characters: "Corn_seed" has 9, is cut to "Corn", and leads to
            // "ItemBuildingPrefab/Corn_Seed", "Corn_Medium" and "Corn_Ready". A name without that
            // ending is used whole.
            if (Engine::Text::EndsWith(base, "_seed")) base.resize(base.size() - 5);
            // Emptied first, so that running this again does not append a second set of states.
            plant->plantPrefab.clear();
            for (const char* state : {"Seed", "Medium", "Ready"})
                plant->plantPrefab.push_back(LoadTemplateIfRegistered("ItemBuildingPrefab/" + base + "_" + state));
            // The loop has just added three references, some perhaps empty, so front exists and is
            // the Seed state. Its position in the list above therefore matters.
            plant->plantPreview = plant->plantPrefab.front();
        }
    }
    // A recipe shows its product, so it uses the same paths as the item of that name.
    for (auto& recipe : catalogue.itemCraft) {
        recipe.itemPrefab = LoadTemplateIfRegistered("ItemPrefab/" + recipe.itemName);
        recipe.itemIcon = LoadIconIfRegistered("ItemIcons/" + recipe.itemName);
    }
}

} // namespace ItemCatalogueFile
