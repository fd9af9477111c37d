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
