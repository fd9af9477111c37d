/*
 * Turns one JSON item record into an item in stages: the record's class and id are checked against
 * the catalogue, then the saved keys are laid over the catalogue item's own values, brought into
 * range and written back into it. Failing a check in the first stage gives a null item, while bad
 * values in the second only cost those values. Callers must therefore handle null.
 */
#include "save/ItemJsonConverter.h"

#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/items/serializers/ItemSerializers.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Text.h"

#include <string>
#include <vector>

namespace {

void Refuse(std::string_view content)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Cannot read item record", content, {},
                             "ItemJsonConverter");
}

} // namespace

std::shared_ptr<IItem> ItemJsonConverter::Read(const nlohmann::json& record)
{
    if (!record.is_object()) {
        Refuse("An item record must be a JSON object; this one is skipped.");
        return nullptr;
    }
    int classValue = -1;
    int itemID = 0;
    if (!Engine::Json::Read(record, "classType", classValue) || !Engine::Json::Read(record, "itemID", itemID)) {
        Refuse("The item record has no usable \"classType\" or \"itemID\"; it is skipped.");
        return nullptr;
    }
    const auto classType = static_cast<IItem::ClassType>(classValue);
    // Created only to learn whether the class has a record type; the serializer that is filled
    // comes from the catalogue item further down.
    std::unique_ptr<IItemSerializer> fields = IItemSerializer::Create(classType);
    if (!fields) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "JSon converter error.",
                                 Engine::Text::Format("Need handling for type: [{0}]", classValue), {},
                                 "ItemJsonConverter");
        return nullptr;
    }
    const ItemDatabase* database = ItemDatabase::Instance.Get();
    if (database == nullptr) {
        Refuse(Engine::Text::Format("There is no item catalogue to read item [{0}] from.", itemID));
        return nullptr;
    }
    std::shared_ptr<IItem> item = database->GetItem(itemID);
    if (!item) {
        Refuse(Engine::Text::Format("Item ID [{0}] is not in the catalogue; the record is skipped.", itemID));
        return nullptr;
    }
    // The class must match before any key is read, since the serializer below is built from the
    // catalogue item and would read the keys of that item's class, not the record's.
    if (item->classType != classType) {
        Refuse(Engine::Text::Format("The record of item ID [{0}] is a {1} but the catalogue item [{2}] is a {3}; "
                                    "the record is skipped.",
                                    itemID, Global::Types::EnumText(classType), item->itemName,
                                    Global::Types::EnumText(item->classType)));
        return nullptr;
    }

    // Start from the copy's own values, so a key that is absent keeps the catalogue's value.
    std::unique_ptr<IItemSerializer> current = IItemSerializer::FromItem(*item);
    if (!current) return nullptr;
    std::vector<std::string> badKeys;
    // Keys with a value of the wrong type are gathered in badKeys and reported at the end, so one
    // bad key does not cost the others.
    current->ReadKeys(record, badKeys);
    // Set after ReadKeys, so the class and id checked above are what FillItem works from.
    current->classType = classType;
    current->itemID = itemID;
    // Refusing the record would delete what the player had; its values are kept in range instead.
    std::vector<std::string> fixes;
    // Must run before FillItem: the item still holds its catalogue values here, and they serve as
    // the reference for the range check. Afterwards they are overwritten.
    current->KeepInRange(*item, static_cast<int>(database->items.size()), fixes);
    current->FillItem(*item);
    if (!fixes.empty()) {
        std::string changes;
        // The separator goes in only once the text is non-empty, so two fixes read "a, b" and one
        // reads "a".
        for (const auto& fix : fixes) changes += (changes.empty() ? "" : ", ") + fix;
        Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Item record out of range",
                                 Engine::Text::Format("Item [{0}] was saved with values outside their range and is "
                                                      "kept with these instead: [{1}].",
                                                      item->itemName, changes),
                                 {}, "ItemJsonConverter");
    }
    if (!badKeys.empty()) {
        std::string names;
        for (const auto& key : badKeys) names += (names.empty() ? "" : ", ") + key;
        Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Cannot read item record",
                                 Engine::Text::Format("Item [{0}] keeps its catalogue values for [{1}]: their saved "
                                                      "values are of the wrong type.",
                                                      item->itemName, names),
                                 {}, "ItemJsonConverter");
    }
    return item;
}
