/*
 * Converts the player record between three forms: its own plain fields, the live player and JSON.
 * On a save the fields are filled from the health, pose and look, and ToJson writes them out. On a
 * load FromJson fills them and DeserializeData pushes them to the player, correcting values that
 * are out of range on the way. ToJson and FromJson list the same keys by hand, so a new field
 * needs a line in both.
 */
#include "save/PlayerDataWrapper.h"

#include "combat/health/PlayerHealth.h"
#include "core/types/TemperatureConstants.h"
#include "engine/platform/JsonFields.h"
#include "engine/math/Mathf.h"
#include "game/player/PlayerSetup.h"
#include "save/GroundPutBack.h"

#include <algorithm>
#include <cmath>

// Fills only what the arguments hold: current hunger, thirst, breath and temperature stay 0 unless
// SetCurrentValuesToDefaultValues is called. With a null Health, current health and stamina stay 0
// as well.
PlayerDataWrapper::PlayerDataWrapper(const PlayerHealth* Health, const Engine::Vector3& Position_,
                                     const Engine::Vector3& Rotation_, const CharacterInfo& CharInfo)
{
    if (Health != nullptr) CopyVitalsFrom(*Health);
    Position = VectorSerializer(Position_);
    Rotation = VectorSerializer(Rotation_);
    SetCharacterInfo(CharInfo);
}

// Health is rounded to a whole number for the record, so 99.6 is stored as 100. Hunger, thirst,
// breath and temperature are left alone.
void PlayerDataWrapper::CopyVitalsFrom(const PlayerHealth& health)
{
    maxHealth = Engine::Mathf::RoundToInt(health.maxHealth);
    CurrentHealth = Engine::Mathf::RoundToInt(health.currentHealth);
    maxStamina = health.maxStamina;
    CurrentStamina = health.currentStamina;
    isDead = health.isDead;
}

// Must cover the same fields as GetCharacterInfo, or a part of the look is lost between saving and
// loading.
void PlayerDataWrapper::SetCharacterInfo(const CharacterInfo& c)
{
    Name = c.Name;
    Gender = c.Gender;
    HairStyle = c.HairStyle;
    EyesStyle = c.EyesStyle;
    EyebrowsStyle = c.EyebrowsStyle;
    HairColor = c.HairColor;
    SkinColor = c.SkinColor;
    Occupation = c.Occupation;
    Clothing_Bag = c.Clothing_Bag;
    Clothing_Head = c.Clothing_Head;
    Clothing_Shirt = c.Clothing_Shirt;
    Clothing_Pants = c.Clothing_Pants;
    Clothing_Eyes = c.Clothing_Eyes;
    Clothing_LowerFace = c.Clothing_LowerFace;
}

// The arguments go by position, and many neighbours share a type (the style and colour strings,
// the six clothing numbers), so a swapped pair would compile and dress the character wrongly.
CharacterInfo PlayerDataWrapper::GetCharacterInfo() const
{
    return CharacterInfo(Name, Gender, HairStyle, EyesStyle, EyebrowsStyle, HairColor, SkinColor, Occupation,
                         Clothing_Bag, Clothing_Head, Clothing_Shirt, Clothing_Pants, Clothing_Eyes,
                         Clothing_LowerFace);
}

// Current values are taken from this record's own maxima, so set any changed maximum first.
// Temperature has no maximum here and starts from a constant; isDead and healthRegen are not
// reset.
void PlayerDataWrapper::SetCurrentValuesToDefaultValues()
{
    CurrentHealth = maxHealth;
    CurrentHunger = maxHunger;
    CurrentThirst = maxThirst;
    CurrentStamina = maxStamina;
    CurrentBreath = maxBreath;
    CurrentTemperature = Global::Constants::TemperatureConstants::InitialBodyTemperature;
}

// Applies the record in a fixed order: vitals, spawn, look. A null player makes it do nothing,
// while a player without a health component skips only the vitals. Breath, temperature and
// healthRegen are not passed on here.
void PlayerDataWrapper::DeserializeData(PlayerSetup* PlayerMngr) const
{
    if (PlayerMngr == nullptr) return;
    if (PlayerHealth* health = PlayerMngr->CharacterHealth.Get()) {
        health->maxHealth = static_cast<float>(maxHealth);
        // Capped at the saved maximum: 120 of 100 comes back as 100. Stamina follows the same
        // rule.
        health->currentHealth = static_cast<float>(std::min(CurrentHealth, maxHealth));
        health->maxStamina = maxStamina;
        health->currentStamina = std::min(CurrentStamina, maxStamina);
        // Hunger and thirst come back as saved: a reload must not feed the player.
        health->maxHunger = std::max(maxHunger, 1);
        // The maximum was raised to at least 1 just before, because std::clamp is undefined when
        // its upper bound is below its lower one. A saved maximum of -5 becomes 1, and a current
        // value of 40 then becomes 1. Thirst works the same way.
        health->currentHunger = std::clamp(CurrentHunger, 0, health->maxHunger);
        health->maxThirst = std::max(maxThirst, 1);
        health->currentThirst = std::clamp(CurrentThirst, 0, health->maxThirst);
        health->isDead = isDead;
    }
    // A missing pose counts as zero, which the distance test below turns into the default spawn.
    const Engine::Vector3 position = Position ? Position->Deserialize() : Engine::Vector3{};
    const Engine::Vector3 rotation = Rotation ? Rotation->Deserialize() : Engine::Vector3{};
    // Distance from the origin over all three axes, height included. (30, 0, 40) gives exactly 50
    // and keeps the saved pose; (30, 0, 39) gives about 49.2 and goes to the default spawn. A NaN
    // coordinate fails the comparison and ends there too.
    const float length = std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
    // The body's centre: 0.8 m over its feet when it stands, never under the ground.
    if (length >= 50.0f) PlayerMngr->Spawn(PutBackOnGround(position, 0.0f, 1.0f, "player", "PlayerDataSaver"), rotation);
    else PlayerMngr->Spawn();
    PlayerMngr->SetCharacterInfo(GetCharacterInfo());
}

nlohmann::json PlayerDataWrapper::ToJson() const
{
    using Engine::Json;
    nlohmann::json out = nlohmann::json::object();
    Json::Write(out, "Name", Name);
    Json::Write(out, "Gender", Gender);
    Json::Write(out, "HairStyle", HairStyle);
    Json::Write(out, "EyesStyle", EyesStyle);
    Json::Write(out, "EyebrowsStyle", EyebrowsStyle);
    Json::Write(out, "HairColor", HairColor);
    Json::Write(out, "SkinColor", SkinColor);
    Json::Write(out, "Occupation", Occupation);
    Json::Write(out, "Clothing_Bag", Clothing_Bag);
    Json::Write(out, "Clothing_Head", Clothing_Head);
    Json::Write(out, "Clothing_Shirt", Clothing_Shirt);
    Json::Write(out, "Clothing_Pants", Clothing_Pants);
    Json::Write(out, "Clothing_Eyes", Clothing_Eyes);
    Json::Write(out, "Clothing_LowerFace", Clothing_LowerFace);
    Json::Write(out, "maxHealth", maxHealth);
    Json::Write(out, "maxHunger", maxHunger);
    Json::Write(out, "maxThirst", maxThirst);
    Json::Write(out, "maxStamina", maxStamina);
    Json::Write(out, "maxBreath", maxBreath);
    Json::Write(out, "CurrentHealth", CurrentHealth);
    Json::Write(out, "CurrentHunger", CurrentHunger);
    Json::Write(out, "CurrentThirst", CurrentThirst);
    Json::Write(out, "CurrentStamina", CurrentStamina);
    Json::Write(out, "CurrentBreath", CurrentBreath);
    Json::Write(out, "CurrentTemperature", CurrentTemperature);
    Json::Write(out, "isDead", isDead);
    Json::Write(out, "healthRegen", healthRegen);
    // A fixed null under this key; FromJson does not read it back.
    out["Health"] = nullptr;
    // An unset pose is written as null, which FromJson skips, so it is still unset after a round
    // trip.
    out["Position"] = Position ? Position->ToJson() : nlohmann::json();
    out["Rotation"] = Rotation ? Rotation->ToJson() : nlohmann::json();
    Json::Write(out, "CharacterIndex", CharacterIndex);
    return out;
}

// The object check comes before any field is touched, so a false result leaves the record
// unchanged. True promises only that the value was an object: an empty one passes as well.
bool PlayerDataWrapper::FromJson(const nlohmann::json& in)
{
    using Engine::Json;
    if (!in.is_object()) return false;
    Json::Read(in, "Name", Name);
    Json::Read(in, "Gender", Gender);
    Json::Read(in, "HairStyle", HairStyle);
    Json::Read(in, "EyesStyle", EyesStyle);
    Json::Read(in, "EyebrowsStyle", EyebrowsStyle);
    Json::Read(in, "HairColor", HairColor);
    Json::Read(in, "SkinColor", SkinColor);
    Json::Read(in, "Occupation", Occupation);
    Json::Read(in, "Clothing_Bag", Clothing_Bag);
    Json::Read(in, "Clothing_Head", Clothing_Head);
    Json::Read(in, "Clothing_Shirt", Clothing_Shirt);
    Json::Read(in, "Clothing_Pants", Clothing_Pants);
    Json::Read(in, "Clothing_Eyes", Clothing_Eyes);
    Json::Read(in, "Clothing_LowerFace", Clothing_LowerFace);
    Json::Read(in, "maxHealth", maxHealth);
    Json::Read(in, "maxHunger", maxHunger);
    Json::Read(in, "maxThirst", maxThirst);
    Json::Read(in, "maxStamina", maxStamina);
    Json::Read(in, "maxBreath", maxBreath);
    Json::Read(in, "CurrentHealth", CurrentHealth);
    Json::Read(in, "CurrentHunger", CurrentHunger);
    Json::Read(in, "CurrentThirst", CurrentThirst);
    Json::Read(in, "CurrentStamina", CurrentStamina);
    Json::Read(in, "CurrentBreath", CurrentBreath);
    Json::Read(in, "CurrentTemperature", CurrentTemperature);
    Json::Read(in, "isDead", isDead);
    Json::Read(in, "healthRegen", healthRegen);
    // Both pose keys get the same treatment through a pointer to their field. A key that is absent
    // or not an object leaves the field as it was.
    for (auto [key, field] : {std::pair{"Position", &Position}, std::pair{"Rotation", &Rotation}}) {
        const auto it = in.find(key);
        if (it == in.end() || !it->is_object()) continue;
        // Decoded into a temporary, so a vector that fails to read cannot overwrite the field.
        VectorSerializer vector;
        if (vector.FromJson(*it)) *field = vector;
    }
    Json::Read(in, "CharacterIndex", CharacterIndex);
    return true;
}
