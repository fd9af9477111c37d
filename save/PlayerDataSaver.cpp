#include "save/PlayerDataSaver.h"

#include "combat/health/PlayerHealth.h"
#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "core/types/TemperatureConstants.h"
#include "save/FileManager.h"
#include "save/GameSavingManager.h"

#include <nlohmann/json.hpp>

using Global::Debugging;

namespace {
constexpr std::size_t kMaxRecordBytes = 1 << 20;

nlohmann::json Vec(const Engine::Vector3& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
} // namespace

nlohmann::json PlayerDataWrapper::ToJson() const
{
    return {{"Name", Info.Name},
            {"Gender", Info.Gender},
            {"HairStyle", Info.HairStyle},
            {"EyesStyle", Info.EyesStyle},
            {"EyebrowsStyle", Info.EyebrowsStyle},
            {"HairColor", Info.HairColor},
            {"SkinColor", Info.SkinColor},
            {"Occupation", Info.Occupation},
            {"Clothing_Bag", Info.Clothing_Bag},
            {"Clothing_Head", Info.Clothing_Head},
            {"Clothing_Shirt", Info.Clothing_Shirt},
            {"Clothing_Pants", Info.Clothing_Pants},
            {"Clothing_Eyes", Info.Clothing_Eyes},
            {"Clothing_LowerFace", Info.Clothing_LowerFace},
            {"maxHealth", maxHealth},
            {"maxHunger", maxHunger},
            {"maxThirst", maxThirst},
            {"maxStamina", maxStamina},
            {"maxBreath", maxBreath},
            {"CurrentHealth", CurrentHealth},
            {"CurrentHunger", CurrentHunger},
            {"CurrentThirst", CurrentThirst},
            {"CurrentStamina", CurrentStamina},
            {"CurrentBreath", CurrentBreath},
            {"CurrentTemperature", CurrentTemperature},
            {"isDead", isDead},
            {"healthRegen", healthRegen},
            {"Health", nullptr},
            {"Position", Vec(Position)},
            {"Rotation", Vec(Rotation)},
            {"CharacterIndex", CharacterIndex}};
}

bool PlayerDataWrapper::FromJson(const nlohmann::json& v)
{
    if (!v.is_object()) return false;
    auto str = [&v](const char* key, std::string& out) {
        if (auto it = v.find(key); it != v.end() && it->is_string()) out = it->get<std::string>();
    };
    auto num = [&v](const char* key, int& out) {
        if (auto it = v.find(key); it != v.end() && it->is_number_integer()) out = it->get<int>();
    };
    str("Name", Info.Name);
    num("Gender", Info.Gender);
    str("HairStyle", Info.HairStyle);
    str("EyesStyle", Info.EyesStyle);
    str("EyebrowsStyle", Info.EyebrowsStyle);
    str("HairColor", Info.HairColor);
    str("SkinColor", Info.SkinColor);
    str("Occupation", Info.Occupation);
    num("Clothing_Bag", Info.Clothing_Bag);
    num("Clothing_Head", Info.Clothing_Head);
    num("Clothing_Shirt", Info.Clothing_Shirt);
    num("Clothing_Pants", Info.Clothing_Pants);
    num("Clothing_Eyes", Info.Clothing_Eyes);
    num("Clothing_LowerFace", Info.Clothing_LowerFace);
    num("maxHealth", maxHealth);
    num("CurrentHealth", CurrentHealth);
    num("CharacterIndex", CharacterIndex);
    return true;
}

void PlayerDataSaver::InitializeSaver(GameSavingManager* SavingManager)
{
    SavingBase::InitializeSaver(SavingManager);
    _dataSavePath = "plyrnf";
    m_SaveDataType = Saving::SaveDataType::Player;
}

bool PlayerDataSaver::SaveData(const std::string& SaveSessionID)
{
    // A live player's record comes with the save system's own savers.
    SessionID = SaveSessionID;
    return true;
}

bool PlayerDataSaver::SaveData(const PlayerHealth* CharHealth, const Engine::Vector3& CharPosition,
                               const Engine::Vector3& CharRotation, const CharacterInfo& CharInfo, int CharacterIndex)
{
    PlayerDataWrapper record;
    record.Info = CharInfo;
    if (CharHealth != nullptr) {
        record.maxHealth = static_cast<int>(CharHealth->maxHealth);
        record.CurrentHealth = static_cast<int>(CharHealth->currentHealth);
        record.maxStamina = CharHealth->maxStamina;
        record.CurrentStamina = CharHealth->currentStamina;
        record.isDead = CharHealth->isDead;
    }
    record.CurrentHunger = record.maxHunger;
    record.CurrentThirst = record.maxThirst;
    record.CurrentBreath = record.maxBreath;
    record.CurrentTemperature = Global::Constants::TemperatureConstants::InitialBodyTemperature;
    record.Position = CharPosition;
    record.Rotation = CharRotation;
    record.CharacterIndex = CharacterIndex;
    std::string error;
    auto paths = GetSavePath(std::make_shared<DataLoadType>());
    if (!paths || !FileManager::SaveDataAtPath(*paths, Engine::Json::Dump(record.ToJson()), &error)) {
        Debugging::Print(Debugging::MessageLevel::Error, "Save Data",
                         "An error has occured while saving the data.\n" + (error.empty() ? "no save path" : error), {},
                         gameObject()->name);
        return false;
    }
    return true;
}

bool PlayerDataSaver::LoadData()
{
    IsDoneLoading = true;
    return true;
}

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
