#pragma once

#include "combat/health/Health_UiBinder.h"
#include "core/types/DamageType.h"
#include "core/types/HealthType.h"
#include "core/types/ItemDropType.h"
#include "core/types/MovementType.h"
#include "core/types/TemperatureConstants.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <optional>
#include <vector>

class CharacterSetupBase;
class CharStatusHandler;
class PlayerDataWrapper;
class UIAnimationImageFader;
class WeatherManager;
struct WeatherEventArgs;

// The base of every body that can take damage: the five vitals, the body temperature, the
// head-up bindings, the damage gate and the copy into and out of the saved player record.
class IHealth : public Engine::MonoBehaviour {
public:
    using DamageEffect = Global::Types::DamageType::DamageEffect;
    using KnockBack = Global::Types::MovementType::KnockBack;
    using HealthTypes = Global::Types::HealthType::HealthTypes;
    using SubHealthTypes = Global::Types::HealthType::SubHealthTypes;
    using DropType = Global::Types::ItemDropType::DropType;
    using Temperatures = Global::Constants::TemperatureConstants;

    // Seconds of refused damage after a spawn.
    static constexpr float InvincibilityDuration = 5.0f;

    HealthTypes healthType = HealthTypes::None;
    SubHealthTypes subHealthType = SubHealthTypes::None;
    DropType itemDropType = DropType::None;
    std::vector<DamageEffect> ImmuneToEffects;
    int lowHealthValue = 35;
    std::optional<Health_UiBinder> m_HealthSlider, m_HungerSlider, m_ThirstSlider, m_StaminaSlider, m_BreathSlider,
        m_TemperatureSlider;
    Engine::Ref<UIAnimationImageFader> m_DamageIndicator, m_FreezingTempIndicator, m_OxygenIndicator;
    int m_HungerDamage = 3;
    int m_ThirstDamage = 3;
    int currentHealth = 0;
    int currentHunger = 0;
    int currentThirst = 0;
    int currentStamina = 0;
    int currentBreath = 0;
    float _currentTemperature = Temperatures::InitialBodyTemperature;
    float _targetTemperature = Temperatures::InitialBodyTemperature;
    int healthRegen = 0;
    std::vector<float> _tempModifier, _heatResist, _coldResist;
    int Initial_MaxHealth = 100, Initial_MaxHunger = 100, Initial_MaxThirst = 100, Initial_MaxStamina = 100,
        Initial_MaxBreath = 100;
    int maxHealth = 100, maxHunger = 100, maxThirst = 100, maxStamina = 100, maxBreath = 100;
    float BodyTempAdjustSpeed = 0.07f;
    bool IsBodyTempAdjusting = false;
    bool _isFreezingInflicted = false;
    bool _isDamageable = true;
    Engine::Coroutine _timedInvincibilityEnum;
    bool canBreatheUnderWater = false;
    bool IsAffectedByTemperature = false;
    bool isDead = false;
    bool isUnderWater = false;
    Engine::Ref<CharacterSetupBase> _baseSetup;
    Engine::Coroutine _bodyTempAdjustmentEnum;

    // Properties.
    int CurrentHealth() const { return currentHealth; }
    int CurrentHunger() const { return currentHunger; }
    int CurrentThirst() const { return currentThirst; }
    int CurrentStamina() const { return currentStamina; }
    int CurrentBreath() const { return currentBreath; }
    float CurrentTemperature() const { return _currentTemperature; }
    float TargetTemperature() const { return _targetTemperature; }
    void SetCurrentHealth(int value);
    void SetCurrentHunger(int value);
    void SetCurrentThirst(int value);
    void SetCurrentStamina(int value);
    void SetCurrentBreath(int value);
    void SetCurrentTemperature(float value);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    virtual void TemperatureHealthEffect();
    virtual void Initialize(CharacterSetupBase* BaseSetup);
    // True when the body's health is 0 or less afterwards; a refused hit answers false.
    virtual bool ReceiveDamage(int amount, DamageEffect Effect);
    virtual bool ReceiveDamage(int amount, KnockBack knockBack, DamageEffect Effect);
    virtual void AddHealth(int amount);
    virtual void ReduceHunger(int amount);
    virtual void ReduceThirst(int amount);
    virtual void Died();
    virtual void RefillHealthStats();
    virtual void ConvertToWrapper(PlayerDataWrapper& record) const;
    virtual void SetData(const PlayerDataWrapper& playerDataWrapper);

    bool CheckIfImmuneToDamageInflicted(DamageEffect Effect) const;
    void TimedInvincibility();
    bool IsInvincible() const { return !_isDamageable; }

    // Temperature.
    void AddBodyTempModifier(float Modifier);
    void RemoveBodyTempModifier(float Modifier);
    void AddHeatResistance(float Resistance);
    void AddColdResistance(float Resistance);
    void RemoveHeatResistance(float Resistance);
    void RemoveColdResistance(float Resistance);
    // Swaps the offset of the previous weather for the new one's; equal weathers change nothing.
    void OnWeatherChanged(WeatherManager* Sender, const WeatherEventArgs& Args);
    const std::vector<float>& BodyTempModifiers() const { return _tempModifier; }
    const std::vector<float>& HeatResistances() const { return _heatResist; }
    const std::vector<float>& ColdResistances() const { return _coldResist; }
    // The initial body temperature plus the offsets in force, after the resistances.
    float TargetBodyTemperature() const { return _targetTemperature; }
    void RefreshTargetTemperature();
    void StartBodyTempAdjustment();
    void StopBodyTempAdjustment();
    bool IsTargetBodyTempReached(bool TargetIsHigher);
    // The weather manager this body listens to, if any.
    WeatherManager* WeatherSource() const;

protected:
    // The character's status handler, or none (objects and creatures without one).
    CharStatusHandler* StatusHandler() const;
    void ReceiveDamageEffect(DamageEffect Effect);
    // The stored data keeps a valid maximum; each fix is reported.
    int CheckedMaximum(const char* what, int value, int fallback) const;
    int CheckedCurrent(const char* what, int value, int maximum) const;

private:
    Engine::Routine TimedInvincibilityRoutine();
    Engine::Routine BodyTempAdjustment();
    void ChangeTemperatureList(std::vector<float>& list, float value, bool add);

    // A copy (an instantiated template) starts without a listener of its own.
    struct WeatherLink {
        Engine::Ref<WeatherManager> manager;
        Engine::ListenerId id = 0;
        WeatherLink() = default;
        WeatherLink(const WeatherLink&) {}
        WeatherLink& operator=(const WeatherLink&) { return *this; }
    };
    WeatherLink m_Weather;
    // The drift asked for while the body was inactive; OnEnable starts it.
    bool m_DriftWanted = false;
};
