/*
 * Adds the player's own reactions to the vitals handled by Health_Living: screen bars, hints,
 * camera shake, knockback, carry weight and death. Initialize binds the bars, derives the maxima
 * from skill levels, refills, starts the drains and subscribes to the item database; it may run
 * again on the same object. The damage, stamina and temperature overrides call the base first and
 * react to its outcome. A fatal hit passes from ReceiveDamage through Died to the PlayerSetup, and
 * isDead keeps the death steps from repeating until Initialize clears it.
 */
#include "combat/health/PlayerHealth.h"

#include "combat/status/CharStatusHandler.h"
#include "combat/status/UiCharStatusDisplay.h"
#include "core/common/Debugging.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/storage/StorageDatabaseBase.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "game/progression/PlayerStats.h"
#include "save/PlayerDataWrapper.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/UIAnimationImageFader.h"

#include <string>

using Global::Debugging;
using StatusType = Global::Types::CharStatusTypes::CharStatusType;
using StatusIntensity = Global::Types::CharStatusTypes::CharStatusIntensity;

void PlayerHealth::OnDestroy()
{
    // The listener's lambda captures this, so it has to leave the event before the object goes. A
    // storage that is already gone yields null and needs no removal.
    if (StorageDatabaseBase* inventory = m_Inventory.storage.Get()) inventory->OnOverEncumbered.RemoveListener(m_Inventory.id);
    m_Inventory.storage.Reset();
    m_Inventory.id = 0;
    IHealth::OnDestroy();
}

// An id of 0 stands for no subscription. The storage is checked as well because it can disappear
// while the id is still held.
bool PlayerHealth::ListensToInventory() const { return m_Inventory.id != 0 && m_Inventory.storage.Get() != nullptr; }

void PlayerHealth::ShowHint(std::string_view title, std::string_view text) const
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip(title, text, ToolTipManager::UiClickType::Error);
}

// Runs the start-up again with the setup already held in _playerSetup.
void PlayerHealth::Initialize() { Initialize(_playerSetup.Get()); }

void PlayerHealth::Initialize(CharacterSetupBase* playerManager)
{
    ++m_Initialized;
    Health_Living::Initialize(playerManager);
    isDead = false;
    // The cast gives null for a setup that is not a PlayerSetup; knockback and the setup's own
    // Died call are then skipped.
    _playerSetup = dynamic_cast<PlayerSetup*>(playerManager);
    healthType = HealthTypes::Player;
    subHealthType = SubHealthTypes::Player_Normal;
    itemDropType = DropType::None;

    if (UiCharStatusDisplay* display = UiCharStatusDisplay::Instance.Get()) {
        // Each binding is created only while empty, so a repeated Initialize keeps the existing
        // bars. Without a status display they stay unbound, and the later bar updates skip them.
        if (!m_HealthSlider) m_HealthSlider.emplace(display->HealthSlider.Get(), static_cast<float>(maxHealth));
        if (!m_HungerSlider) m_HungerSlider.emplace(display->HungerSlider.Get(), static_cast<float>(maxHunger));
        if (!m_ThirstSlider) m_ThirstSlider.emplace(display->ThirstSlider.Get(), static_cast<float>(maxThirst));
        if (!m_StaminaSlider) m_StaminaSlider.emplace(display->StaminaSlider.Get(), static_cast<float>(maxStamina));
        if (!m_BreathSlider) m_BreathSlider.emplace(display->OxygenSlider.Get(), static_cast<float>(maxBreath));
        if (!m_TemperatureSlider)
            m_TemperatureSlider.emplace(display->TemperatureSlider.Get(), Temperatures::CriticalBodyTemperature_Low,
                                        Temperatures::CriticalBodyTemperature_High);
        if (!m_DamageIndicator) m_DamageIndicator = display->DamageIndicator;
        if (!m_FreezingTempIndicator) m_FreezingTempIndicator = display->FreezingIndicator;
        if (!m_OxygenIndicator) m_OxygenIndicator = display->OxygenIndicator;
    }
    RefreshBarMaxima();
    // The maxima are settled from the skill levels before the refill and before hunger and thirst
    // start to drain.
    ResetMaxStats();
    RefillHealthStats();
    StartHungerDeter();
    StartThirstDeter();

    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    // Subscribes only when the database differs from the remembered one. Repeating Initialize
    // therefore adds no second listener, which would handle each event twice, and a replaced
    // database loses its old listener first.
    if (inventory != nullptr && m_Inventory.storage.Get() != inventory) {
        if (StorageDatabaseBase* old = m_Inventory.storage.Get()) old->OnOverEncumbered.RemoveListener(m_Inventory.id);
        m_Inventory.storage = inventory;
        m_Inventory.id = inventory->OnOverEncumbered.AddListener(
            [this](const StorageDatabaseBase::OnStorageOverEncumbered& e) { OnOverEncumbered(e.Trigger, e.Weight); },
            this);
    }
    if (inventory != nullptr) {
        // The cap is set and the listener is in place before the event is raised, so the answer
        // reaches OnOverEncumbered.
        inventory->WeightCap = MaxCarryWeight;
        // Death cleared the statuses; what the player still carries asks for its weight again.
        inventory->RaiseOverEncumberedEvent();
    }
}

void PlayerHealth::RefreshBarMaxima()
{
    if (m_HealthSlider) m_HealthSlider->SetMaxValue(static_cast<float>(maxHealth));
    if (m_HungerSlider) m_HungerSlider->SetMaxValue(static_cast<float>(maxHunger));
    if (m_ThirstSlider) m_ThirstSlider->SetMaxValue(static_cast<float>(maxThirst));
    if (m_StaminaSlider) m_StaminaSlider->SetMaxValue(static_cast<float>(maxStamina));
    if (m_BreathSlider) m_BreathSlider->SetMaxValue(static_cast<float>(maxBreath));
}

// Recomputes the maxima and the health regeneration from the skill levels, pushes the maxima to
// the bars and restarts the three regenerations. It assigns no current vital itself.
void PlayerHealth::ResetMaxStats()
{
    using Stat = PlayerStats::PlayerStatsList;
    const PlayerStats* stats = PlayerStats::Instance.Get();
    const auto level = [&](Stat stat, const char* name) {
        // Without PlayerStats each level counts as 0, which leaves the initial maxima and no
        // health regeneration.
        const int raw = stats != nullptr ? stats->GetStatLevel(stat) : 0;
        const int fixed = Engine::Mathf::Clamp(raw, 0, MaxSkillLevel);
        if (fixed != raw)
            Debugging::Print(Debugging::MessageLevel::Warning, "Player skills",
                             std::string(name) + " level " + std::to_string(raw) + " is outside 0..40; " +
                                 std::to_string(fixed) + " is used",
                             {}, gameObject()->name);
        return fixed;
    };
    // Each level adds two points: an initial 100 at level 10 gives 120. A level of -3 is clamped
    // to 0 and gives 100.
    maxHealth = Initial_MaxHealth + 2 * level(Stat::MaxHealth, "MaxHealth");
    maxHunger = Initial_MaxHunger + 2 * level(Stat::Hunger, "Hunger");
    maxThirst = Initial_MaxThirst + 2 * level(Stat::Thirst, "Thirst");
    maxStamina = Initial_MaxStamina + 2 * level(Stat::Stamina, "Stamina");
    maxBreath = Initial_MaxBreath + 2 * level(Stat::Oxygen, "Oxygen");
    // The level is used directly here, without the doubling; at 0, a hit does not restart
    // regeneration.
    healthRegen = level(Stat::HealthRegen, "HealthRegen");
    RefreshBarMaxima();
    StartHealthRegen();
    StartStaminaRegen(0.0f);
    StartBreathRegen(0.0f);
}

void PlayerHealth::SetData(const PlayerDataWrapper& playerDataWrapper)
{
    Health_Living::SetData(playerDataWrapper);
    RefreshBarMaxima();
    // The bars took their values before their maxima moved.
    if (m_HealthSlider) m_HealthSlider->SetValue(static_cast<float>(currentHealth));
    if (m_HungerSlider) m_HungerSlider->SetValue(static_cast<float>(currentHunger));
    if (m_ThirstSlider) m_ThirstSlider->SetValue(static_cast<float>(currentThirst));
    if (m_StaminaSlider) m_StaminaSlider->SetValue(static_cast<float>(currentStamina));
    if (m_BreathSlider) m_BreathSlider->SetValue(static_cast<float>(currentBreath));
}

bool PlayerHealth::ReceiveDamage(int amount, DamageEffect Effect)
{
    const int before = currentHealth;
    const bool dead = Health_Living::ReceiveDamage(amount, Effect);
    // The effect is kept when the hit changed health or was fatal, so a hit without result leaves
    // the previous one. It is stored before Died runs, so the death steps can already read it.
    if (currentHealth != before || dead) lastDamageEffect = Effect;
    // The limit is in plain points, not a share of maxHealth: with a maximum of 180 the hint still
    // waits for 25.
    if (currentHealth <= 25) ShowHint("Low health", "I'm not feeling well");
    if (const PlayerSetup* player = PlayerSetup::Instance.Get()) {
        if (PlayerCamera* camera = player->CharacterCam.Get()) camera->CameraShake(CamControlExtension::CamShakeType::Damaged);
    }
    if (dead) {
        Died();
        return true;
    }
    // Regeneration ends at a full bar; a hit starts it again.
    if (healthRegen > 0 && currentHealth < before) StartHealthRegen();
    return false;
}

bool PlayerHealth::ReceiveDamage(int amount, KnockBack knockBack, DamageEffect Effect)
{
    const bool dead = Health_Living::ReceiveDamage(amount, knockBack, Effect);
    if (!dead) {
        // Only a survivor is pushed, so a body that has just died gets no knockback movement.
        if (const PlayerSetup* player = _playerSetup.Get()) {
            if (PlayerMovement* movement = player->CharacterMovement.Get()) movement->KnockedBack(knockBack);
        }
    }
    return dead;
}

void PlayerHealth::AddHealth(int amount) { Health_Living::AddHealth(amount); }
void PlayerHealth::ReduceHunger(int amount) { Health_Living::ReduceHunger(amount); }
void PlayerHealth::ReduceThirst(int amount) { Health_Living::ReduceThirst(amount); }
void PlayerHealth::AddBreath(int amount) { Health_Living::AddBreath(amount); }

bool PlayerHealth::AddStamina(int Amount, bool ResetStaminaRegen)
{
    // The base decides whether the cost is accepted; its false both triggers the hint and goes
    // back to the caller.
    const bool done = Health_Living::AddStamina(Amount, ResetStaminaRegen);
    if (!done) ShowHint("Stamina depleted", "I need to rest");
    return done;
}

void PlayerHealth::TemperatureHealthEffect()
{
    Health_Living::TemperatureHealthEffect();
    if (_isFreezingInflicted) ShowHint("It's cold", "I should get near a heat source. Campfire might be useful");
}

void PlayerHealth::Died()
{
    // Further fatal hits on a body already marked dead stop here, so the refill and the setup's
    // Died call are not repeated.
    if (isDead) return;
    Health_Living::Died();
    // The refill is done before the setup is told of the death, so player->Died() starts with it
    // complete.
    RefillHealthStats();
    if (PlayerSetup* player = _playerSetup.Get()) player->Died();
}

void PlayerHealth::UnderWater(bool value)
{
    Health_Living::UnderWater(value);
    // Any earlier bubble is destroyed first, whatever the new value. Two calls with true in a row
    // thus leave one bubble, and surfacing leaves none.
    if (Engine::GameObject* bubble = underWaterBubble.Get()) Engine::Destroy(bubble);
    underWaterBubble.Reset();
    if (!value) return;
    if (const Engine::GameObject* prefab = bubblesPrefab.Get()) {
        Engine::GameObject* bubble = Engine::Instantiate(prefab, transform(), false);
        bubble->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        underWaterBubble = bubble;
    }
}

void PlayerHealth::OnOverEncumbered(bool Trigger, float Weight)
{
    CharStatusHandler* handler = StatusHandler();
    if (!Trigger) {
        if (handler != nullptr) handler->RemoveStatus(StatusType::OverEncumbered);
        return;
    }
    // The comparison is strict: a weight exactly at MaxCarryWeight times CriticalCarryWeightMult
    // still counts as Low.
    const StatusIntensity intensity =
        Weight > MaxCarryWeight * CriticalCarryWeightMult ? StatusIntensity::Medium : StatusIntensity::Low;
    if (handler != nullptr) handler->AddCharacterStatus(StatusType::OverEncumbered, intensity);
    ShowHint("My inventory is too heavy", "I should reduce my items");
}

// Sets health and stamina to full but hunger and thirst to a quarter, by integer division: a
// maximum of 130 gives 32. Breath and temperature are not touched.
void PlayerHealth::WakeUpStats()
{
    SetCurrentHealth(maxHealth);
    SetCurrentHunger(maxHunger / 4);
    SetCurrentThirst(maxThirst / 4);
    SetCurrentStamina(maxStamina);
}
