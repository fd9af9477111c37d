#pragma once

#include "combat/health/IHealth.h"
#include "core/types/DamageType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <map>
#include <string>
#include <string_view>

class PlayerSetup;

// The player's health. So far the start-up and respawn steps; the vitals and damage come with
// the health's own work.
class PlayerHealth : public IHealth {
    QV_COMPONENT(PlayerHealth)

public:
    // Seconds of invincibility after spawning.
    float InvincibilityDuration = 3.0f;

    void Initialize(PlayerSetup* setup);
    void TimedInvincibility();
    bool IsInvincible() const;

    int TimesInitialized() const { return m_Initialized; }

    // Vitals as far as movement and footsteps use them.
    float maxHealth = 100.0f;
    float currentHealth = 100.0f;
    int maxStamina = 100;
    int currentStamina = 100;
    bool isDead = false;
    bool IsRunning = false;
    bool isUnderWater = false;

    // A cost larger than the stamina left is refused whole.
    bool AddStamina(int Amount, bool ResetStaminaRegen);
    // A named continuous drain; a name already registered keeps its first amount.
    void StartStaminaDeter(std::string_view DeterName, int Amount);
    void StopStaminaDeter(std::string_view DeterName);
    bool HasStaminaDeter(std::string_view DeterName) const;
    void UnderWater(bool value);
    // True when the body is dead afterwards.
    bool ReceiveDamage(float amount, Global::Types::DamageType::DamageEffect Effect);
    Global::Types::DamageType::DamageEffect lastDamageEffect = Global::Types::DamageType::DamageEffect::None;

private:
    Engine::Ref<PlayerSetup> m_Setup;
    int m_Initialized = 0;
    double m_InvincibleUntil = -1.0;
    std::map<std::string, int, std::less<>> m_StaminaDeters;
};
