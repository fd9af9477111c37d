#pragma once

#include "game/player/CharacterInfo.h"
#include "save/VectorSerializer.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

class PlayerHealth;
class PlayerSetup;

// The player record: look, vitals, body temperature, pose and the character's stable index.
class PlayerDataWrapper {
public:
    std::string Name;
    int Gender = 0;
    std::string HairStyle;
    std::string EyesStyle;
    std::string EyebrowsStyle;
    std::string HairColor;
    std::string SkinColor;
    std::string Occupation;
    int Clothing_Bag = -1;
    int Clothing_Head = -1;
    int Clothing_Shirt = -1;
    int Clothing_Pants = -1;
    int Clothing_Eyes = -1;
    int Clothing_LowerFace = -1;
    int maxHealth = 100;
    int maxHunger = 100;
    int maxThirst = 100;
    int maxStamina = 100;
    int maxBreath = 100;
    int CurrentHealth = 0;
    int CurrentHunger = 0;
    int CurrentThirst = 0;
    int CurrentStamina = 0;
    int CurrentBreath = 0;
    float CurrentTemperature = 0.0f;
    bool isDead = false;
    int healthRegen = 0;
    std::optional<VectorSerializer> Position;
    std::optional<VectorSerializer> Rotation;
    // The character's place among the saved characters; per-character settings are keyed by it.
    // -1 until the record is saved with the index the menus handed over.
    int CharacterIndex = -1;

    PlayerDataWrapper() = default;
    PlayerDataWrapper(const PlayerHealth* Health, const Engine::Vector3& Position_, const Engine::Vector3& Rotation_,
                      const CharacterInfo& CharInfo);

    // Copies the vitals the health holds.
    void CopyVitalsFrom(const PlayerHealth& health);
    void SetCharacterInfo(const CharacterInfo& characterInfo);
    CharacterInfo GetCharacterInfo() const;
    void SetCurrentValuesToDefaultValues();
    // Restores vitals, places the player (the saved pose from 50 m off the origin, else the
    // default spawn) and dresses it.
    void DeserializeData(PlayerSetup* PlayerMngr) const;

    nlohmann::json ToJson() const;
    // False when the value is not an object.
    bool FromJson(const nlohmann::json& value);
};
