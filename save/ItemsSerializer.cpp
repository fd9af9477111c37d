/*
 * Converts item lists to JSON arrays and back, one record per slot, with the position in the array
 * standing for the slot. Saving goes through serializer records; loading parses the text, then
 * hands each element to ItemJsonConverter. A broken list gives nullopt, whereas a broken record
 * gives only a null slot.
 */
#include "save/ItemsSerializer.h"

#include "core/common/Debugging.h"
#include "engine/platform/Json.h"
#include "save/ItemJsonConverter.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

void ReportUnreadable(std::string_view text, const std::string& reason)
{
    // The quoted data is cut at 4096 characters, so a large damaged file does not flood the log.
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Cannot deserialize ItemsSerializer",
                             "An error has occured while deserializing data" + (reason.empty() ? "" : "\n" + reason),
                             "DataString: \n" + std::string(text.substr(0, 4096)), "ItemsSerializer");
}

} // namespace

std::vector<std::unique_ptr<IItemSerializer>> ItemsSerializer::SerializeItems(const std::vector<std::shared_ptr<IItem>>& items)
{
    std::vector<std::unique_ptr<IItemSerializer>> records;
    records.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An empty slot is written as its placeholder, so the slot order survives.
        const std::shared_ptr<IItem> item = items[i] ? items[i] : IItem::CreateInstance(static_cast<int>(i));
        if (auto record = IItemSerializer::FromItem(*item)) records.push_back(std::move(record));
    }
    return records;
}

nlohmann::json ItemsSerializer::SerializeItemsToJson(const std::vector<std::shared_ptr<IItem>>& items)
{
    // Starts as an explicit array, because a default json value is null: an empty list must be
    // written as [] to be accepted on reading.
    nlohmann::json array = nlohmann::json::array();
    for (const auto& record : SerializeItems(items)) array.push_back(record->ToJson());
    return array;
}

std::optional<std::vector<std::shared_ptr<IItem>>> ItemsSerializer::DeserializeItems(std::string_view DataString)
{
    nlohmann::json parsed;
    std::string error;
    if (!Engine::Json::Parse(DataString, parsed, &error)) {
        ReportUnreadable(DataString, error);
        return std::nullopt;
    }
    if (!parsed.is_array()) {
        ReportUnreadable(DataString, "The item list is not a JSON array.");
        return std::nullopt;
    }
    return DeserializeItemsJson(parsed);
}

std::optional<std::vector<std::shared_ptr<IItem>>> ItemsSerializer::DeserializeItemsJson(const nlohmann::json& array)
{
    if (!array.is_array()) return std::nullopt;
    std::vector<std::shared_ptr<IItem>> items;
    items.reserve(array.size());
    // A null element becomes a null slot directly, without the error Read would log for a
    // non-object. Unreadable records also keep their place, so [record, null, record] gives three
    // slots and the third item stays third.
    for (const auto& record : array) items.push_back(record.is_null() ? nullptr : ItemJsonConverter::Read(record));
    return items;
}
