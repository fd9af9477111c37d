/*
 * Keeps a registry of objects placed in the world with the item each stands for, and saves them as
 * a JSON array of item, position and rotation. Loading does not create objects: the entries read
 * are held apart from the registry and written out again by the next save, after the live ones.
 */
#include "save/PlacedItemsSaver.h"

#include "core/common/Debugging.h"
#include "core/items/serializers/ItemSerializers.h"
#include "engine/core/Transform.h"
#include "save/VectorSerializer.h"

using Global::Debugging;

void PlacedItemsSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "plcditms";
    m_SaveDataType = Saving::SaveDataType::World;
}

void PlacedItemsSaver::Whitelist(Engine::GameObject* Placed, std::shared_ptr<IItem> Item)
{
    if (Placed == nullptr || !Item) return;
    // One entry per object: registering it again keeps the first item and ignores the new one.
    for (const auto& entry : _placedItems)
        if (entry.Placed.Get() == Placed) return;
    _placedItems.push_back(PlacedEntry{Engine::Ref<Engine::GameObject>(Placed), std::move(Item)});
}

void PlacedItemsSaver::Blacklist(Engine::GameObject* Placed)
{
    for (auto it = _placedItems.begin(); it != _placedItems.end(); ++it) {
        // The reference of a destroyed object also yields null, so without the second test a null
        // argument would remove some dead entry.
        if (it->Placed.Get() == Placed && Placed != nullptr) {
            _placedItems.erase(it);
            return;
        }
    }
}

int PlacedItemsSaver::RegisteredCount() const
{
    int count = 0;
    // Entries whose object is gone stay in the list and are skipped here, so its size can exceed
    // this count.
    for (const auto& entry : _placedItems) count += entry.Placed ? 1 : 0;
    return count;
}

nlohmann::json PlacedItemsSaver::SerializeItem(const IItem* Item, const Engine::Vector3& Position,
                                               const Engine::Vector3& Rotation)
{
    nlohmann::json entry = nlohmann::json::object();
    std::unique_ptr<IItemSerializer> record = Item ? IItemSerializer::FromItem(*Item) : nullptr;
    // Without an item or a record for its class, "Item" is written as JSON null, and LoadData
    // drops such an entry.
    entry["Item"] = record ? record->ToJson() : nlohmann::json();
    entry["Position"] = VectorSerializer(Position).ToJson();
    entry["Rotation"] = VectorSerializer(Rotation).ToJson();
    return entry;
}

bool PlacedItemsSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    LastSaveError.clear();
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : _placedItems) {
        const Engine::GameObject* placed = entry.Placed.Get();
        // A placed entry without an item has nothing to bring back.
        if (placed == nullptr || !entry.Item) continue;
        list.push_back(SerializeItem(entry.Item.get(), placed->transform()->position(),
                                     placed->transform()->eulerAngles()));
    }
    // Without this, the first save after a load would erase from the file everything that load had
    // read.
    for (const auto& entry : _unplacedEntries) list.push_back(entry);
    return WriteJson(list);
}

bool PlacedItemsSaver::LoadData()
{
    auto paths = ReadPaths();
    if (!paths) {
        ReportLoadFailure("no save path");
        // Loading counts as done even on failure, since the hub saves only once every saver's load
        // is done.
        IsDoneLoading = true;
        return false;
    }
    // Emptied before reading, so a second load replaces the held entries instead of doubling them
    // in the next save.
    _unplacedEntries.clear();
    StartCoroutine(ReadRoutine("", "", JsonTop::Array, [this](const std::string* text) {
        if (text == nullptr) return;
        nlohmann::json parsed;
        std::string error;
        // An empty error here means the text parsed but was not an array, which is why the report
        // supplies its own reason.
        if (!ParseJson(*text, parsed, error) || !parsed.is_array()) {
            ReportCannotDeserialize("PlacedItemsWrapper", *text, error.empty() ? "not a JSON array" : error);
            return;
        }
        for (const auto& element : parsed) {
            if (!element.is_object() || !element.contains("Item") || !element["Item"].is_object()) continue;
            // Placing items into the world comes with the loot drops; until then the entries
            // are kept as they were read.
            _unplacedEntries.push_back(element);
        }
    }));
    Debugging::Print(Debugging::MessageLevel::Log, "Placed items data loaded.",
                     "Placed items data has been loaded. [" + _loadedWorldName + "]", {}, SaverName());
    // True means the read was started, not that the file held usable entries.
    return true;
}
