/*
 * Holds the vitals of a body and routes their changes through setters that also refresh the slider
 * and, for health, breath and temperature, a screen overlay. Awake copies the initial maxima;
 * Initialize then scales health, links the setup that leads to the status handler, and subscribes
 * to the weather until OnDestroy. Damage is clamped and reported as fatal or not, with the death
 * itself left to the caller. Modifiers and resistances set a target temperature, and a per-frame
 * coroutine moves the body toward it.
 */
#include "combat/health/IHealth.h"

#include "combat/status/CharStatusDatabase.h"
#include "combat/status/CharStatusHandler.h"
#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/player/CharacterSetupBase.h"
#include "game/startup/GameplayManager.h"
#include "save/PlayerDataWrapper.h"
#include "ui/widgets/UIAnimationImageFader.h"
#include "world/time/WeatherManager.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

using Global::Debugging;
using StatusType = Global::Types::CharStatusTypes::CharStatusType;
using StatusIntensity = Global::Types::CharStatusTypes::CharStatusIntensity;

namespace {

// An unset bar is skipped, so a body without a head-up display uses the same setters.
void ShowOn(std::optional<Health_UiBinder>& bar, float value)
{
    if (bar) bar->SetValue(value);
}

// Lets the setters ask for a fade-out only when there is something to fade, not on each change
// while the overlay is already clear.
bool Visible(UIAnimationImageFader* overlay) { return overlay != nullptr && overlay->CurrentColor().a > 0.0f; }

} // namespace

// Only the maxima are set here; the current values wait for RefillHealthStats or SetData.
void IHealth::Awake()
{
    maxHealth = Initial_MaxHealth;
    maxHunger = Initial_MaxHunger;
    maxThirst = Initial_MaxThirst;
    maxStamina = Initial_MaxStamina;
    maxBreath = Initial_MaxBreath;
}

void IHealth::OnEnable()
{
    // Routines end with the object; a body that was switched off drifts on once it is back.
    if (m_DriftWanted || IsBodyTempAdjusting) StartBodyTempAdjustment();
}

void IHealth::OnDestroy()
{
    // The listener captures this body, so leaving it registered would let a weather change call
    // into a destroyed object.
    if (WeatherManager* weather = m_Weather.manager.Get()) weather->OnWeatherChange.RemoveListener(m_Weather.id);
    m_Weather.manager.Reset();
    m_Weather.id = 0;
}

CharStatusHandler* IHealth::StatusHandler() const
{
    // The handler is reached through the setup, so before Initialize there is none and statuses
    // are skipped.
    const CharacterSetupBase* setup = _baseSetup.Get();
    return setup != nullptr ? setup->CharacterStatusHandler.Get() : nullptr;
}

WeatherManager* IHealth::WeatherSource() const { return m_Weather.manager.Get(); }

// ---- properties

void IHealth::SetCurrentHealth(int value)
{
    // The old value tells a loss from a gain below, so it is read before being overwritten.
    const int old = currentHealth;
    currentHealth = value;
    ShowOn(m_HealthSlider, static_cast<float>(value));
    UIAnimationImageFader* overlay = m_DamageIndicator.Get();
    if (overlay == nullptr) return;
    if (value < old) {
        // The overlay grows as health sinks below the threshold: with lowHealthValue at 40, a
        // health of 10 gives 1 - 10/40 = 0.75. Above the threshold the lasting part is 0 and only
        // the one-shot remains.
        overlay->Fade(value > lowHealthValue ? 0.0f
                                             : 1.0f - static_cast<float>(value) / static_cast<float>(lowHealthValue));
        overlay->OneShotFade(1.0f);
    } else if (value > lowHealthValue && Visible(overlay)) {
        overlay->Fade(0.0f);
    }
}

void IHealth::SetCurrentBreath(int value)
{
    currentBreath = value;
    ShowOn(m_BreathSlider, static_cast<float>(value));
    UIAnimationImageFader* overlay = m_OxygenIndicator.Get();
    if (overlay == nullptr) return;
    // The warning starts at half breath: with a maximum of 100, a value of 20 gives 1 - 20/50 =
    // 0.6, and 0 gives the full 1.
    const float half = static_cast<float>(maxBreath) * 0.5f;
    if (static_cast<float>(value) < half) overlay->Fade(1.0f - static_cast<float>(currentBreath) / half);
    else if (Visible(overlay)) overlay->Fade(0.0f);
}

void IHealth::SetCurrentHunger(int value)
{
    currentHunger = value;
    ShowOn(m_HungerSlider, static_cast<float>(value));
}

void IHealth::SetCurrentThirst(int value)
{
    currentThirst = value;
    ShowOn(m_ThirstSlider, static_cast<float>(value));
}

void IHealth::SetCurrentStamina(int value)
{
    currentStamina = value;
    ShowOn(m_StaminaSlider, static_cast<float>(value));
}

void IHealth::SetCurrentTemperature(float value)
{
    _currentTemperature = value;
    ShowOn(m_TemperatureSlider, value);
    // Called before the overlay check, so bodies without an overlay still gain and lose the
    // freezing status.
    TemperatureHealthEffect();
    UIAnimationImageFader* overlay = m_FreezingTempIndicator.Get();
    if (overlay == nullptr) return;
    constexpr float low = Temperatures::CriticalBodyTemperature_Low;
    constexpr float normal = Temperatures::NormalBodyTemperature_Low;
    if (value < normal) {
        // Strength is 1 at or below the low limit and falls as the body warms. For a band 2
        // degrees wide, one degree above the limit gives 1 - 0.5/1 = 0.5.
        overlay->Fade(1.0f - Engine::Mathf::Clamp01((value - low) * 0.5f) / (std::fabs(normal - low) * 0.5f));
    } else if (Visible(overlay)) {
        overlay->Fade(0.0f);
    }
}

// ---- life

void IHealth::Initialize(CharacterSetupBase* BaseSetup)
{
    // Without a GameplayManager the maximum stays unscaled. With a maximum of 100 and a multiplier
    // of 1.5 it becomes 150.
    if (const GameplayManager* game = GameplayManager::Instance.Get())
        maxHealth = Engine::Mathf::RoundToInt(static_cast<float>(maxHealth) *
                                              game->GameDifficulty.GetHealthMultiplier(subHealthType));
    // Must be set before the temperature below, whose setter looks up the status handler through
    // it.
    _baseSetup = BaseSetup;
    // Clamping fits the current health under the new maximum but does not raise it; filling up is
    // left to RefillHealthStats.
    SetCurrentHealth(Engine::Mathf::Clamp(currentHealth, 0, maxHealth));
    SetCurrentTemperature(Engine::Mathf::Clamp(_currentTemperature, Temperatures::CriticalBodyTemperature_Low,
                                               Temperatures::CriticalBodyTemperature_High));
    WeatherManager* weather = WeatherManager::Instance.Get();
    // One listener per body, also when the body is initialised again.
    if (weather != nullptr && m_Weather.manager.Get() != weather) {
        // If the manager has been replaced, the id belongs to the old one and has to be removed
        // there before it is overwritten.
        if (WeatherManager* old = m_Weather.manager.Get()) old->OnWeatherChange.RemoveListener(m_Weather.id);
        m_Weather.manager = weather;
        m_Weather.id = weather->OnWeatherChange.AddListener(
            [this](WeatherManager* sender, const WeatherEventArgs& args) { OnWeatherChanged(sender, args); },
            this);
    }
}

bool IHealth::CheckIfImmuneToDamageInflicted(DamageEffect Effect) const
{
    return std::find(ImmuneToEffects.begin(), ImmuneToEffects.end(), Effect) != ImmuneToEffects.end();
}

bool IHealth::ReceiveDamage(int amount, DamageEffect Effect)
{
    // A refused hit changes nothing and returns false, even for a body whose health is already 0.
    if (!_isDamageable || CheckIfImmuneToDamageInflicted(Effect)) return false;
    SetCurrentHealth(Engine::Mathf::Clamp(currentHealth - amount, 0, maxHealth));
    ReceiveDamageEffect(Effect);
    // Only reports the outcome; isDead is left for the caller or Died to set.
    return currentHealth <= 0;
}

bool IHealth::ReceiveDamage(int amount, KnockBack knockBack, DamageEffect Effect)
{
    (void)knockBack;
    // The knock-back is dropped here; a body that can be pushed overrides this overload.
    return ReceiveDamage(amount, Effect);
}

// Turns a kind of damage into the statuses it may cause. The list is filled first and rolled
// afterwards, so an explosion can bring burning, bleeding, both or neither.
void IHealth::ReceiveDamageEffect(DamageEffect Effect)
{
    CharStatusHandler* handler = StatusHandler();
    if (handler == nullptr) return;
    std::vector<StatusType> rolls;
    switch (Effect) {
    // The list stays empty, so the loop below does nothing.
    case DamageEffect::None: break;
    case DamageEffect::Pierce:
    case DamageEffect::Slice: rolls = {StatusType::Bleeding}; break;
    case DamageEffect::Water: rolls = {StatusType::Wet}; break;
    case DamageEffect::Fire: rolls = {StatusType::Burning}; break;
    case DamageEffect::Smoke: rolls = {StatusType::NoAir}; break;
    case DamageEffect::Explosion: rolls = {StatusType::Burning, StatusType::Bleeding}; break;
    case DamageEffect::Crash: rolls = {StatusType::BrokenLeg, StatusType::BrokenArm}; break;
    default:
        Debugging::Print(Debugging::MessageLevel::Error, "Can't receive damage effect",
                         EnumText(Effect) + " not handled", {}, gameObject()->name);
        return;
    }
    const CharStatusDatabase* database = CharStatusDatabase::Instance.Get();
    for (const StatusType status : rolls) {
        if (database == nullptr) {
            // The handler reports the missing database once.
            handler->AddCharacterStatus(status, StatusIntensity::Low);
            return;
        }
        if (database->TriggerStatus(status, 1.0f)) handler->AddCharacterStatus(status, StatusIntensity::Low);
    }
}

void IHealth::AddHealth(int amount) { SetCurrentHealth(Engine::Mathf::Clamp(currentHealth + amount, 0, maxHealth)); }

void IHealth::ReduceHunger(int amount)
{
    const int old = currentHunger;
    // The amount is added, so callers pass negative numbers to take hunger away and positive ones
    // to feed; the result stays within 0 and maxHunger.
    const int next = Engine::Mathf::Clamp(old + amount, 0, maxHunger);
    SetCurrentHunger(next);
    CharStatusHandler* handler = StatusHandler();
    if (handler == nullptr) return;
    // Statuses change only when zero is crossed. Going from 1 to 0 adds Starving, staying at 0
    // adds nothing more, and the first point regained removes it.
    if (old > 0 && next <= 0) handler->AddCharacterStatus(StatusType::Starving, StatusIntensity::Low);
    else if (old <= 0 && next > 0) handler->RemoveStatus(StatusType::Starving);
}

void IHealth::ReduceThirst(int amount)
{
    const int old = currentThirst;
    const int next = Engine::Mathf::Clamp(old + amount, 0, maxThirst);
    SetCurrentThirst(next);
    CharStatusHandler* handler = StatusHandler();
    if (handler == nullptr) return;
    // Same crossing rule as for hunger, so repeated ticks at 0 do not add the status again.
    if (old > 0 && next <= 0) handler->AddCharacterStatus(StatusType::Dehydrated, StatusIntensity::Low);
    else if (old <= 0 && next > 0) handler->RemoveStatus(StatusType::Dehydrated);
}

void IHealth::Died() { isDead = true; }

void IHealth::RefillHealthStats()
{
    if (UIAnimationImageFader* overlay = m_DamageIndicator.Get()) overlay->Fade(0.0f);
    // The refill uses the current maxima, so any scaling of them has to happen beforehand.
    SetCurrentHealth(maxHealth);
    SetCurrentHunger(maxHunger);
    SetCurrentThirst(maxThirst);
    SetCurrentStamina(maxStamina);
    SetCurrentBreath(maxBreath);
}

void IHealth::TimedInvincibility()
{
    // An earlier routine left running would make the body damageable again when its own time ran
    // out, cutting the new period short.
    if (_timedInvincibilityEnum) StopCoroutine(_timedInvincibilityEnum);
    _timedInvincibilityEnum = StartCoroutine(TimedInvincibilityRoutine());
}

Engine::Routine IHealth::TimedInvincibilityRoutine()
{
    _isDamageable = false;
    co_await Engine::WaitForSeconds(InvincibilityDuration);
    _isDamageable = true;
}

// ---- saved record

void IHealth::ConvertToWrapper(PlayerDataWrapper& record) const
{
    record.maxHealth = maxHealth;
    record.maxHunger = maxHunger;
    record.maxThirst = maxThirst;
    record.maxStamina = maxStamina;
    record.maxBreath = maxBreath;
    record.CurrentHealth = currentHealth;
    record.CurrentHunger = currentHunger;
    record.CurrentThirst = currentThirst;
    record.CurrentStamina = currentStamina;
    record.CurrentBreath = currentBreath;
    record.isDead = isDead;
    record.healthRegen = healthRegen;
}

int IHealth::CheckedMaximum(const char* what, int value, int fallback) const
{
    // A maximum below 1 would leave a vital with no usable range, so the fallback replaces it and
    // a warning is printed.
    if (value >= 1) return value;
    Debugging::Print(Debugging::MessageLevel::Warning, "Player record",
                     std::string(what) + " of " + std::to_string(value) + " is not a maximum; " +
                         std::to_string(fallback) + " is used",
                     {}, gameObject()->name);
    return fallback;
}

int IHealth::CheckedCurrent(const char* what, int value, int maximum) const
{
    const int fixed = Engine::Mathf::Clamp(value, 0, maximum);
    // Out-of-range values are corrected, not rejected: 120 with a maximum of 100 becomes 100, and
    // the warning names both numbers.
    if (fixed != value)
        Debugging::Print(Debugging::MessageLevel::Warning, "Player record",
                         std::string(what) + " of " + std::to_string(value) + " is outside 0.." +
                             std::to_string(maximum) + "; " + std::to_string(fixed) + " is used",
                         {}, gameObject()->name);
    return fixed;
}

void IHealth::SetData(const PlayerDataWrapper& record)
{
    // The maxima come first, because each current value below is clamped against its own.
    maxHealth = CheckedMaximum("maxHealth", record.maxHealth, Initial_MaxHealth);
    maxHunger = CheckedMaximum("maxHunger", record.maxHunger, Initial_MaxHunger);
    maxThirst = CheckedMaximum("maxThirst", record.maxThirst, Initial_MaxThirst);
    maxStamina = CheckedMaximum("maxStamina", record.maxStamina, Initial_MaxStamina);
    maxBreath = CheckedMaximum("maxBreath", record.maxBreath, Initial_MaxBreath);
    SetCurrentHealth(CheckedCurrent("CurrentHealth", record.CurrentHealth, maxHealth));
    // Hunger is filled and then reduced, so that a record of 0 crosses zero and brings Starving
    // back. With a maximum of 100, a stored 0 is a change of -100 and adds the status; a stored 30
    // is a change of -70 and does not.
    SetCurrentHunger(maxHunger);
    ReduceHunger(CheckedCurrent("CurrentHunger", record.CurrentHunger, maxHunger) - maxHunger);
    SetCurrentThirst(maxThirst);
    // Restored like hunger, so a stored 0 brings Dehydrated back.
    ReduceThirst(CheckedCurrent("CurrentThirst", record.CurrentThirst, maxThirst) - maxThirst);
    SetCurrentStamina(CheckedCurrent("CurrentStamina", record.CurrentStamina, maxStamina));
    SetCurrentBreath(CheckedCurrent("CurrentBreath", record.CurrentBreath, maxBreath));
    isDead = record.isDead;
    healthRegen = CheckedCurrent("healthRegen", record.healthRegen, 40);
    // Zero damage leaves the health as it is and only asks whether it is at 0.
    isDead = ReceiveDamage(0, DamageEffect::None);
}

// ---- temperature

void IHealth::ChangeTemperatureList(std::vector<float>& list, float value, bool add)
{
    // A value of about zero would not move the target, so neither the list nor the running drift
    // is touched.
    if (!IsAffectedByTemperature || Engine::Mathf::Approximately(value, 0.0f)) return;
    if (add) {
        // Equal values are kept as separate entries, so two sources of the same strength both
        // count.
        list.push_back(value);
    } else if (const auto it = std::find(list.begin(), list.end(), value); it != list.end()) {
        // Takes out a single entry. The search compares floats exactly, so a source must remove
        // the same number it added.
        list.erase(it);
    }
    RefreshTargetTemperature();
    // The drift fixes its direction when it starts, so a changed target needs a fresh start.
    StartBodyTempAdjustment();
}

void IHealth::AddBodyTempModifier(float Modifier) { ChangeTemperatureList(_tempModifier, Modifier, true); }
void IHealth::RemoveBodyTempModifier(float Modifier) { ChangeTemperatureList(_tempModifier, Modifier, false); }
void IHealth::AddHeatResistance(float Resistance) { ChangeTemperatureList(_heatResist, Resistance, true); }
void IHealth::AddColdResistance(float Resistance) { ChangeTemperatureList(_coldResist, Resistance, true); }
void IHealth::RemoveHeatResistance(float Resistance) { ChangeTemperatureList(_heatResist, Resistance, false); }
void IHealth::RemoveColdResistance(float Resistance) { ChangeTemperatureList(_coldResist, Resistance, false); }

void IHealth::OnWeatherChanged(WeatherManager* Sender, const WeatherEventArgs& Args)
{
    (void)Sender;
    if (Args.Weather == Args.PreviousWeather) return;
    AddBodyTempModifier(WeatherManager::GetWeatherTemperature(Args.Weather));
    // If the previous weather was never added, for instance because it began before this body
    // listened, the search finds nothing and the list stays as it was.
    RemoveBodyTempModifier(WeatherManager::GetWeatherTemperature(Args.PreviousWeather));
}

void IHealth::RefreshTargetTemperature()
{
    // Each offset is truncated before adding: 1.7 and -0.5 count as 1 and 0, giving 1 and not 1.2.
    float sum = 0.0f;
    // Whole degrees only, truncated toward zero.
    for (const float offset : _tempModifier) sum += std::trunc(offset);
    if (Engine::Mathf::Approximately(sum, 0.0f)) {
        // With no net offset the target is the starting body temperature and resistances play no
        // part.
        _targetTemperature = Temperatures::InitialBodyTemperature;
        return;
    }
    if (sum > 0.0f) {
        const float h = Engine::Mathf::Clamp01(std::accumulate(_heatResist.begin(), _heatResist.end(), 0.0f));
        sum = sum + sum * h;
    } else {
        const float c = Engine::Mathf::Clamp01(std::accumulate(_coldResist.begin(), _coldResist.end(), 0.0f));
        // Cold resistance is a share from 0 to 1 that shrinks the negative sum: -4 with a
        // resistance of 0.25 becomes -4 + 1 = -3, and a full 1 cancels the cold.
        sum = sum - sum * c;
    }
    _targetTemperature = Temperatures::InitialBodyTemperature + sum;
}

void IHealth::StartBodyTempAdjustment()
{
    // Only one drift may run at a time; two would each add their step in the same frame.
    StopBodyTempAdjustment();
    if (!gameObject()->activeInHierarchy()) {
        // The engine refuses a routine on an inactive object; OnEnable starts it.
        m_DriftWanted = true;
        return;
    }
    // Clears the request left by an earlier call on an inactive object, now that it is being
    // served.
    m_DriftWanted = false;
    _bodyTempAdjustmentEnum = StartCoroutine(BodyTempAdjustment());
}

void IHealth::StopBodyTempAdjustment()
{
    if (_bodyTempAdjustmentEnum) StopCoroutine(_bodyTempAdjustmentEnum);
    _bodyTempAdjustmentEnum.Reset();
    IsBodyTempAdjusting = false;
}

// Reaching or passing the target snaps the temperature onto it, so this question can also change
// the body.
bool IHealth::IsTargetBodyTempReached(bool TargetIsHigher)
{
    const bool reached = TargetIsHigher ? _currentTemperature >= _targetTemperature
                                        : _currentTemperature <= _targetTemperature;
    if (reached) SetCurrentTemperature(_targetTemperature);
    return reached;
}

Engine::Routine IHealth::BodyTempAdjustment()
{
    IsBodyTempAdjusting = true;
    // Read once, at the start. A target moved later is picked up because ChangeTemperatureList
    // restarts the routine.
    const bool upward = _currentTemperature <= _targetTemperature;
    while (IsBodyTempAdjusting) {
        // Scaling by frame time makes BodyTempAdjustSpeed a rate in degrees per second,
        // independent of the frame rate.
        const float step = Engine::Time::deltaTime() * BodyTempAdjustSpeed;
        const float next = _currentTemperature + (upward ? step : -step);
        // A step that would reach or overshoot lands exactly on the target and ends the drift:
        // from 36.95 toward 37, a step of 0.1 gives 37 and not 37.05.
        if (upward ? next >= _targetTemperature : next <= _targetTemperature) {
            IsBodyTempAdjusting = false;
            SetCurrentTemperature(_targetTemperature);
        } else {
            SetCurrentTemperature(next);
        }
        co_await Engine::WaitForEndOfFrame();
    }
    co_await Engine::WaitForEndOfFrame();
}

void IHealth::TemperatureHealthEffect()
{
    CharStatusHandler* handler = StatusHandler();
    // The flag remembers which side of the limit the body is on, so the status is added once on
    // the way down and removed once on the way up, although this runs on each temperature change.
    if (!_isFreezingInflicted) {
        if (_currentTemperature < Temperatures::CriticalBodyTemperature_Low) {
            if (handler != nullptr) handler->AddCharacterStatus(StatusType::Freezing, StatusIntensity::Low);
            _isFreezingInflicted = true;
        }
    } else if (_currentTemperature >= Temperatures::CriticalBodyTemperature_Low) {
        if (handler != nullptr) handler->RemoveStatus(StatusType::Freezing);
        _isFreezingInflicted = false;
    }
}
