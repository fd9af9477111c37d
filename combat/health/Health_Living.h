#pragma once

#include "combat/health/IHealth.h"

#include <map>
#include <string>
#include <string_view>

// The health of living bodies: the loops that move the vitals on their own (regeneration,
// hunger and thirst, breath, stamina with named drains) and the difficulty's speeds.
class Health_Living : public IHealth {
public:
    float healthRegenTimer = 1.0f;
    bool isHealthRegenerating = false;
    float hungerDeterTimer = 5400.0f;
    bool isHungerDeteriorating = false;
    float thirstDeterTimer = 1800.0f;
    bool isThirstDeteriorating = false;
    float breathRegenDelay = 3.0f;
    float breathRegenTimer = 10.0f;
    bool isBreathRegenerating = false;
    float breathDeterTimer = 15.0f;
    bool isBreathDeteriorating = false;
    float staminaRegenDelay = 3.0f;
    float staminaRegenTimer = 15.0f;
    bool isStaminaRegenerating = false;
    float staminaDeterTimer = 20.0f;
    bool isStaminaDeteriorating = false;
    bool IsRunning = false;
    std::map<std::string, int, std::less<>> _staminaDeters;
    Engine::Coroutine eHealthRegen, eHungerDeter, eThirstDeter, eBreathRegen, eBreathDeter, eStaminaRegen,
        eStaminaDeter;


    using IHealth::Initialize;
    void Initialize(CharacterSetupBase* BaseSetup) override;
    void RefillHealthStats() override;
    void ConvertToWrapper(PlayerDataWrapper& record) const override;
    void SetData(const PlayerDataWrapper& playerDataWrapper) override;
    virtual void AddBreath(int amount);
    // A cost larger than the stamina left is refused whole.
    virtual bool AddStamina(int Amount, bool ResetStaminaRegen);
    virtual void UnderWater(bool isUnderWater);

    bool CheckStamina(int Amount) const { return currentStamina + Amount >= 0; }
    // A name already registered keeps its first amount.
    void StartStaminaDeter(std::string_view DeterName, int Amount);
    void StopStaminaDeter(std::string_view DeterName);
    bool HasStaminaDeter(std::string_view DeterName) const { return _staminaDeters.contains(DeterName); }

    void StartHealthRegen();
    void StartHungerDeter();
    void StartThirstDeter();
    void StartBreathRegen(float startDelay);
    void StartBreathDeter();
    void StartStaminaRegen(float startDelay);
    void StopHealthRegen();
    void StopHungerDeter();
    void StopThirstDeter();
    void StopBreathRegen();
    void StopBreathDeter();
    void StopStaminaRegen();
    void StopStaminaDeterEnum();

    // The serialised decline periods, before the difficulty scales them.
    float BaseHungerDeterTimer() const { return m_BaseHungerDeterTimer; }
    float BaseThirstDeterTimer() const { return m_BaseThirstDeterTimer; }

private:
    Engine::Routine HealthRegenLoop();
    Engine::Routine HungerDeterLoop();
    Engine::Routine ThirstDeterLoop();
    Engine::Routine BreathRegenLoop(float startDelay);
    Engine::Routine BreathDeterLoop();
    Engine::Routine StaminaRegenLoop(float startDelay);
    Engine::Routine StaminaDeterLoop();
    void Stop(Engine::Coroutine& handle, bool& flag);

    // Kept apart so that a second Initialize scales the serialised values again, never its own result.
    float m_BaseHungerDeterTimer = 5400.0f;
    float m_BaseThirstDeterTimer = 1800.0f;
    bool m_BaseTimersKept = false;
};
