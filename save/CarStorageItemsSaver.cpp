/*
 * Saves and restores the items in car trunks, with one file per trunk named by the car's instance
 * id. The registry inherited from StorageSaverRegistry supplies the trunks, so cars have to be
 * spawned and registered before LoadData runs. Loading goes in three passes inside a coroutine:
 * read the files, parse them into records, then hand the items to the storages. IsDoneLoading is
 * set after the last pass.
 */
#include "save/CarStorageItemsSaver.h"

#include "save/FileManager.h"
#include "save/StorageFiles.h"

#include <nlohmann/json.hpp>

#include <utility>

using Global::Debugging;

void CarStorageItemsSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "crstrg";
    m_SaveDataType = Saving::SaveDataType::World;
    // Trunks registered earlier are dropped, so this has to come before the cars of the new
    // session register.
    ClearRegistry();
}

bool CarStorageItemsSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    LastSaveError.clear();
    bool ok = true;
    for (auto& entry : MutableContainers()) {
        CarStorageItemDatabase* storage = entry.StorageDatabase.Get();
        if (storage == nullptr || !entry.StorageItemsWrapper) {
            Debugging::Print(Debugging::MessageLevel::Error, "Save Storage Data",
                             "Can't save car storage data. " + StorageFiles::Flags(&entry), {}, SaverName());
            continue;
        }
        // The id is taken from the live storage just before it names the file, so a car whose id
        // changed writes under the current one: id 4 gives "itms_crstrg4".
        entry.StorageItemsWrapper->StorageInstanceID = storage->StorageInstanceID();
        const nlohmann::json items = ItemsSerializer::SerializeItemsToJson(storage->CurrentItems());
        // The write stands left of the &&, so it runs even after an earlier failure; one bad file
        // lowers the result but does not keep the other trunks from being written.
        ok = WriteJson(items, "itms_", std::to_string(entry.StorageItemsWrapper->StorageInstanceID)) && ok;
    }
    return ok;
}

// The result only says that the routine was started; IsDoneLoading tells when the trunks are
// filled.
bool CarStorageItemsSaver::LoadData()
{
    StartCoroutine(LoadRoutine());
    return true;
}

Engine::Routine CarStorageItemsSaver::LoadRoutine()
{
    // Each record is held by a shared pointer next to its text, so both stay alive across the wait
    // below.
    std::vector<std::pair<std::shared_ptr<StorageItemsWrapper>, std::string>> reads;
    for (auto& entry : MutableContainers()) {
        CarStorageItemDatabase* storage = entry.StorageDatabase.Get();
        if (storage == nullptr) continue;
        // The catch sits inside the loop, so an exception from one trunk leaves the others to be
        // read.
        try {
            auto record = std::make_shared<StorageItemsWrapper>();
            record->StorageInstanceID = storage->StorageInstanceID();
            int index = -1;
            IsStorageWhitelisted(record, index);
            // A car that came after the last save has no trunk file: that is no damage.
            if (auto text = ReadUsable("itms_", std::to_string(record->StorageInstanceID), JsonTop::Array, false))
                reads.emplace_back(record, std::move(*text));
        } catch (const std::exception& e) {
            Debugging::Print(Debugging::MessageLevel::Error, "Load Data",
                             std::string("An error has occured while loading a car storage's items.\n") + e.what(), {},
                             SaverName());
        }
    }
    // Parsing is put off to the next frame, away from the file reads; with nothing read there is
    // nothing to wait for.
    if (!reads.empty()) co_await Engine::NextFrame();
    for (auto& [record, text] : reads) StorageFiles::FillRecord(*record, text);
    for (auto& entry : MutableContainers()) {
        // The storage is fetched again because a car can be destroyed during the wait.
        if (CarStorageItemDatabase* storage = entry.StorageDatabase.Get(); storage && entry.StorageItemsWrapper)
            storage->SetCurrentItems(entry.StorageItemsWrapper->DeserializedItems);
        else
            Debugging::Print(Debugging::MessageLevel::Error, "Populate Storage Data",
                             "Can't populate car storage data. " + StorageFiles::Flags(&entry), {}, SaverName());
    }
    IsDoneLoading = true;
    Debugging::Print(Debugging::MessageLevel::Log, "Car Storage items data loaded.",
                     "Car Storage items data has been loaded. [" + _loadedCharacterName + "]", {}, SaverName());
}
