/*
 * Keeps the player's experience, level and skill levels, and writes changes to PlayerPrefs under
 * keys made from the character's index. Initialize reads that index, sets the maxima, loads the
 * stored values clamped to them, builds the experience table and then calls the listeners.
 * Experience is a running total, which the table turns into a level and into progress within that
 * level. Skill points are not stored but worked out from the level and the skills already raised.
 * Two switches map a skill to its level and its maximum and give null for an unknown one.
 */
#include "game/progression/PlayerStats.h"

#include "combat/health/PlayerHealth.h"
#include "core/common/Debugging.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/player/AnimEventsCaller.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/tooltips/ToolTipManager.h"

#include <algorithm>
#include <exception>
#include <string>

using Global::Debugging;

Engine::Ref<PlayerStats> PlayerStats::Instance;

namespace {

std::string StatName(PlayerStats::PlayerStatsList stats)
{
    using S = PlayerStats::PlayerStatsList;
    switch (stats) {
    case S::MaxHealth: return "MaxHealth";
    case S::HealthRegen: return "HealthRegen";
    case S::Stamina: return "Stamina";
    case S::Hunger: return "Hunger";
    case S::Thirst: return "Thirst";
    case S::Oxygen: return "Oxygen";
    case S::Accuracy: return "Accuracy";
    case S::Strength: return "Strength";
    case S::Sneak: return "Sneak";
    }
    return std::to_string(static_cast<int>(stats));
}

// The key suffix of a skill: the skills follow experience and level in the suffix list.
std::string_view SkillSuffix(PlayerStats::PlayerStatsList stats)
{
    // Skill 0 uses KeySuffixes[2] and skill 8 uses KeySuffixes[10]. There is no range check, so
    // callers must pass a skill that LevelField knows.
    return PlayerStats::KeySuffixes[static_cast<std::size_t>(stats) + 2];
}

void PrintAction(std::string_view content)
{
    Debugging::Print(Debugging::MessageLevel::Log, "Player actions", content, {}, "PlayerStats");
}

} // namespace

void PlayerStats::Awake()
{
    if (!Instance) Instance = this;
}

void PlayerStats::OnEnable()
{
    if (!initialized) Initialize();
}

void PlayerStats::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

std::string PlayerStats::Key(int characterIndex, std::string_view suffix)
{
    // An empty key stands for no character: ReadKey then gives 0 and Store writes nothing.
    if (characterIndex < 0) return {};
    return "Character-" + std::to_string(characterIndex) + std::string(suffix);
}

void PlayerStats::RemoveProgression(int characterIndex)
{
    // Deletes the stored keys alone; values already loaded into memory stay until the next
    // Initialize.
    if (characterIndex < 0) return;
    for (std::string_view suffix : KeySuffixes) Engine::PlayerPrefs::DeleteKey(Key(characterIndex, suffix));
}

int PlayerStats::ReadKey(std::string_view suffix, int low, int high) const
{
    const std::string key = Key(m_CharacterIndex, suffix);
    if (key.empty()) return 0;
    const int value = Engine::PlayerPrefs::GetInt(key, 0);
    // With a maximum of 20, a stored 25 is used as 20 and a stored -1 as 0. The entry itself is
    // not rewritten here; that happens when the value is next stored.
    const int clamped = std::clamp(value, low, high);
    if (clamped != value)
        Debugging::Print(Debugging::MessageLevel::Warning, "Player progression",
                         "Stored value " + std::to_string(value) + " under \"" + key + "\" is outside " +
                             std::to_string(low) + ".." + std::to_string(high) + "; " + std::to_string(clamped) +
                             " is used",
                         {}, "PlayerStats");
    return clamped;
}

void PlayerStats::Store(std::string_view suffix, int value) const
{
    const std::string key = Key(m_CharacterIndex, suffix);
    if (!key.empty()) Engine::PlayerPrefs::SetInt(key, value);
}

void PlayerStats::Initialize()
{
    // The stable index handed over by the menus; the game scene is built before the game
    // manager reads the hand-over, so the key itself is read.
    m_CharacterIndex = Engine::PlayerPrefs::GetInt("CharacterIndexToLoad", -1);

    // The maxima come first because the reads below clamp to them; a maximum still at zero would
    // turn a stored level into 0.
    maxLevel_Player = 40;
    maxLevel_MaxHealth = 40;
    maxLevel_HealthRegen = maxLevel_Stamina = maxLevel_Hunger = maxLevel_Thirst = maxLevel_Oxygen = 20;
    maxLevel_Accuracy = maxLevel_Strength = maxLevel_Sneak = 20;

    currentExperiencePoints = ReadKey(KeySuffixes[0], 0, ExperienceCap);
    Level_Player = ReadKey(KeySuffixes[1], 0, maxLevel_Player);
    for (int i = 0; i < SkillCount; ++i) {
        const auto stat = static_cast<PlayerStatsList>(i);
        *LevelField(stat) = ReadKey(SkillSuffix(stat), 0, GetStatMaxLevel(stat));
    }

    // Each entry is the total experience at which a level ends, and each band is one base amount
    // wider than the one before. With a base of 100 the table runs 100, 300, 600, 1000: 0 to 99 is
    // level 0, 100 to 299 is level 1, and 300 starts level 2.
    experiencePerLevel.assign(TableSize, 0);
    experiencePerLevel[0] = baseExperienceNeeded;
    for (int i = 1; i < TableSize; ++i)
        experiencePerLevel[static_cast<std::size_t>(i)] =
            experiencePerLevel[static_cast<std::size_t>(i - 1)] + baseExperienceNeeded * (i + 1);

    FinishInitialization();
}

void PlayerStats::FinishInitialization()
{
    initialized = true;
    PlayerStatsInitialized();
}

void PlayerStats::PlayerStatsInitializedAddListener(std::function<void()> functionToAdd)
{
    // Adding a listener after Initialize does not call it at once; it waits for the next run.
    // Empty functions are dropped.
    if (functionToAdd) playerStatsInitialized.push_back(std::move(functionToAdd));
}

void PlayerStats::PlayerStatsInitialized()
{
    // A listener may add another; it runs at the next initialisation, not inside this one.
    const auto listeners = playerStatsInitialized;
    for (const auto& listener : listeners)
        if (listener) listener();
}

int PlayerStats::BandIndex() const
{
    const int count = static_cast<int>(experiencePerLevel.size());
    // Finds the entry the current total is working towards. Past the end of the table it stays on
    // the last entry. An empty table gives 0, which is no valid index, so callers check for
    // emptiness first.
    for (int i = 0; i < count; ++i)
        if (experiencePerLevel[static_cast<std::size_t>(i)] > currentExperiencePoints) return i;
    return std::max(0, count - 1);
}

int PlayerStats::GetLevel() const
{
    if (experiencePerLevel.empty()) return 0;
    const int count = static_cast<int>(experiencePerLevel.size());
    // The comparison is strict, so a total equal to a threshold already counts as the next level.
    // Beyond the table the player's maximum is returned, where BandIndex gives the last index.
    for (int i = 0; i < count; ++i)
        if (experiencePerLevel[static_cast<std::size_t>(i)] > currentExperiencePoints) return i;
    return maxLevel_Player;
}

int PlayerStats::GetRequiredExperienceToLevelUp() const
{
    if (Level_Player == 0 || experiencePerLevel.empty()) return baseExperienceNeeded;
    const int i = BandIndex();
    // A stored level ahead of the experience would read before the table's start.
    if (i == 0) return experiencePerLevel[0];
    // With a base of 100 and 400 points the band is index 2, so the result is 600 - 300 = 300.
    // GetExperienceIntoLevel gives 400 - 300 = 100 for the same total, and the skills screen shows
    // 100 / 300.
    return experiencePerLevel[static_cast<std::size_t>(i)] - experiencePerLevel[static_cast<std::size_t>(i - 1)];
}

int PlayerStats::GetExperienceIntoLevel() const
{
    if (experiencePerLevel.empty()) return currentExperiencePoints;
    const int i = BandIndex();
    return currentExperiencePoints - (i > 0 ? experiencePerLevel[static_cast<std::size_t>(i - 1)] : 0);
}

void PlayerStats::AddExperiencePoints(Global::Types::HealthType::SubHealthTypes experienceSource)
{
    const int value = Global::Constants::Common::GetExperiencePoint(experienceSource);
    // Negative amounts count as zero, so experience does not go down here, and the total stops at
    // ExperienceCap, the same bound that loading uses.
    if (currentExperiencePoints < ExperienceCap)
        currentExperiencePoints = std::min(ExperienceCap, currentExperiencePoints + std::max(0, value));
    Store(KeySuffixes[0], currentExperiencePoints);
    // One call raises the level by one at most. If a gain passes two thresholds, the level catches
    // up on the next call.
    if (Level_Player < GetLevel()) LevelUpPlayer();
}

void PlayerStats::LevelUpPlayer()
{
    Level_Player += 1;
    Store(KeySuffixes[1], Level_Player);
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->PlayerStatsNotify();
    if (ToolTipManager* tips = ToolTipManager::Instance.Get()) tips->ShowLevelUpNotification("Level Up!", Level_Player);
    PrintAction("Level up to " + std::to_string(Level_Player));
}

int PlayerStats::GetSkillPointsCount() const
{
    int spent = 0;
    for (int i = 0; i < SkillCount; ++i) spent += *LevelField(static_cast<PlayerStatsList>(i));
    // If a level gave 2 points, level 5 with 7 skill levels raised would leave 10 - 7 = 3. A
    // negative result, possible when the stored values disagree, is reported and returned as it
    // is; LevelUpStats treats it as no points.
    const int count = Level_Player * SkillPointPerLevel - spent;
    if (count < 0)
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot get skill points count",
                         "Skill points error detected. Current skill points: " + std::to_string(count), {},
                         "PlayerStats");
    return count;
}

void PlayerStats::LevelUpStats(PlayerStatsList stats)
{
    try {
        int* level = LevelField(stats);
        // The null test has to stand first, since the last test reads through the pointer. An
        // unknown skill, no points or a skill at its maximum ends the call with nothing changed.
        if (level == nullptr || GetSkillPointsCount() <= 0 || *level >= GetStatMaxLevel(stats)) return;
        *level += 1;
        Store(SkillSuffix(stats), *level);
        PrintAction("Skill " + StatName(stats) + " raised to " + std::to_string(*level));
        const PlayerSetup* setup = PlayerSetup::Instance.Get();
        switch (stats) {
        case PlayerStatsList::MaxHealth:
        case PlayerStatsList::HealthRegen:
        case PlayerStatsList::Stamina:
        case PlayerStatsList::Hunger:
        case PlayerStatsList::Thirst:
        case PlayerStatsList::Oxygen:
            // These six skills share one refresh of PlayerHealth. With no player set up, the level
            // has still been raised and stored above.
            if (setup != nullptr)
                if (PlayerHealth* health = setup->CharacterHealth.Get()) health->ResetMaxStats();
            break;
        case PlayerStatsList::Sneak:
            if (setup != nullptr)
                if (AnimEventsCaller* anim = setup->CharacterAnimEventsCaller.Get()) anim->ResetMovemenNoiseRange();
            break;
        case PlayerStatsList::Accuracy:
        case PlayerStatsList::Strength: break;
        }
    } catch (const std::exception&) {
        // The raised level is stored; a failing reader picks it up on its next read.
    }
}

int* PlayerStats::LevelField(PlayerStatsList stats)
{
    return const_cast<int*>(static_cast<const PlayerStats*>(this)->LevelField(stats));
}

const int* PlayerStats::LevelField(PlayerStatsList stats) const
{
    switch (stats) {
    case PlayerStatsList::MaxHealth: return &Level_MaxHealth;
    case PlayerStatsList::HealthRegen: return &Level_HealthRegen;
    case PlayerStatsList::Stamina: return &Level_Stamina;
    case PlayerStatsList::Hunger: return &Level_Hunger;
    case PlayerStatsList::Thirst: return &Level_Thirst;
    case PlayerStatsList::Oxygen: return &Level_Oxygen;
    case PlayerStatsList::Accuracy: return &Level_Accuracy;
    case PlayerStatsList::Strength: return &Level_Strength;
    case PlayerStatsList::Sneak: return &Level_Sneak;
    }
    return nullptr;
}

const int* PlayerStats::MaxLevelField(PlayerStatsList stats) const
{
    // Must cover the same skills as LevelField: other methods check that one for null and then
    // read both.
    switch (stats) {
    case PlayerStatsList::MaxHealth: return &maxLevel_MaxHealth;
    case PlayerStatsList::HealthRegen: return &maxLevel_HealthRegen;
    case PlayerStatsList::Stamina: return &maxLevel_Stamina;
    case PlayerStatsList::Hunger: return &maxLevel_Hunger;
    case PlayerStatsList::Thirst: return &maxLevel_Thirst;
    case PlayerStatsList::Oxygen: return &maxLevel_Oxygen;
    case PlayerStatsList::Accuracy: return &maxLevel_Accuracy;
    case PlayerStatsList::Strength: return &maxLevel_Strength;
    case PlayerStatsList::Sneak: return &maxLevel_Sneak;
    }
    return nullptr;
}

int PlayerStats::Look(const int* field, PlayerStatsList stats) const
{
    // CheckStatLevelIfMaxed and UpdateStat pass null on purpose, just to get the warning.
    if (field != nullptr) return *field;
    Debugging::Print(Debugging::MessageLevel::Warning, "Get Stat Level",
                     "[Get Stat Level Error] Stat: " + StatName(stats) + " do not exist", {}, gameObject()->name);
    return 0;
}

int PlayerStats::GetStatLevel(PlayerStatsList stats) const { return Look(LevelField(stats), stats); }

int PlayerStats::GetStatMaxLevel(PlayerStatsList stats) const { return Look(MaxLevelField(stats), stats); }

bool PlayerStats::CheckStatLevelIfMaxed(PlayerStatsList stats) const
{
    // An unknown skill counts as maxed, so the skills screen does not offer to raise it.
    if (LevelField(stats) == nullptr) {
        Look(nullptr, stats);
        return true;
    }
    return GetStatLevel(stats) >= GetStatMaxLevel(stats);
}

PlayerStats::StatsComponent PlayerStats::UpdateStat(PlayerStatsList stats, StatsComponent statsComponent) const
{
    if (LevelField(stats) == nullptr) {
        Look(nullptr, stats);
        return statsComponent;
    }
    // Just the two levels are replaced in the by-value copy; the other fields come back as passed,
    // and the caller has to keep the result.
    statsComponent.currentLevel = GetStatLevel(stats);
    statsComponent.maxLevel = GetStatMaxLevel(stats);
    return statsComponent;
}

float PlayerStats::DamageMultiplierMelee(DamageMultiplierType /*type*/, PlayerStatsList stats) const
{
    const int maxLevel = GetStatMaxLevel(stats);
    // Guards the division below. The result is the share of the maximum reached, 5 of 20 giving
    // 0.25; without the casts, integer division would cut that to 0.
    if (maxLevel == 0) return 0.0f;
    return static_cast<float>(GetStatLevel(stats)) / static_cast<float>(maxLevel);
}
