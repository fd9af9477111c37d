#pragma once

#include "save/PlayerDataWrapper.h"
#include "save/SavingBase.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class PlayerHealth;
class PlayerSetup;

// Keeps the player record "plyrnf" in the character's folder.
class PlayerDataSaver : public SavingBase {
    QV_COMPONENT(PlayerDataSaver)

public:
    using OnComplete = std::function<void(std::shared_ptr<PlayerDataWrapper>)>;

    void InitializeSaver(GameSavingManager* SavingManager) override;
    // The live player of the hub; false without one.
    bool SaveData(const std::string& SaveSessionID) override;
    // Writes the record built from these (with a backup copy when SessionID is set). Keys the
    // live player does not hold keep the values of the record read or written last.
    bool SaveData(const PlayerHealth* CharHealth, const Engine::Vector3& CharPosition,
                  const Engine::Vector3& CharRotation, const CharacterInfo& CharInfo);
    // A new character's first record: full vitals, the pose at the origin (so it starts at the
    // map's spawn) and the index the menus gave it.
    bool SaveFirstRecord(const PlayerHealth* CharHealth, const CharacterInfo& CharInfo, int CharacterIndex);
    bool LoadData() override;
    Engine::Routine DeserializeData(std::string path, PlayerSetup* playerManager, OnComplete Callback,
                                    bool ReadAndImplementData);
    const char* SaverName() const override { return "PlayerDataSaver"; }

    // The record in a character folder, read without a live player; nullopt when missing or damaged.
    static std::optional<PlayerDataWrapper> ReadRecord(const std::filesystem::path& characterFolder);

    const std::shared_ptr<PlayerDataWrapper>& GetPlayerDataWrapper() const { return _playerDataWrapper; }

private:
    std::shared_ptr<PlayerDataWrapper> _playerDataWrapper;
};
