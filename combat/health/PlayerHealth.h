#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PlayerSetup;

// The player's health. So far the start-up and respawn steps; the vitals and damage come with
// the health's own work.
class PlayerHealth : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerHealth)

public:
    // Seconds of invincibility after spawning.
    float InvincibilityDuration = 3.0f;
    // Set when the body died.
    bool isDead = false;

    void Initialize(PlayerSetup* setup);
    void TimedInvincibility();
    bool IsInvincible() const;

    int TimesInitialized() const { return m_Initialized; }

private:
    Engine::Ref<PlayerSetup> m_Setup;
    int m_Initialized = 0;
    double m_InvincibleUntil = -1.0;
};
