/*
 * Turns the current difficulty into the multipliers and texts that depend on it. Each kind of
 * effect has a constant row of factors, one per difficulty, and the getters read the row for the
 * stored level at the moment of the call. Nothing is cached, so a changed difficulty shows in the
 * next call, while values a caller has already scaled stay as they were. The two text functions
 * are static and work on the level passed in, not on the stored one.
 */
#include "core/difficulty/DifficultyManager.h"

#include "core/common/Debugging.h"

using Global::Debugging;
using Global::Types::EnumText;
using Level = DifficultyManager::DifficultyLevel;
using Sub = DifficultyManager::SubHealthTypes;

namespace {

// One factor per difficulty; values that are no difficulty get `other`.
struct Factors {
    // The constants below fill these fields by position, so the order easy1, normal, hard1, hard2
    // must stay as it is.
    float easy1;
    float normal;
    float hard1;
    float hard2;
    // Left out of the constants below, so a value outside the enum scales by 1 and changes
    // nothing.
    float other = 1.0f;

    float For(Level difficulty) const
    {
        switch (difficulty) {
        case Level::Easy1: return easy1;
        case Level::Normal: return normal;
        case Level::Hard1: return hard1;
        case Level::Hard2: return hard2;
        }
        return other;
    }
};

// On a base of 100 these give 50, 100, 110 and 120.
constexpr Factors CommonZombieHealth{0.5f, 1.0f, 1.1f, 1.2f};
constexpr Factors ZombeastHealth{0.1f, 1.0f, 1.0f, 1.0f};
constexpr Factors CommonZombieDamage{0.5f, 1.0f, 1.0f, 1.7f};
constexpr Factors ZombeastDamage{0.1f, 1.0f, 1.0f, 1.2f};
// These scale a waiting time, so a larger factor is easier on the player: an interval of 60
// seconds becomes 90 on Easy1 and 54 on Hard2.
constexpr Factors HungerDuration{1.5f, 1.0f, 1.0f, 0.9f};
constexpr Factors ThirstDuration{1.5f, 1.0f, 1.0f, 0.9f};
// Above 1 raises the chance: 0.3 becomes 0.6 on Easy1 and 0.33 on Normal.
constexpr Factors LootChance{2.0f, 1.1f, 1.0f, 1.0f};

// A new zombie kind has to be listed here, or ZombieFactor treats it like a non-zombie and returns
// 1.
bool IsCommonZombie(Sub kind)
{
    switch (kind) {
    case Sub::Zombie_Common:
    case Sub::Zombie_Runner:
    case Sub::Zombie_Crawler:
    case Sub::Zombie_Blaster:
    case Sub::Zombie_NightChaser:
    case Sub::Zombie_Glob:
        return true;
    default:
        return false;
    }
}

// The zombeast is tested first because it has its own row and is not among the common kinds.
// Health and damage share this choice and differ only in the two rows passed in.
float ZombieFactor(Sub kind, Level difficulty, const Factors& common, const Factors& zombeast)
{
    if (kind == Sub::Zombie_Zombeast) return zombeast.For(difficulty);
    if (IsCommonZombie(kind)) return common.For(difficulty);
    return 1.0f;
}

} // namespace

float DifficultyManager::GetHealthMultiplier(SubHealthTypes HealthType) const
{
    return ZombieFactor(HealthType, m_Difficulty, CommonZombieHealth, ZombeastHealth);
}

float DifficultyManager::GetDamageMultiplier(SubHealthTypes HealthType) const
{
    return ZombieFactor(HealthType, m_Difficulty, CommonZombieDamage, ZombeastDamage);
}

float DifficultyManager::GetHungerDurationMultiplier() const { return HungerDuration.For(m_Difficulty); }

float DifficultyManager::GetThirstDurationMultiplier() const { return ThirstDuration.For(m_Difficulty); }

// Easy1 is the single exception; any other value, even one outside the enum, means items drop.
bool DifficultyManager::GetDropItemWhenDied() const { return m_Difficulty != Level::Easy1; }

float DifficultyManager::GetGlobalSpawnChanceMultiplier() const { return LootChance.For(m_Difficulty); }

std::string DifficultyManager::GetDisplayName(DifficultyLevel difficulty)
{
    // Each case returns, so the report below is reached only by a value with no case.
    switch (difficulty) {
    case Level::Easy1: return "Toddler";
    case Level::Normal: return "Survivor";
    case Level::Hard1: return "Hunter";
    case Level::Hard2: return "Nightmare";
    }
    Debugging::Print(Debugging::MessageLevel::Error, "Can't get difficulty display name.",
                     EnumText(difficulty) + " not handled.");
    return {};
}

std::string DifficultyManager::GetDescription(DifficultyLevel difficulty)
{
    // Each case sets all five parts together, so testing one of them for null afterwards is enough
    // to detect an unhandled value.
    const char* special = nullptr;
    const char* hunger = nullptr;
    const char* thirst = nullptr;
    const char* health = nullptr;
    const char* damage = nullptr;
    switch (difficulty) {
    case Level::Easy1:
        special = "\n- Item will <b>not</b> drop when player died";
        hunger = "\n- Longer time to get hungry";
        thirst = "\n- Longer time to get thirsty";
        health = "\n- Less health";
        damage = "\n- Less damage";
        break;
    case Level::Normal:
        special = "\n- Item will drop when player died";
        hunger = "\n- Average time to get hungry";
        thirst = "\n- Average time to get thirsty";
        health = "\n- Average health";
        damage = "\n- Average damage";
        break;
    case Level::Hard1:
        special = "\n- Item will drop when player died";
        hunger = "\n- Average time to get hungry";
        thirst = "\n- Average time to get thirsty";
        health = "\n- Higher health";
        damage = "\n- Higher damage";
        break;
    case Level::Hard2:
        special = "\n- World will be deleted when player dies\n- Item will drop when player died";
        hunger = "\n- Faster time to get hungry";
        thirst = "\n- Faster time to get thirsty";
        health = "\n- Higher health";
        damage = "\n- Higher damage";
        break;
    }
    if (special == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't get difficulty description.",
                         EnumText(difficulty) + " not handled.");
        return {};
    }
    // Starting from a std::string makes each + append text; two bare character pointers could not
    // be added. The wording is fixed and does not follow the factor rows when those change.
    return std::string("<b>Special:</b>") + special + "\n\n<b>Player:</b>" + hunger + thirst +
           "\n\n<b>Zombies:</b>" + health + damage;
}
