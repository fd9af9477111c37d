#pragma once

#include "combat/health/Health_Living.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class PlayerSetup;
class PlayerItemsDatabase;
class StorageDatabaseBase;

// The local player's health: head-up bars and overlays, maxima from the skill levels, hunger
// and thirst, over-weight as a status, hints, camera shake, knock-back, bubbles under water,
// death handed to the hub, and the vitals after a night's sleep.
class PlayerHealth : public Health_Living {
    QV_COMPONENT(PlayerHealth)

public:
    // Skill levels read from outside are held to this range.
    static constexpr int MaxSkillLevel = 40;

    Engine::Ref<PlayerSetup> _playerSetup;
    float MaxCarryWeight = 30.0f;
    float CriticalCarryWeightMult = 1.7f;
    bool staminaRegenStart = false;
    Engine::Ref<Engine::GameObject> underWaterBubble;
    Engine::Ref<Engine::GameObject> bubblesPrefab;
    // The effect of the last hit that got through the gate.
    DamageEffect lastDamageEffect = DamageEffect::None;

    void OnDestroy() override;

    void TemperatureHealthEffect() override;
    using Health_Living::Initialize;
    void Initialize(CharacterSetupBase* playerManager) override;
    void Initialize();
    bool ReceiveDamage(int amount, DamageEffect Effect) override;
    bool ReceiveDamage(int amount, KnockBack knockBack, DamageEffect Effect) override;
    void AddHealth(int amount) override;
    void ReduceHunger(int amount) override;
    void ReduceThirst(int amount) override;
    void Died() override;
    void AddBreath(int amount) override;
    bool AddStamina(int Amount, bool ResetStaminaRegen) override;
    void UnderWater(bool isUnderWater) override;
    void SetData(const PlayerDataWrapper& playerDataWrapper) override;

    void ResetMaxStats();
    void WakeUpStats();
    void OnOverEncumbered(bool Trigger, float Weight);

    // How often Initialize ran (spawn and respawns).
    int TimesInitialized() const { return m_Initialized; }
    // Whether the inventory's weight event reaches this body.
    bool ListensToInventory() const;

private:
    // Sets the bars' maxima to the working maxima.
    void RefreshBarMaxima();
    void ShowHint(std::string_view title, std::string_view text) const;

    struct InventoryLink {
        Engine::Ref<StorageDatabaseBase> storage;
        Engine::ListenerId id = 0;
        InventoryLink() = default;
        InventoryLink(const InventoryLink&) {}
        InventoryLink& operator=(const InventoryLink&) { return *this; }
    };
    InventoryLink m_Inventory;
    int m_Initialized = 0;
};
