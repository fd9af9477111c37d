/*
 * Turns items into records that can be stored as JSON, and back, with record classes matched to
 * the item kinds. On the way out FromItem picks the record by classType, CopyFrom takes the item's
 * state and ToJson gathers the keys through WriteKeys. On the way in Create makes an empty record,
 * ReadKeys loads it and lists unreadable keys, and FillItem writes it into an item. KeepInRange
 * belongs between those last two, since it corrects the record and not the item. Derived records
 * handle the base part first and then add their own fields.
 */
#include "core/items/serializers/ItemSerializers.h"

#include "core/common/Debugging.h"
#include "core/items/ClothingItem.h"
#include "core/items/ConsumableItem.h"
#include "core/items/GadgetItem.h"
#include "core/items/MaterialItem.h"
#include "core/items/MeleeItem.h"
#include "core/items/RangedItem.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Text.h"

#include <algorithm>

namespace {

using json = nlohmann::json;

// A missing key is no error: the field keeps the value it had, so a partial object still loads. A
// key that is present but cannot be read is added to badKeys, and the caller goes on with the next
// one.
template <class T>
void ReadKey(const json& in, const char* key, T& field, std::vector<std::string>& badKeys)
{
    if (!in.is_object() || !in.contains(key)) return;
    if (!Engine::Json::Read(in, key, field)) badKeys.emplace_back(key);
}

// Follows the rules of ReadKey for vectors, which parse their own JSON: absent means keep,
// unreadable means report.
void ReadVector(const json& in, const char* key, VectorSerializer& field, std::vector<std::string>& badKeys)
{
    if (!in.is_object() || !in.contains(key)) return;
    if (!field.FromJson(in.at(key))) badKeys.emplace_back(key);
}

// Gives the failures of FromItem the same title and source in the log.
void ConverterError(std::string_view content)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "JSon converter error.", content, {},
                             "ItemSerializer");
}

// The message needs the old value, so it is built before the field is overwritten. With key ammo,
// field 45 and kept 30 it reads "ammo 45 -> 30".
void Keep(const char* key, int& field, int kept, std::vector<std::string>& fixes)
{
    fixes.push_back(std::string(key) + " " + std::to_string(field) + " -> " + std::to_string(kept));
    field = kept;
}

// Both bounds are inclusive, and a value inside them adds no entry to fixes. For 1 to 5, 0 becomes
// 1, 9 becomes 5 and 5 stays. Callers must pass low no greater than high, which is why they wrap
// computed limits in std::max.
void KeepWithin(const char* key, int& field, int low, int high, std::vector<std::string>& fixes)
{
    if (field < low)
        Keep(key, field, low, fixes);
    else if (field > high)
        Keep(key, field, high, fixes);
}

// For fields that have a floor but no known upper limit.
void KeepAtLeast(const char* key, int& field, int low, std::vector<std::string>& fixes)
{
    if (field < low) Keep(key, field, low, fixes);
}

// An enum field can hold a number that belongs to no member, for example after a cast from stored
// data, so the value is looked up in the EnumTable. The fallback is stored without a lookup and
// should therefore be a listed member.
template <class E>
void KeepKnown(const char* key, E& field, E fallback, std::vector<std::string>& fixes)
{
    for (const auto& member : Global::Types::EnumTable<E>::members) {
        if (member.first == field) return;
    }
    // Keep changes an int through a reference, which an enum cannot bind to. It gets a copy for
    // the message, and the real field is set afterwards.
    auto raw = static_cast<int>(field);
    Keep(key, raw, static_cast<int>(fallback), fixes);
    field = fallback;
}

// A fitted part names a catalogue item or nothing (-1).
void KeepItemId(const char* key, int& field, int fallback, int catalogueSize, std::vector<std::string>& fixes)
{
    // Valid ids run from 0 to catalogueSize - 1. In a catalogue of 200, 199 and -1 stay, while 200
    // and -2 are replaced by the fallback.
    if (field != -1 && (field < 0 || field >= catalogueSize)) Keep(key, field, fallback, fixes);
}

// classType is a plain field that can disagree with the object's real class, so the cast is
// checked at run time before any special field is read. A mismatch is logged and gives nullptr.
// The typed pointer is then needed because a record's own CopyFrom takes the concrete item class.
template <class Record, class Item>
std::unique_ptr<IItemSerializer> RecordOf(const IItem& item)
{
    const auto* typed = dynamic_cast<const Item*>(&item);
    if (typed == nullptr) {
        ConverterError("Item [" + item.itemName + "] is marked as " + Global::Types::EnumText(item.classType) +
                       " but is not one.");
        return nullptr;
    }
    auto record = std::make_unique<Record>();
    record->CopyFrom(*typed);
    return record;
}

} // namespace

// ---- base ---------------------------------------------------------------------------------

IItemSerializer& IItemSerializer::CopyFrom(const IItem& item)
{
    // Takes what can differ between two units of the same item. Names, weight and stack limit are
    // not recorded, so they have to be present already in the item that gets filled later.
    classType = item.classType;
    itemID = item.itemID;
    metadata = item.metadata;
    currentAmount = item.currentAmount;
    indexOnInventory = item.indexOnInventory;
    return *this;
}

void IItemSerializer::CopyTo(IItem& item) const
{
    // This changes the tag but not the object's real class. The target should already be of the
    // recorded kind, or code that goes by classType will take the wrong branch.
    item.classType = classType;
    item.itemID = itemID;
    item.metadata = metadata;
    item.currentAmount = currentAmount;
    item.indexOnInventory = indexOnInventory;
}

// One method serves the derived records too, because each extends WriteKeys: a gun record writes
// the five base keys first and then its own.
json IItemSerializer::ToJson() const
{
    json out = json::object();
    WriteKeys(out);
    return out;
}

void IItemSerializer::WriteKeys(json& out) const
{
    Engine::Json::Write(out, "classType", classType);
    Engine::Json::Write(out, "itemID", itemID);
    Engine::Json::Write(out, "metadata", metadata);
    Engine::Json::Write(out, "currentAmount", currentAmount);
    Engine::Json::Write(out, "indexOnInventory", indexOnInventory);
}

void IItemSerializer::ReadKeys(const json& in, std::vector<std::string>& badKeys)
{
    // Sets the field only. The class of the record itself is fixed by now, so it has to be chosen
    // beforehand, for example through Create.
    ReadKey(in, "classType", classType, badKeys);
    ReadKey(in, "itemID", itemID, badKeys);
    ReadKey(in, "metadata", metadata, badKeys);
    ReadKey(in, "currentAmount", currentAmount, badKeys);
    ReadKey(in, "indexOnInventory", indexOnInventory, badKeys);
}

void IItemSerializer::FillItem(IItem& item) const { CopyTo(item); }

// The upper limit is at least 1, so a catalogue entry with maxStack 0 still gives the valid range
// 1 to 1. With maxStack 20, an amount of 35 becomes 20 and 0 becomes 1. The catalogue size is
// unnamed because the base has no use for it; the gun record needs it to check part ids.
void IItemSerializer::KeepInRange(const IItem& catalogueCopy, int, std::vector<std::string>& fixes)
{
    // A placeholder's amount means nothing; a real slot holds at least one unit.
    if (!catalogueCopy.IsNull())
        KeepWithin("currentAmount", currentAmount, 1, std::max(1, catalogueCopy.maxStack), fixes);
    // Checked for placeholders too. -1 has to pass, as it is the default index of a newly created
    // item.
    KeepAtLeast("indexOnInventory", indexOnInventory, -1, fixes);
}

std::unique_ptr<IItemSerializer> IItemSerializer::Create(IItem::ClassType type)
{
    using CT = IItem::ClassType;
    // Without a default label, compilers can warn when a new ClassType has no case here. A new
    // type needs a case in FromItem as well.
    switch (type) {
    case CT::IItem: return std::make_unique<IItemSerializer>();
    case CT::AttachmentItem: return std::make_unique<AttachmentItemSerializer>();
    case CT::BuildingItem: return std::make_unique<BuildingItemSerializer>();
    case CT::ClothingItem: return std::make_unique<ClothingItemSerializer>();
    case CT::ConsumableItem: return std::make_unique<ConsumableItemSerializer>();
    case CT::FillerItem: return std::make_unique<FillerItemSerializer>();
    case CT::GadgetItem: return std::make_unique<GadgetItemSerializer>();
    case CT::GunItem: return std::make_unique<GunItemSerializer>();
    case CT::MaterialItem: return std::make_unique<MaterialItemSerializer>();
    case CT::MeleeItem: return std::make_unique<MeleeItemSerializer>();
    case CT::PlantItem: return std::make_unique<PlantItemSerializer>();
    case CT::RangedItem: return std::make_unique<RangedItemSerializer>();
    case CT::ToolItem: return std::make_unique<ToolItemSerializer>();
    }
    // Reached by a number that matches no case, which a cast from stored data can produce. Callers
    // must test for nullptr.
    return nullptr;
}


// Goes by the tag and lets RecordOf confirm it against the real class. nullptr means an unhandled
// tag or a mismatch, and either one has been logged by then.
std::unique_ptr<IItemSerializer> IItemSerializer::FromItem(const IItem& item)
{
    using CT = IItem::ClassType;
    switch (item.classType) {
    // Needs no cast check, since the argument is an IItem in any case. A derived object that
    // carries this tag is recorded with its base fields alone.
    case CT::IItem: {
        auto record = std::make_unique<IItemSerializer>();
        record->CopyFrom(item);
        return record;
    }
    case CT::AttachmentItem: return RecordOf<AttachmentItemSerializer, AttachmentItem>(item);
    case CT::BuildingItem: return RecordOf<BuildingItemSerializer, BuildingItem>(item);
    case CT::ClothingItem: return RecordOf<ClothingItemSerializer, ClothingItem>(item);
    case CT::ConsumableItem: return RecordOf<ConsumableItemSerializer, ConsumableItem>(item);
    case CT::FillerItem: return RecordOf<FillerItemSerializer, FillerItem>(item);
    case CT::GadgetItem: return RecordOf<GadgetItemSerializer, GadgetItem>(item);
    case CT::GunItem: return RecordOf<GunItemSerializer, GunItem>(item);
    case CT::MaterialItem: return RecordOf<MaterialItemSerializer, MaterialItem>(item);
    case CT::MeleeItem: return RecordOf<MeleeItemSerializer, MeleeItem>(item);
    case CT::PlantItem: return RecordOf<PlantItemSerializer, PlantItem>(item);
    case CT::RangedItem: return RecordOf<RangedItemSerializer, RangedItem>(item);
    case CT::ToolItem: return RecordOf<ToolItemSerializer, ToolItem>(item);
    }
    // Logs the number, because a value that gets here may have no name to print.
    ConverterError(Engine::Text::Format("Need handling for type: [{0}]", static_cast<int>(item.classType)));
    return nullptr;
}

// ---- attachment ---------------------------------------------------------------------------

AttachmentItemSerializer& AttachmentItemSerializer::CopyFrom(const AttachmentItem& item)
{
    IItemSerializer::CopyFrom(item);
    attachmentType = item.attachmentType;
    return *this;
}

void AttachmentItemSerializer::WriteKeys(json& out) const
{
    IItemSerializer::WriteKeys(out);
    Engine::Json::Write(out, "attachmentType", attachmentType);
}

void AttachmentItemSerializer::ReadKeys(const json& in, std::vector<std::string>& badKeys)
{
    IItemSerializer::ReadKeys(in, badKeys);
    ReadKey(in, "attachmentType", attachmentType, badKeys);
}

void AttachmentItemSerializer::FillItem(IItem& item) const
{
    IItemSerializer::FillItem(item);
    // An item of another kind gets the base fields and nothing more.
    if (auto* attachment = dynamic_cast<AttachmentItem*>(&item)) attachment->attachmentType = attachmentType;
}

void AttachmentItemSerializer::KeepInRange(const IItem& catalogueCopy, int catalogueSize,
                                           std::vector<std::string>& fixes)
{
    IItemSerializer::KeepInRange(catalogueCopy, catalogueSize, fixes);
    // An unlisted type falls back to that of the catalogue item. If the catalogue item is no
    // attachment, there is nothing to compare with and the value stays as read.
    if (const auto* attachment = dynamic_cast<const AttachmentItem*>(&catalogueCopy))
        KeepKnown("attachmentType", attachmentType, attachment->attachmentType, fixes);
}

// ---- building -----------------------------------------------------------------------------

BuildingItemSerializer& BuildingItemSerializer::CopyFrom(const BuildingItem& item)
{
    // The maximum health is not recorded; KeepInRange takes it from the catalogue item.
    IItemSerializer::CopyFrom(item);
    buildingType = item.buildingType;
    buildingInstanceID = item.buildingInstanceID;
    buildingID = item.buildingID;
    buildingPosition = VectorSerializer(item.buildingPosition);
    buildingRotation = VectorSerializer(item.buildingRotation);
    buildingHealth = item.buildingHealth;
    specialAttributes = item.specialAttributes;
    return *this;
}

void BuildingItemSerializer::CopyTo(BuildingItem& item) const
{
    // The class name is required: a plain CopyTo(item) would pick this same function again and
    // recurse without end.
    IItemSerializer::CopyTo(item);
    item.buildingType = buildingType;
    item.buildingID = buildingID;
    item.buildingInstanceID = buildingInstanceID;
    item.buildingPosition = buildingPosition.Deserialize();
    item.buildingRotation = buildingRotation.Deserialize();
    item.buildingHealth = buildingHealth;
    item.specialAttributes = specialAttributes;
}

void BuildingItemSerializer::WriteKeys(json& out) const
{
    IItemSerializer::WriteKeys(out);
    Engine::Json::Write(out, "buildingInstanceID", buildingInstanceID);
    Engine::Json::Write(out, "buildingID", buildingID);
    // Assigned directly because VectorSerializer builds its own JSON value. ReadVector is the
    // counterpart when loading.
    out["buildingPosition"] = buildingPosition.ToJson();
    out["buildingRotation"] = buildingRotation.ToJson();
    Engine::Json::Write(out, "buildingHealth", buildingHealth);
    Engine::Json::Write(out, "specialAttributes", specialAttributes);
    Engine::Json::Write(out, "buildingType", buildingType);
}

void BuildingItemSerializer::ReadKeys(const json& in, std::vector<std::string>& badKeys)
{
    IItemSerializer::ReadKeys(in, badKeys);
    ReadKey(in, "buildingInstanceID", buildingInstanceID, badKeys);
    ReadKey(in, "buildingID", buildingID, badKeys);
    ReadVector(in, "buildingPosition", buildingPosition, badKeys);
    ReadVector(in, "buildingRotation", buildingRotation, badKeys);
    ReadKey(in, "buildingHealth", buildingHealth, badKeys);
    ReadKey(in, "specialAttributes", specialAttributes, badKeys);
    ReadKey(in, "buildingType", buildingType, badKeys);
}

void BuildingItemSerializer::FillItem(IItem& item) const
{
    // CopyTo already covers the base fields, so the base FillItem is needed only when the item is
    // not a building.
    if (auto* building = dynamic_cast<BuildingItem*>(&item))
        CopyTo(*building);
    else
        IItemSerializer::FillItem(item);
}

void BuildingItemSerializer::KeepInRange(const IItem& catalogueCopy, int catalogueSize,
                                         std::vector<std::string>& fixes)
{
    IItemSerializer::KeepInRange(catalogueCopy, catalogueSize, fixes);
    const auto* part = dynamic_cast<const BuildingItem*>(&catalogueCopy);
    if (part == nullptr) return;
    KeepKnown("buildingType", buildingType, part->buildingType, fixes);
    // With a catalogue maximum of 500, 650 becomes 500 and -20 becomes 0. std::max turns a
    // negative maximum into the range 0 to 0, which keeps the bounds in order.
    KeepWithin("buildingHealth", buildingHealth, 0, std::max(0, part->buildingMaxHealth), fixes);
    // Gets a floor only: the method is told the size of the catalogue, not how many building
    // instances exist.
    KeepAtLeast("buildingInstanceID", buildingInstanceID, -1, fixes);
}

BuildingStorageItemSerializer& BuildingStorageItemSerializer::CopyFrom(const BuildingItem& item)
{
    // Copies the building part and leaves StorageItems alone, so the contents have to be put into
    // the record separately.
    BuildingItemSerializer::CopyFrom(item);
    return *this;
}

void BuildingStorageItemSerializer::WriteKeys(json& out) const
{
    BuildingItemSerializer::WriteKeys(out);
    // The array is written even when it is empty. Null entries are skipped, so a list of record,
    // null, record is stored as two elements. A place in the array is therefore no slot number;
    // each record carries its own indexOnInventory.
    json items = json::array();
    for (const auto& record : StorageItems) {
        if (record) items.push_back(record->ToJson());
    }
    out["StorageItems"] = std::move(items);
}

// ---- filler -------------------------------------------------------------------------------

FillerItemSerializer& FillerItemSerializer::CopyFrom(const FillerItem& item)
{
    IItemSerializer::CopyFrom(item);
    usedSpace = item.usedSpace;
    // The capacity is recorded per item, unlike a tool's maximum, so a stored value may differ
    // from the catalogue and still be kept.
    maxSpace = item.maxSpace;
    deleteIfEmpty = item.deleteIfEmpty;
    return *this;
}

void FillerItemSerializer::WriteKeys(json& out) const
{
    IItemSerializer::WriteKeys(out);
    Engine::Json::Write(out, "usedSpace", usedSpace);
    Engine::Json::Write(out, "maxSpace", maxSpace);
    Engine::Json::Write(out, "deleteIfEmpty", deleteIfEmpty);
}

void FillerItemSerializer::ReadKeys(const json& in, std::vector<std::string>& badKeys)
{
    IItemSerializer::ReadKeys(in, badKeys);
    ReadKey(in, "usedSpace", usedSpace, badKeys);
    ReadKey(in, "maxSpace", maxSpace, badKeys);
    ReadKey(in, "deleteIfEmpty", deleteIfEmpty, badKeys);
}

void FillerItemSerializer::FillItem(IItem& item) const
{
    IItemSerializer::FillItem(item);
    if (auto* filler = dynamic_cast<FillerItem*>(&item)) {
        filler->usedSpace = usedSpace;
        filler->maxSpace = maxSpace;
        filler->deleteIfEmpty = deleteIfEmpty;
    }
}

void FillerItemSerializer::KeepInRange(const IItem& catalogueCopy, int catalogueSize,
                                       std::vector<std::string>& fixes)
{
    IItemSerializer::KeepInRange(catalogueCopy, catalogueSize, fixes);
    const auto* box = dynamic_cast<const FillerItem*>(&catalogueCopy);
    if (box == nullptr) return;
    // Has to be settled first, because it is the upper limit for usedSpace on the next line. With
    // maxSpace -5 and a catalogue value of 40, maxSpace becomes 40, and a usedSpace of 60 then
    // becomes 40 too.
    if (maxSpace < 0) Keep("maxSpace", maxSpace, std::max(0, box->maxSpace), fixes);
    KeepWithin("usedSpace", usedSpace, 0, maxSpace, fixes);
}

// ---- gun ----------------------------------------------------------------------------------

GunItemSerializer& GunItemSerializer::CopyFrom(const GunItem& item)
{
    IItemSerializer::CopyFrom(item);
    ammo = item.ammo;
    magazine = item.magazine;
    scope = item.scope;
    front = item.front;
    suppressor = item.suppressor;
    rest = item.rest;
    return *this;
}

void GunItemSerializer::CopyTo(GunItem& item) const
{
    // Qualified for the same reason as in BuildingItemSerializer::CopyTo.
    IItemSerializer::CopyTo(item);
    item.ammo = ammo;
    item.magazine = magazine;
    item.scope = scope;
    item.front = front;
    item.suppressor = suppressor;
    item.rest = rest;
}

void GunItemSerializer::WriteKeys(json& out) const
{
    IItemSerializer::WriteKeys(out);
    Engine::Json::Write(out, "ammo", ammo);
    Engine::Json::Write(out, "magazine", magazine);
    Engine::Json::Write(out, "scope", scope);
    Engine::Json::Write(out, "front", front);
    Engine::Json::Write(out, "suppressor", suppressor);
    Engine::Json::Write(out, "rest", rest);
}

void GunItemSerializer::ReadKeys(const json& in, std::vector<std::string>& badKeys)
{
    IItemSerializer::ReadKeys(in, badKeys);
    ReadKey(in, "ammo", ammo, badKeys);
    ReadKey(in, "magazine", magazine, badKeys);
    ReadKey(in, "scope", scope, badKeys);
    ReadKey(in, "front", front, badKeys);
    ReadKey(in, "suppressor", suppressor, badKeys);
    ReadKey(in, "rest", rest, badKeys);
}

void GunItemSerializer::FillItem(IItem& item) const
{
    // As with buildings, CopyTo brings the base fields along, so they are written once on either
    // branch.
    if (auto* gun = dynamic_cast<GunItem*>(&item))
        CopyTo(*gun);
    else
        IItemSerializer::FillItem(item);
}

void GunItemSerializer::KeepInRange(const IItem& catalogueCopy, int catalogueSize, std::vector<std::string>& fixes)
{
    IItemSerializer::KeepInRange(catalogueCopy, catalogueSize, fixes);
    const auto* gun = dynamic_cast<const GunItem*>(&catalogueCopy);
    if (gun == nullptr) return;
    // The limit is the catalogue gun's maxAmmo, since the record has none of its own: with 30, a
    // stored 45 becomes 30.
    KeepWithin("ammo", ammo, 0, std::max(0, gun->maxAmmo), fixes);
    // A bad id goes back to the part the catalogue gun carries, which may itself be -1. Each part
    // is checked separately, so one bad id leaves the others as they were.
    KeepItemId("magazine", magazine, gun->magazine, catalogueSize, fixes);
    KeepItemId("scope", scope, gun->scope, catalogueSize, fixes);
    KeepItemId("front", front, gun->front, catalogueSize, fixes);
    KeepItemId("suppressor", suppressor, gun->suppressor, catalogueSize, fixes);
    KeepItemId("rest", rest, gun->rest, catalogueSize, fixes);
}

// ---- plant --------------------------------------------------------------------------------

PlantItemSerializer& PlantItemSerializer::CopyFrom(const PlantItem& item)
{
    IItemSerializer::CopyFrom(item);
    plantID = item.plantID;
    plantPosition = VectorSerializer(item.plantPosition);
    plantRotation = item.plantRotation;
    plantAge = item.plantAge;
    currentState = item.currentState;
    plantHealth = item.plantHealth;
    timePlanted = item.timePlanted;
    dayPlanted = item.dayPlanted;
    return *this;
}

void PlantItemSerializer::WriteKeys(json& out) const
{
    IItemSerializer::WriteKeys(out);
    Engine::Json::Write(out, "plantID", plantID);
    out["plantPosition"] = plantPosition.ToJson();
    // Built by hand as a nested object, because this field is held as a plain value and not as a
    // VectorSerializer. ReadKeys must use the same four names.
    json rotation = json::object();
    Engine::Json::Write(rotation, "x", plantRotation.x);
    Engine::Json::Write(rotation, "y", plantRotation.y);
    Engine::Json::Write(rotation, "z", plantRotation.z);
    Engine::Json::Write(rotation, "w", plantRotation.w);
    out["plantRotation"] = std::move(rotation);
    Engine::Json::Write(out, "plantAge", plantAge);
    Engine::Json::Write(out, "currentState", currentState);
    Engine::Json::Write(out, "plantHealth", plantHealth);
    Engine::Json::Write(out, "timePlanted", timePlanted);
    Engine::Json::Write(out, "dayPlanted", dayPlanted);
}

void PlantItemSerializer::ReadKeys(const json& in, std::vector<std::string>& badKeys)
{
    IItemSerializer::ReadKeys(in, badKeys);
    ReadKey(in, "plantID", plantID, badKeys);
    ReadVector(in, "plantPosition", plantPosition, badKeys);
    // Mirrors the nested object from WriteKeys. A missing key leaves the rotation as it was, and a
    // value that is no object is reported under the outer name.
    if (in.is_object() && in.contains("plantRotation")) {
        const json& rotation = in.at("plantRotation");
        if (!rotation.is_object()) {
            badKeys.emplace_back("plantRotation");
        } else {
            Engine::Json::Read(rotation, "x", plantRotation.x);
            Engine::Json::Read(rotation, "y", plantRotation.y);
            Engine::Json::Read(rotation, "z", plantRotation.z);
            Engine::Json::Read(rotation, "w", plantRotation.w);
        }
    }
    ReadKey(in, "plantAge", plantAge, badKeys);
    ReadKey(in, "currentState", currentState, badKeys);
    ReadKey(in, "plantHealth", plantHealth, badKeys);
    ReadKey(in, "timePlanted", timePlanted, badKeys);
    ReadKey(in, "dayPlanted", dayPlanted, badKeys);
}

void PlantItemSerializer::FillItem(IItem& item) const
{
    IItemSerializer::FillItem(item);
    if (auto* plant = dynamic_cast<PlantItem*>(&item)) {
        plant->plantID = plantID;
        // The record holds the position in its serializer form, so it is converted back here,
        // while the rotation is assigned as it is.
        plant->plantPosition = plantPosition.Deserialize();
        plant->plantRotation = plantRotation;
        plant->plantAge = plantAge;
        plant->currentState = currentState;
        plant->plantHealth = plantHealth;
        plant->timePlanted = timePlanted;
        plant->dayPlanted = dayPlanted;
    }
}

void PlantItemSerializer::KeepInRange(const IItem& catalogueCopy, int catalogueSize,
                                      std::vector<std::string>& fixes)
{
    IItemSerializer::KeepInRange(catalogueCopy, catalogueSize, fixes);
    const auto* plant = dynamic_cast<const PlantItem*>(&catalogueCopy);
    if (plant == nullptr) return;
    // The catalogue plant supplies only the fallback state; the checks that follow use fixed
    // floors and set no upper limit.
    KeepKnown("currentState", currentState, plant->currentState, fixes);
    KeepAtLeast("plantHealth", plantHealth, 0, fixes);
    KeepAtLeast("plantAge", plantAge, 0, fixes);
    // -1 marks a seed that is not planted.
    KeepAtLeast("plantID", plantID, -1, fixes);
    // -1 is allowed here as well, in line with plantID and timePlanted.
    KeepAtLeast("dayPlanted", dayPlanted, -1, fixes);
    // The negated form also catches NaN, for which each ordered comparison is false; a test for
    // timePlanted < -1.0f would let it through. So -3 and NaN become -1, while -1 and 12.5 stay.
    if (!(timePlanted >= -1.0f)) {
        // Keep takes an int field, so the message for this float is put together here in the same
        // form, before the value is replaced.
        fixes.push_back("timePlanted " + Engine::Text::Format("{0}", timePlanted) + " -> -1");
        timePlanted = -1.0f;
    }
}

// ---- tool ---------------------------------------------------------------------------------

ToolItemSerializer& ToolItemSerializer::CopyFrom(const ToolItem& item)
{
    IItemSerializer::CopyFrom(item);
    // Power, maximum, range and delay are not recorded and stay with the item that is filled.
    toolCurrentValue = item.toolCurrentValue;
    return *this;
}

void ToolItemSerializer::WriteKeys(json& out) const
{
    IItemSerializer::WriteKeys(out);
    Engine::Json::Write(out, "toolCurrentValue", toolCurrentValue);
}

void ToolItemSerializer::ReadKeys(const json& in, std::vector<std::string>& badKeys)
{
    IItemSerializer::ReadKeys(in, badKeys);
    ReadKey(in, "toolCurrentValue", toolCurrentValue, badKeys);
}

void ToolItemSerializer::FillItem(IItem& item) const
{
    IItemSerializer::FillItem(item);
    // No limit is applied here. For the charge to fit the tool's maximum, KeepInRange has to run
    // before this.
    if (auto* tool = dynamic_cast<ToolItem*>(&item)) tool->toolCurrentValue = toolCurrentValue;
}

void ToolItemSerializer::KeepInRange(const IItem& catalogueCopy, int catalogueSize, std::vector<std::string>& fixes)
{
    IItemSerializer::KeepInRange(catalogueCopy, catalogueSize, fixes);
    // With a toolMaxValue of 100, 130 becomes 100 and -5 becomes 0; a negative maximum counts as
    // 0. If the catalogue item is no tool, there is no limit to apply and the charge stays as
    // read.
    if (const auto* tool = dynamic_cast<const ToolItem*>(&catalogueCopy))
        KeepWithin("toolCurrentValue", toolCurrentValue, 0, std::max(0, tool->toolMaxValue), fixes);
}
