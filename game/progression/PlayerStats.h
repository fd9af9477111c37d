#pragma once

#include "core/types/HealthType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The character's progression: experience, the character level read from a fixed table, five
// skill points a level and nine skills. Stored per character in the preferences, written
// through on every change.
class PlayerStats : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerStats)

public:
    enum class PlayerStatsList : std::int32_t {
        MaxHealth = 0,
        HealthRegen = 1,
        Stamina = 2,
        Hunger = 3,
        Thirst = 4,
        Oxygen = 5,
        Accuracy = 6,
        Strength = 7,
        Sneak = 8,
    };
    enum class DamageMultiplierType : std::int32_t { Melee = 0, Gun = 1 };

    // One row of the skills screen.
    struct StatsComponent {
        StatsComponent() = default;
        StatsComponent(std::string Name, std::string NickName, std::string Description, PlayerStatsList Stat)
            : name(std::move(Name)), nickName(std::move(NickName)), description(std::move(Description)), stat(Stat)
        {
        }
        StatsComponent(int CurrentLevel, int MaxLevel) : currentLevel(CurrentLevel), maxLevel(MaxLevel) {}

        std::string name;
        std::string nickName;
        std::string description;
        int currentLevel = 0;
        int maxLevel = 0;
        PlayerStatsList stat = PlayerStatsList::MaxHealth;
    };

    static constexpr int SkillCount = 9;
    static constexpr int TableSize = 41;
    // Total experience at which the experience stops growing (the table's last entry).
    static constexpr int ExperienceCap = 4305;
    // The suffixes of the eleven keys of one character, after "Character-" and its index.
    static constexpr std::array<std::string_view, 11> KeySuffixes{
        "-Stats-CurrentExperiencePoints", "-Stats-CurrentLevel", "-Stats-MaxHealth", "-Stats-HealthRegen",
        "-Stats-Stamina",                 "-Stats-Hunger",       "-Stats-Thirst",    "-Stats-Oxygen",
        "-Stats-Accuracy",                "-Stats-Strength",     "-Stats-Sneak"};

    static Engine::Ref<PlayerStats> Instance;

    int SkillPointPerLevel = 5;
    int baseExperienceNeeded = 5;
    // Entry i: the total experience at which level i + 1 is reached; the last one is the cap.
    std::vector<int> experiencePerLevel;
    int currentExperiencePoints = 0;
    int Level_Player = 0;
    int Level_MaxHealth = 0;
    int Level_HealthRegen = 0;
    int Level_Stamina = 0;
    int Level_Hunger = 0;
    int Level_Thirst = 0;
    int Level_Oxygen = 0;
    int Level_Accuracy = 0;
    int Level_Strength = 0;
    int Level_Sneak = 0;
    int maxLevel_Player = 40;
    int maxLevel_MaxHealth = 40;
    int maxLevel_HealthRegen = 20;
    int maxLevel_Stamina = 20;
    int maxLevel_Hunger = 20;
    int maxLevel_Thirst = 20;
    int maxLevel_Oxygen = 20;
    int maxLevel_Accuracy = 20;
    int maxLevel_Strength = 20;
    int maxLevel_Sneak = 20;
    bool initialized = false;
    // Called once when initialisation completes.
    std::vector<std::function<void()>> playerStatsInitialized;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Reads the character's keys, sets the maxima and builds the experience table.
    void Initialize();
    // The end of initialisation: marks it done and calls the listeners once.
    void FinishInitialization();

    int GetPlayerLevel() const { return Level_Player; }
    int GetPlayerCurrentExperiencePoints() const { return currentExperiencePoints; }
    // The width of the current level's band (5 at level 0).
    int GetRequiredExperienceToLevelUp() const;
    // The experience reached inside the current level's band, for the experience line.
    int GetExperienceIntoLevel() const;
    // The level the current experience reaches.
    int GetLevel() const;

    // The kill's experience by the creature's kind, up to the cap; at most one level per gain.
    void AddExperiencePoints(Global::Types::HealthType::SubHealthTypes experienceSource);
    void LevelUpPlayer();
    void LevelUpStats(PlayerStatsList stats);
    int GetSkillPointsCount() const;

    // 0 (0, true, the row unchanged) with a warning for a value outside the list.
    int GetStatLevel(PlayerStatsList stats) const;
    int GetStatMaxLevel(PlayerStatsList stats) const;
    bool CheckStatLevelIfMaxed(PlayerStatsList stats) const;
    StatsComponent UpdateStat(PlayerStatsList stats, StatsComponent statsComponent) const;
    float DamageMultiplierMelee(DamageMultiplierType type, PlayerStatsList stats) const;

    void PlayerStatsInitializedAddListener(std::function<void()> functionToAdd);
    void PlayerStatsInitialized();

    // The stable index of the loaded character; negative when none is handed over.
    int CharacterIndex() const { return m_CharacterIndex; }
    // The preference key of one field of a character; empty for a negative index.
    static std::string Key(int characterIndex, std::string_view suffix);
    // Deletes the eleven keys of a character (its progression goes with the character).
    static void RemoveProgression(int characterIndex);

private:
    int* LevelField(PlayerStatsList stats);
    const int* LevelField(PlayerStatsList stats) const;
    const int* MaxLevelField(PlayerStatsList stats) const;
    int Look(const int* field, PlayerStatsList stats) const;
    void Store(std::string_view suffix, int value) const;
    int ReadKey(std::string_view suffix, int low, int high) const;
    // The first table index whose entry is above the experience; TableSize - 1 when none is.
    int BandIndex() const;

    int m_CharacterIndex = -1;
};
