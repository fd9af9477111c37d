/*
 * Drives the vitals of a living body over time with one coroutine per process: health
 * regeneration, hunger, thirst, and the rise and fall of breath and stamina. Each start method
 * sets a flag, launches its loop and clears the flag if the launch failed; each stop goes through
 * Stop. Breath and stamina have opposing loops, and starting one stops the other. The loops change
 * values through the base setters and reducers, so sliders and statuses follow.
 */
#include "combat/health/Health_Living.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "game/startup/GameplayManager.h"
#include "save/PlayerDataWrapper.h"

#include <cmath>
#include <numeric>
#include <string>

namespace {

// Body temperatures outside this band in a record are taken for damage, not for a body.
constexpr float LowestRecordTemperature = 20.0f;
constexpr float HighestRecordTemperature = 50.0f;

} // namespace

void Health_Living::Initialize(CharacterSetupBase* BaseSetup)
{
    IHealth::Initialize(BaseSetup);
    // The timers are captured on the first call only, before they are scaled.
    if (!m_BaseTimersKept) {
        m_BaseHungerDeterTimer = hungerDeterTimer;
        m_BaseThirstDeterTimer = thirstDeterTimer;
        m_BaseTimersKept = true;
    }
    float hunger = 1.0f;
    float thirst = 1.0f;
    if (const GameplayManager* game = GameplayManager::Instance.Get()) {
        hunger = game->GameDifficulty.GetHungerDurationMultiplier();
        thirst = game->GameDifficulty.GetThirstDurationMultiplier();
    }
    // With a kept 5400 and a multiplier of 0.5 this gives 2700, and a second Initialize gives 2700
    // again instead of 1350.
    hungerDeterTimer = m_BaseHungerDeterTimer * hunger;
    thirstDeterTimer = m_BaseThirstDeterTimer * thirst;
}

void Health_Living::RefillHealthStats()
{
    IHealth::RefillHealthStats();
    SetCurrentTemperature(Temperatures::InitialBodyTemperature);
    // The target is worked out before the drift starts, because the drift picks its direction from
    // the target at its first step.
    RefreshTargetTemperature();
    StartBodyTempAdjustment();
}

void Health_Living::ConvertToWrapper(PlayerDataWrapper& record) const
{
    IHealth::ConvertToWrapper(record);
    record.CurrentTemperature = _currentTemperature;
}

void Health_Living::SetData(const PlayerDataWrapper& record)
{
    IHealth::SetData(record);
    float temperature = record.CurrentTemperature;
    // Zero is taken as a record without a temperature and replaced silently; other unusable values
    // are reported.
    if (temperature == 0.0f) {
        temperature = Temperatures::InitialBodyTemperature;
    } else if (!std::isfinite(temperature) || temperature < LowestRecordTemperature ||
               temperature > HighestRecordTemperature) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Player record",
                                 "CurrentTemperature of " + std::to_string(temperature) +
                                     " is not a body temperature; 36.0 is used",
                                 {}, gameObject()->name);
        temperature = Temperatures::InitialBodyTemperature;
    }
    SetCurrentTemperature(temperature);
}

// Clears the flag as well as stopping the routine, so a loop that calls this from inside itself
// also sees that it should leave. Resetting the handle makes a later failed start recognisable.
void Health_Living::Stop(Engine::Coroutine& handle, bool& flag)
{
    flag = false;
    if (handle) StopCoroutine(handle);
    handle.Reset();
}

// ---- health

void Health_Living::StartHealthRegen()
{
    if (isHealthRegenerating) return;
    // A loop that ended by itself clears only its flag, so the old handle is dropped here before
    // the new start.
    Stop(eHealthRegen, isHealthRegenerating);
    isHealthRegenerating = true;
    eHealthRegen = StartCoroutine(HealthRegenLoop());
    // A flag left set after a failed start would make the guard above refuse later starts.
    if (!eHealthRegen && isHealthRegenerating) isHealthRegenerating = false;
}

void Health_Living::StopHealthRegen() { Stop(eHealthRegen, isHealthRegenerating); }

Engine::Routine Health_Living::HealthRegenLoop()
{
    while (isHealthRegenerating) {
        // Without a regeneration the loop has nothing to do; a later hit starts it again.
        if (healthRegen <= 0) break;
        SetCurrentHealth(Engine::Mathf::Clamp(currentHealth + healthRegen, 0, maxHealth));
        if (currentHealth >= maxHealth) break;
        // The timer is the time for maxHealth steps: at 1 second and a maximum of 100 the wait is
        // 0.01 seconds, so a healthRegen of 1 fills an empty bar in about a second and a
        // healthRegen of 2 in half that.
        co_await Engine::WaitForSeconds(healthRegenTimer / static_cast<float>(std::max(1, maxHealth)));
    }
    // Needed after a break, so that the next StartHealthRegen is not turned away.
    isHealthRegenerating = false;
}

// ---- hunger and thirst

void Health_Living::StartHungerDeter()
{
    if (isHungerDeteriorating) return;
    Stop(eHungerDeter, isHungerDeteriorating);
    isHungerDeteriorating = true;
    eHungerDeter = StartCoroutine(HungerDeterLoop());
    if (!eHungerDeter) isHungerDeteriorating = false;
}

void Health_Living::StopHungerDeter() { Stop(eHungerDeter, isHungerDeteriorating); }

Engine::Routine Health_Living::HungerDeterLoop()
{
    while (isHungerDeteriorating) {
        // ReduceHunger adds its argument, so a loss is passed as a negative number.
        ReduceHunger(-1);
        // Dividing by the initial maximum fixes the pace per point: 5400 seconds over 100 points
        // is 54 seconds each. A raised maxHunger therefore lasts longer instead of draining
        // faster.
        co_await Engine::WaitForSeconds(hungerDeterTimer / static_cast<float>(std::max(1, Initial_MaxHunger)));
    }
}

void Health_Living::StartThirstDeter()
{
    if (isThirstDeteriorating) return;
    Stop(eThirstDeter, isThirstDeteriorating);
    isThirstDeteriorating = true;
    eThirstDeter = StartCoroutine(ThirstDeterLoop());
    if (!eThirstDeter) isThirstDeteriorating = false;
}

void Health_Living::StopThirstDeter() { Stop(eThirstDeter, isThirstDeteriorating); }

Engine::Routine Health_Living::ThirstDeterLoop()
{
    while (isThirstDeteriorating) {
        ReduceThirst(-1);
        // Same pacing as hunger: 1800 seconds over 100 points takes one point every 18 seconds.
        co_await Engine::WaitForSeconds(thirstDeterTimer / static_cast<float>(std::max(1, Initial_MaxThirst)));
    }
}

// ---- breath

void Health_Living::UnderWater(bool value)
{
    isUnderWater = value;
    if (value) StartBreathDeter();
    else StartBreathRegen(breathRegenDelay);
}

void Health_Living::StartBreathDeter()
{
    // Regeneration stops before the guard, so even a repeated call leaves no loop giving breath
    // back under water.
    StopBreathRegen();
    if (isBreathDeteriorating) return;
    Stop(eBreathDeter, isBreathDeteriorating);
    isBreathDeteriorating = true;
    eBreathDeter = StartCoroutine(BreathDeterLoop());
    if (!eBreathDeter) isBreathDeteriorating = false;
}

void Health_Living::StopBreathDeter() { Stop(eBreathDeter, isBreathDeteriorating); }

Engine::Routine Health_Living::BreathDeterLoop()
{
    while (isBreathDeteriorating) {
        AddBreath(-1);
        co_await Engine::WaitForSeconds(breathDeterTimer / static_cast<float>(std::max(1, Initial_MaxBreath)));
    }
}

void Health_Living::StartBreathRegen(float startDelay)
{
    StopBreathDeter();
    if (isBreathRegenerating) return;
    Stop(eBreathRegen, isBreathRegenerating);
    isBreathRegenerating = true;
    eBreathRegen = StartCoroutine(BreathRegenLoop(startDelay));
    if (!eBreathRegen) isBreathRegenerating = false;
}

void Health_Living::StopBreathRegen() { Stop(eBreathRegen, isBreathRegenerating); }

Engine::Routine Health_Living::BreathRegenLoop(float startDelay)
{
    // The delay is part of the routine and the flag is already set during it, so diving again
    // within the wait cancels the regeneration before it gives anything.
    if (startDelay > 0.0f) co_await Engine::WaitForSeconds(startDelay);
    while (isBreathRegenerating) {
        AddBreath(1);
        // AddBreath may have stopped this loop on reaching the limit; leaving here avoids one more
        // wait.
        if (!isBreathRegenerating) break;
        co_await Engine::WaitForSeconds(breathRegenTimer / static_cast<float>(std::max(1, Initial_MaxBreath)));
    }
}

void Health_Living::AddBreath(int amount)
{
    SetCurrentBreath(currentBreath + amount);
    // Regeneration ends on the step past the maximum: with a maximum of 100, 99 becomes 100 and
    // the loop goes on, then 101 is cut back to 100 and it stops.
    if (currentBreath > maxBreath) {
        SetCurrentBreath(maxBreath);
        StopBreathRegen();
    } else if (currentBreath <= 0) {
        SetCurrentBreath(0);
        // Drowning takes what is left.
        ReceiveDamage(currentHealth, DamageEffect::None);
    }
}

// ---- stamina

bool Health_Living::AddStamina(int Amount, bool ResetStaminaRegen)
{
    const int next = currentStamina + Amount;
    // With 3 left, a cost of 5 would give -2, so nothing is taken and the caller gets false.
    if (next < 0) return false;
    SetCurrentStamina(next > maxStamina ? maxStamina : next);
    if (Amount < 0 && ResetStaminaRegen) {
        // The stop is required, since StartStaminaRegen returns early while the flag is set and
        // the delay would not begin again.
        StopStaminaRegen();
        StartStaminaRegen(staminaRegenDelay);
    }
    return true;
}

void Health_Living::StartStaminaRegen(float startDelay)
{
    StopStaminaDeterEnum();
    if (isStaminaRegenerating) return;
    Stop(eStaminaRegen, isStaminaRegenerating);
    isStaminaRegenerating = true;
    eStaminaRegen = StartCoroutine(StaminaRegenLoop(startDelay));
    if (!eStaminaRegen) isStaminaRegenerating = false;
}

void Health_Living::StopStaminaRegen() { Stop(eStaminaRegen, isStaminaRegenerating); }

Engine::Routine Health_Living::StaminaRegenLoop(float startDelay)
{
    if (startDelay > 0.0f) co_await Engine::WaitForSeconds(startDelay);
    while (isStaminaRegenerating) {
        // A gain never resets the regeneration, so the flag is the only way out.
        AddStamina(1, true);
        co_await Engine::WaitForSeconds(staminaRegenTimer / static_cast<float>(std::max(1, Initial_MaxStamina)));
    }
}

void Health_Living::StartStaminaDeter(std::string_view DeterName, int Amount)
{
    StopStaminaRegen();
    _staminaDeters.try_emplace(std::string(DeterName), Amount);
    // A running loop reads the map on each tick, so a new drain joins in without a restart.
    if (isStaminaDeteriorating) return;
    Stop(eStaminaDeter, isStaminaDeteriorating);
    isStaminaDeteriorating = true;
    eStaminaDeter = StartCoroutine(StaminaDeterLoop());
    if (!eStaminaDeter) isStaminaDeteriorating = false;
}

void Health_Living::StopStaminaDeter(std::string_view DeterName)
{
    if (const auto it = _staminaDeters.find(DeterName); it != _staminaDeters.end()) _staminaDeters.erase(it);
    // Other named drains keep the loop alive; regeneration starts only when the last one is gone.
    if (!_staminaDeters.empty()) return;
    StopStaminaDeterEnum();
    StartStaminaRegen(staminaRegenDelay);
}

void Health_Living::StopStaminaDeterEnum() { Stop(eStaminaDeter, isStaminaDeteriorating); }

Engine::Routine Health_Living::StaminaDeterLoop()
{
    while (isStaminaDeteriorating) {
        int total = 0;
        for (const auto& [name, amount] : _staminaDeters) total += amount;
        // Drains add up: amounts of 1 and 2 take 3 per tick, and if fewer than 3 are left the tick
        // takes nothing. Passing false matters, because restarting regeneration would stop this
        // very loop.
        AddStamina(-total, false);
        co_await Engine::WaitForSeconds(staminaDeterTimer / static_cast<float>(std::max(1, Initial_MaxStamina)));
    }
}
