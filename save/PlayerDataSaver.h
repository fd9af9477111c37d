#pragma once

#include "engine/math/Vector3.h"
#include "game/player/CharacterInfo.h"
#include "save/GameSavingManager.h"
#include "save/SavingBase.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>

class PlayerHealth;

// The player record "plyrnf": the look, the vitals, the place and the character's stable index.
struct PlayerDataWrapper {
    CharacterInfo Info;
    int maxHealth = 100, maxHunger = 100, maxThirst = 100, maxStamina = 100, maxBreath = 100;
    int CurrentHealth = 0, CurrentHunger = 0, CurrentThirst = 0, CurrentStamina = 0, CurrentBreath = 0;
    float CurrentTemperature = 0.0f;
    bool isDead = false;
    int healthRegen = 0;
    Engine::Vector3 Position;
    Engine::Vector3 Rotation;
    // -1 when the record was written before characters kept their index.
    int CharacterIndex = -1;

    nlohmann::json ToJson() const;
    bool FromJson(const nlohmann::json& value);
};

// Writes a character's player record. So far the new character's first record and the index
// read of the character list; loading into a live player comes with the save system.
class PlayerDataSaver : public SavingBase {
    QV_COMPONENT(PlayerDataSaver)

public:
    void InitializeSaver(GameSavingManager* SavingManager) override;
    bool SaveData(const std::string& SaveSessionID) override;
    bool SaveData(const PlayerHealth* CharHealth, const Engine::Vector3& CharPosition,
                  const Engine::Vector3& CharRotation, const CharacterInfo& CharInfo, int CharacterIndex);
    bool LoadData() override;

    // The record in a character folder; nullopt when missing or damaged.
    static std::optional<PlayerDataWrapper> ReadRecord(const std::filesystem::path& characterFolder);
};
