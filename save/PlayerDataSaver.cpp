/*
 * Moves the player record between the live player, a shared in-memory copy and the character's
 * file. Saving takes the pose, vitals and look, lays them over the cached record and writes the
 * result as JSON. Loading runs as a coroutine that parses the text, caches the record and, when
 * asked, applies it to the player. Because each save starts from the cached record, a load or an
 * earlier save decides the values that the live player does not supply. ReadRecord stands apart:
 * it reads a folder directly and touches no saver state.
 */
#include "save/PlayerDataSaver.h"

#include "combat/health/PlayerHealth.h"
#include "core/common/Debugging.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/player/PlayerSetup.h"
#include "save/GameSavingManager.h"

#include <nlohmann/json.hpp>

using Global::Debugging;

namespace {
// 1 << 20 is 1,048,576 bytes, the limit ReadRecord hands to the file read.
constexpr std::size_t kMaxRecordBytes = 1 << 20;
} // namespace

// The base name here and the literal "plyrnf.json" in ReadRecord mean the same file, so they have
// to change together.
void PlayerDataSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "plyrnf";
    m_SaveDataType = Saving::SaveDataType::Player;
}

// SessionID is set before the overload runs, because that overload takes no session and relies on
// the stored one for the backup copy.
bool PlayerDataSaver::SaveData(const std::string& SaveSessionID)
{
    SessionID = SaveSessionID;
    LastSaveError.clear();
    const GameSavingManager* hub = _savingManager.Get();
    PlayerSetup* player = hub ? hub->PlayerManager.Get() : nullptr;
    // The pose of the body the spawn places again: the character model stands 0.8 m lower,
    // and a player put back at its height would start inside the ground.
    const Engine::Transform* body = player ? player->transform() : nullptr;
    // Leaving here keeps the cached record and the file as they were.
    if (player == nullptr || body == nullptr) {
        ReportSaveFailure("There is no player to save");
        return false;
    }
    return SaveData(player->CharacterHealth.Get(), body->position(), body->eulerAngles(), player->GetCharacterInfo());
}

bool PlayerDataSaver::SaveData(const PlayerHealth* CharHealth, const Engine::Vector3& CharPosition,
                               const Engine::Vector3& CharRotation, const CharacterInfo& CharInfo)
{
    LastSaveError.clear();
    // Works on a copy, since GetPlayerDataWrapper hands out the shared pointer and holders of the
    // old record must not see it change.
    auto record = std::make_shared<PlayerDataWrapper>(_playerDataWrapper ? *_playerDataWrapper : PlayerDataWrapper());
    // Every vital of the playing character, hunger and thirst too.
    if (CharHealth != nullptr) CharHealth->ConvertToWrapper(*record);
    record->Position = VectorSerializer(CharPosition);
    record->Rotation = VectorSerializer(CharRotation);
    record->SetCharacterInfo(CharInfo);
    // A record made before characters had a fixed index takes the one the menus handed over.
    if (record->CharacterIndex < 0) record->CharacterIndex = Engine::PlayerPrefs::GetInt("CharacterIndexToLoad", -1);
    // Cached before the write, so the new values stay in memory even if writing fails.
    _playerDataWrapper = record;
    return WriteJson(record->ToJson());
}

// Starts from a blank record so nothing of a previously cached character carries over. The
// defaults go in first and the health's own values then replace health and stamina, while hunger,
// thirst and breath stay at their maximum of 100.
bool PlayerDataSaver::SaveFirstRecord(const PlayerHealth* CharHealth, const CharacterInfo& CharInfo, int CharacterIndex)
{
    LastSaveError.clear();
    auto record = std::make_shared<PlayerDataWrapper>();
    record->SetCurrentValuesToDefaultValues();
    if (CharHealth != nullptr) record->CopyVitalsFrom(*CharHealth);
    record->Position = VectorSerializer(Engine::Vector3{});
    record->Rotation = VectorSerializer(Engine::Vector3{});
    record->SetCharacterInfo(CharInfo);
    record->CharacterIndex = CharacterIndex;
    _playerDataWrapper = record;
    return WriteJson(record->ToJson());
}

// Failure reasons are dropped (the error arguments are null), so a caller sees the same nullopt
// for a file that cannot be read, text that does not parse and JSON that is not an object.
std::optional<PlayerDataWrapper> PlayerDataSaver::ReadRecord(const std::filesystem::path& characterFolder)
{
    auto text = Engine::FileSystem::ReadAllText(characterFolder / "plyrnf.json", kMaxRecordBytes, nullptr);
    if (!text) return std::nullopt;
    nlohmann::json parsed;
    if (!Engine::Json::Parse(*text, parsed, nullptr)) return std::nullopt;
    PlayerDataWrapper record;
    if (!record.FromJson(parsed)) return std::nullopt;
    return record;
}

// True means that reading has started, not that a record was applied; completion shows in
// IsDoneLoading. Without a path no callback will run, so the flag is set directly.
bool PlayerDataSaver::LoadData()
{
    auto paths = ReadPaths();
    if (!paths) {
        ReportLoadFailure("no save path");
        IsDoneLoading = true;
        return false;
    }
    const GameSavingManager* hub = _savingManager.Get();
    Engine::Ref<PlayerDataSaver> self = this;
    StartCoroutine(DeserializeData(paths->GetDataPath(), hub ? hub->PlayerManager.Get() : nullptr,
                                   [self](std::shared_ptr<PlayerDataWrapper>) {
                                       if (PlayerDataSaver* saver = self.Get()) saver->IsDoneLoading = true;
                                   },
                                   true));
    Debugging::Print(Debugging::MessageLevel::Log, "Player data loaded.",
                     "Player data has been loaded. [" + _loadedCharacterName + "]", {}, SaverName());
    return true;
}

// The path is taken by value because the coroutine outlives the caller's string, and the raw
// player pointer goes into a Ref because the player may be gone when reading ends.
Engine::Routine PlayerDataSaver::DeserializeData(std::string path, PlayerSetup* playerManager, OnComplete Callback,
                                                 bool ReadAndImplementData)
{
    Engine::Ref<PlayerSetup> player = playerManager;
    std::shared_ptr<PlayerDataWrapper> record;
    auto own = ReadPaths();
    const bool ownFile = own && own->GetDataPath() == path;
    auto apply = [&](const std::string* text) {
            if (text == nullptr) return;
            nlohmann::json parsed;
            std::string error;
            // The record is filled in a candidate first, so a failed read leaves it null and the
            // cached record unchanged.
            if (ParseJson(*text, parsed, error)) {
                auto candidate = std::make_shared<PlayerDataWrapper>();
                if (candidate->FromJson(parsed)) record = candidate;
                else error = "the player record is not a JSON object";
            }
            if (!record) {
                ReportCannotDeserialize("PlayerDataSaver", *text, error);
                return;
            }
            _playerDataWrapper = record;
            if (ReadAndImplementData) record->DeserializeData(player.Get());
        };
    // The hub's own load may restore a damaged record from a backup; a record read for a list
    // is read as it is.
    if (ownFile) co_await ReadRoutine("", "", JsonTop::Object, apply, false);
    else co_await ReadRoutine(std::move(path), apply, false);
    // Runs after failures too, then with a null record; LoadData depends on this to finish.
    if (Callback) Callback(record);
}
