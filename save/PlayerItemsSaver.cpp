/*
 * Writes the inventory's current items as JSON and fills the inventory again from that file. A
 * load first puts placeholders in the slots, then reads asynchronously and swaps in the items,
 * falling back to placeholders when the list is empty.
 */
#include "save/PlayerItemsSaver.h"

#include "core/common/Debugging.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "game/player/PlayerSetup.h"
#include "save/GameSavingManager.h"
#include "save/ItemsSerializer.h"

#include <nlohmann/json.hpp>

using Global::Debugging;

void PlayerItemsSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "itms";
    m_SaveDataType = Saving::SaveDataType::Player;
}

// Prefers the live player's inventory and falls back to the global instance; the result can be
// null. The load callback asks again, since the answer may have changed while the file was being
// read.
PlayerItemsDatabase* PlayerItemsSaver::Inventory() const
{
    const GameSavingManager* hub = _savingManager.Get();
    if (const PlayerSetup* player = hub ? hub->PlayerManager.Get() : nullptr)
        if (PlayerItemsDatabase* inventory = player->itemDatabase()) return inventory;
    return PlayerItemsDatabase::Instance.Get();
}

bool PlayerItemsSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    LastSaveError.clear();
    PlayerItemsDatabase* inventory = Inventory();
    // Stops before writing, so a missing inventory does not replace the saved items with an empty
    // list.
    if (inventory == nullptr) {
        ReportSaveFailure("There is no inventory to save");
        return false;
    }
    return WriteJson(ItemsSerializer::SerializeItemsToJson(inventory->CurrentItems()));
}

bool PlayerItemsSaver::LoadData()
{
    auto paths = ReadPaths();
    if (!paths) {
        ReportLoadFailure("no save path");
        IsDoneLoading = true;
        return false;
    }
    // Done before the read because the callback returns early when there is no text, and the
    // placeholders then remain.
    if (PlayerItemsDatabase* inventory = Inventory()) inventory->InitializeItemPlaceholders();
    StartCoroutine(ReadRoutine("", "", JsonTop::Array, [this](const std::string* text) {
        if (text == nullptr) return;
        auto items = ItemsSerializer::DeserializeItems(*text);
        DeserializedItems = std::make_shared<ItemList>(items ? std::move(*items) : ItemList{});
        PlayerItemsDatabase* inventory = Inventory();
        if (inventory == nullptr) return;
        if (DeserializedItems->empty()) {
            inventory->InitializeItemPlaceholders();
            // Moving the list out does not reset the optional, so this still tells a file that was
            // read but held no slots from one that could not be deserialized. Only the first is
            // reported here.
            if (items)
                ReportCannotDeserialize("PlayerItemWrapper", *text, "The inventory file holds no slots.");
            return;
        }
        inventory->SetItems(DeserializedItems);
    }));
    Debugging::Print(Debugging::MessageLevel::Log, "Player items data loaded.",
                     "Player items data has been loaded. [" + _loadedCharacterName + "]", {}, SaverName());
    return true;
}
