/*
 * Saves the hotkey bar as a list of inventory slots and puts it back on load. Hotkeys is the
 * shared state: a save refreshes it from the bar if there is one, and a load replaces it and then
 * hands it to the bar with the inventory's items. Reading is asynchronous, so the bar is filled in
 * the callback, not when LoadData returns.
 */
#include "save/PlayerHotkeysSaver.h"

#include "core/common/Debugging.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "game/player/PlayerSetup.h"
#include "save/GameSavingManager.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"

#include <nlohmann/json.hpp>

using Global::Debugging;

void PlayerHotkeysSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "itmshtky";
    m_SaveDataType = Saving::SaveDataType::Player;
}

bool PlayerHotkeysSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    LastSaveError.clear();
    // Without a bar the hotkeys read last are kept, not wiped.
    if (const InventoryHotKeysManager* bar = InventoryHotKeysManager::Instance.Get()) Hotkeys = bar->GetIndicesOnInventory();
    // With no bar and nothing read before, or a bar that returns an empty list, six unassigned
    // hotkeys are written.
    if (Hotkeys.empty()) Hotkeys.assign(6, -1);
    nlohmann::json record = nlohmann::json::object();
    record["Hotkeys"] = Hotkeys;
    return WriteJson(record);
}

bool PlayerHotkeysSaver::LoadData()
{
    auto paths = ReadPaths();
    if (!paths) {
        ReportLoadFailure("no save path");
        IsDoneLoading = true;
        return false;
    }
    StartCoroutine(ReadRoutine("", "", JsonTop::Object, [this](const std::string* text) {
        if (text == nullptr) return;
        nlohmann::json parsed;
        std::string error;
        // Collected apart from Hotkeys, so an unusable file leaves the previous list in place.
        std::vector<int> indices;
        bool usable = ParseJson(*text, parsed, error) && parsed.is_object();
        if (usable) {
            const auto it = parsed.find("Hotkeys");
            usable = it != parsed.end() && it->is_array();
            // usable is tested before it->size(), because the iterator must not be dereferenced
            // when the key is missing.
            for (std::size_t i = 0; usable && i < it->size(); ++i) {
                const auto& entry = (*it)[i];
                // The type check comes first so that get is not called on a string, and the range
                // is checked before narrowing to int. Valid slots run from 0 to 16,777,215; a bad
                // entry becomes -1 without rejecting the rest, so [3, "x", 16777216] gives 3, -1,
                // -1.
                const bool inRange = entry.is_number_integer() && entry.get<long long>() >= 0 &&
                                     entry.get<long long>() < (1LL << 24);
                indices.push_back(inRange ? static_cast<int>(entry.get<long long>()) : -1);
            }
        }
        if (!usable) {
            ReportCannotDeserialize("PlayerItemsHotkeysWrapper", *text, error);
            return;
        }
        // Stored before the bar is looked up, so a later save without a bar still has these
        // values.
        Hotkeys = indices;
        InventoryHotKeysManager* bar = InventoryHotKeysManager::Instance.Get();
        const GameSavingManager* hub = _savingManager.Get();
        const PlayerSetup* player = hub ? hub->PlayerManager.Get() : nullptr;
        PlayerItemsDatabase* inventory = player && player->itemDatabase() ? player->itemDatabase()
                                                                          : PlayerItemsDatabase::Instance.Get();
        // The numbers are slots, so they are matched against the items the inventory holds at this
        // moment.
        if (bar != nullptr && inventory != nullptr) bar->SetItemToHotKey(inventory->CurrentItems(), Hotkeys);
    }));
    Debugging::Print(Debugging::MessageLevel::Log, "Player hotkeys data loaded.",
                     "Player hotkeys data has been loaded. [" + _loadedCharacterName + "]", {}, SaverName());
    return true;
}
