#include "combat/health/PlayerHealth.h"

#include "engine/core/Time.h"
#include "game/player/PlayerSetup.h"

void PlayerHealth::Initialize(PlayerSetup* setup)
{
    m_Setup = setup;
    ++m_Initialized;
}

void PlayerHealth::TimedInvincibility() { m_InvincibleUntil = Engine::Time::timeAsDouble() + InvincibilityDuration; }

bool PlayerHealth::IsInvincible() const { return Engine::Time::timeAsDouble() < m_InvincibleUntil; }

bool PlayerHealth::AddStamina(int Amount, bool ResetStaminaRegen)
{
    (void)ResetStaminaRegen;
    const int next = currentStamina + Amount;
    if (next < 0) return false;
    currentStamina = next > maxStamina ? maxStamina : next;
    return true;
}

void PlayerHealth::StartStaminaDeter(std::string_view DeterName, int Amount)
{
    m_StaminaDeters.try_emplace(std::string(DeterName), Amount);
}

void PlayerHealth::StopStaminaDeter(std::string_view DeterName)
{
    if (const auto it = m_StaminaDeters.find(DeterName); it != m_StaminaDeters.end()) m_StaminaDeters.erase(it);
}

bool PlayerHealth::HasStaminaDeter(std::string_view DeterName) const { return m_StaminaDeters.contains(DeterName); }

void PlayerHealth::UnderWater(bool value) { isUnderWater = value; }

bool PlayerHealth::ReceiveDamage(float amount, Global::Types::DamageType::DamageEffect Effect)
{
    if (isDead) return true;
    lastDamageEffect = Effect;
    currentHealth -= amount;
    if (currentHealth <= 0.0f) {
        currentHealth = 0.0f;
        isDead = true;
    }
    return isDead;
}
