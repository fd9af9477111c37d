/*
 * Saves and reloads the item lists of the registered storages, as one JSON list of ids plus one
 * JSON array of items per id. Saving walks the registry twice, first for the ids and then for the
 * items. Loading is a coroutine spread over frames: it reads the ids, puts a fresh record into the
 * registry entry of each matching id, parses the items into those records and then hands every
 * storage its list. Initialization empties the registry, so storages have to register after it,
 * and IsDoneLoading marks the end of a load.
 */
#include "save/StorageItemsSaver.h"

#include "save/FileManager.h"
#include "save/StorageFiles.h"

#include <nlohmann/json.hpp>

#include <utility>

using Global::Debugging;

void StorageItemsSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "strg";
    m_SaveDataType = Saving::SaveDataType::World;
    ClearRegistry();
    DeserializedStorageIDs.clear();
}

bool StorageItemsSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    LastSaveError.clear();
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& entry : Containers())
        if (entry.StorageDatabase) ids.push_back(entry.StorageDatabase->StorageInstanceID());
    bool ok = WriteJson(ids, "ids");
    for (auto& entry : MutableContainers()) {
        StorageItemDatabase* storage = entry.StorageDatabase.Get();
        if (storage == nullptr || !entry.StorageItemsWrapper) {
            // A destroyed storage's file stays as it was.
            Debugging::Print(Debugging::MessageLevel::Error, "Save Storage Data",
                             "Can't save storage data. " + StorageFiles::Flags(&entry), {}, SaverName());
            continue;
        }
        // The id is taken from the storage again, so the file name agrees with the id list written
        // above: id 7 gives the suffix "7".
        entry.StorageItemsWrapper->StorageInstanceID = storage->StorageInstanceID();
        const nlohmann::json items = ItemsSerializer::SerializeItemsToJson(storage->CurrentItems());
        // WriteJson stands left of && so that it runs even after an earlier write has failed; one
        // bad write makes the result false but does not stop the rest.
        ok = WriteJson(items, "itms_", std::to_string(entry.StorageItemsWrapper->StorageInstanceID)) && ok;
    }
    return ok;
}

bool StorageItemsSaver::LoadData()
{
    auto paths = ReadPaths("ids");
    if (!paths) {
        ReportLoadFailure("no save path");
        // No routine will run to set the flag on this path, so a wait for it would never end
        // without this line.
        IsDoneLoading = true;
        return false;
    }
    StartCoroutine(LoadRoutine(paths->GetDataPath()));
    return true;
}

Engine::Routine StorageItemsSaver::LoadRoutine(std::string idsPath)
{
    std::vector<std::pair<std::shared_ptr<StorageItemsWrapper>, std::string>> reads;
    (void)idsPath;
    if (const auto idsText = ReadUsable("ids", "", JsonTop::Array)) {
        const std::string& text = *idsText;
        co_await Engine::NextFrame();
        nlohmann::json parsed;
        std::string error;
        DeserializedStorageIDs.clear();
        if (ParseJson(text, parsed, error) && parsed.is_array()) {
            for (const auto& value : parsed) {
                // -1 marks a value to skip. The range is checked as long long, before the cast to
                // int: 1073741823 passes, while 1073741824, -3, 7.0 and "7" are dropped.
                int id = -1;
                if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() < (1LL << 30))
                    id = static_cast<int>(value.get<long long>());
                if (id >= 0) DeserializedStorageIDs.push_back(id);
            }
        } else {
            ReportCannotDeserialize("StorageIDsWrapper", text, error.empty() ? "not a JSON array" : error);
        }
        for (const int id : DeserializedStorageIDs) {
            try {
                auto record = std::make_shared<StorageItemsWrapper>();
                record->StorageInstanceID = id;
                int index = -1;
                // On a match the registry entry adopts this record, so what is parsed into it
                // later reaches the storage. Without a match only the local list holds the record,
                // and it goes when the routine ends.
                if (!IsStorageWhitelisted(record, index))
                    Debugging::Print(Debugging::MessageLevel::Warning, "Load Data",
                                     "No storage building has the id " + std::to_string(id) +
                                         "; its saved items are not placed anywhere.",
                                     {}, SaverName());
                // A storage never saved has no file: that is no damage.
                if (auto text = ReadUsable("itms_", std::to_string(id), JsonTop::Array, false))
                    reads.emplace_back(record, std::move(*text));
            } catch (const std::exception& e) {
                Debugging::Print(Debugging::MessageLevel::Error, "Load Data",
                                 std::string("An error has occured while loading a storage's items.\n") + e.what(), {},
                                 SaverName());
            }
        }
        if (!reads.empty()) co_await Engine::NextFrame();
        for (auto& [record, text] : reads) StorageFiles::FillRecord(*record, text);
    }
    // This also runs when the id list was not usable. A matched storage whose file gave no text
    // receives the empty list of its new record.
    for (auto& entry : MutableContainers()) {
        if (StorageItemDatabase* storage = entry.StorageDatabase.Get(); storage && entry.StorageItemsWrapper)
            storage->SetCurrentItems(entry.StorageItemsWrapper->DeserializedItems);
        else
            Debugging::Print(Debugging::MessageLevel::Error, "Populate Storage Data",
                             "Can't populate storage data. " + StorageFiles::Flags(&entry), {}, SaverName());
    }
    IsDoneLoading = true;
    Debugging::Print(Debugging::MessageLevel::Log, "Storage items data loaded.",
                     "Success but no storage items data has been loaded. [" + _loadedCharacterName + "]", {},
                     SaverName());
}
