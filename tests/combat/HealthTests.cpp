/*
 * Checks the player's health through a fully spawned body: damage and its statuses, stamina,
 * breath, hunger, encumbrance, saving and body temperature. The tests spawn a player, call the
 * health component or raise an event it listens to, usually run some frames, then read back
 * values, active statuses, tooltips and overlays. Starting values are often written straight into
 * fields to reach a state in one step. Tests that spawn once per table row destroy the body and
 * run a frame before the next row, so each row starts with a new player.
 */
#include "combat/HealthTestWorld.h"

#include "content/DatabaseContent.h"
#include "content/HealthContent.h"
#include "content/ItemContent.h"
#include "core/data/ItemDatabase.h"
#include "game/camera/CamControlExtension.h"
#include "game/startup/GameplayManager.h"
#include "save/PlayerDataWrapper.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "ui/widgets/UIAnimationImageFader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using TestSupport::HealthTestWorld;

namespace {

class HealthTest : public HealthTestWorld {};

// ReceiveDamage answers true when the player ends up without health, so false covers a refused
// hit, a survived one and healing. That is why each row also checks the remaining health and the
// Wet status. In the lethal row 10 - 30 falls below 0, the answer is true and the refill makes the
// health read 100.
TEST_F(HealthTest, ReceiveDamage_TheGateRefusesAndLetsThrough)
{
    struct Case {
        const char* name;
        int start;
        int amount;
        bool invincible;
        bool immune;
        bool answer;
        int after;
    };
    const std::vector<Case> cases{
        {"invincible", 100, 30, true, false, false, 100},
        {"immune", 100, 30, false, true, false, 100},
        {"0 at full health", 100, 0, false, false, false, 100},
        {"0 at no health", 0, 0, false, false, true, 100},  // the player's death refills the body
        {"negative heals to the maximum", 50, -80, false, false, false, 100},
        {"a lethal hit", 10, 30, false, false, true, 100},  // the player's death refills the body
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnPlayer(!c.invincible);
        health->ImmuneToEffects = c.immune ? std::vector<Effect>{Effect::Water} : std::vector<Effect>{};
        // Set directly, so a start of 0 can be arranged without a hit that would already run the
        // death.
        health->currentHealth = c.start;
        // Water makes the player wet for certain, so the status shows whether the hit got through.
        EXPECT_EQ(health->ReceiveDamage(c.amount, Effect::Water), c.answer);
        EXPECT_EQ(health->CurrentHealth(), c.after);
        // Wet is expected when the hit was neither refused nor deadly. The hit of 0 and the
        // healing of 80 both count as getting through, so they wet the player too.
        EXPECT_EQ(statuses->HasStatus(StatusType::Wet), !c.invincible && !c.immune && !c.answer);
        Engine::Destroy(setup->gameObject());
        // One frame lets the destruction take effect before the next row spawns its own player.
        Seconds(Step);
    }
}

TEST_F(HealthTest, ReceiveDamage_EffectsRollTheirStatusesInOrder)
{
    auto random = ScriptRandom();
    SpawnPlayer();
    // Burning is certain (50 < 100), Bleeding succeeds below 5.
    random->QueueInts({50, 4});
    // The order of the queue matters: 50 goes to Burning and 4 to Bleeding. Swapped, Bleeding
    // would get 50 and fail, since it needs less than 5.
    health->ReceiveDamage(10, Effect::Explosion);
    EXPECT_TRUE(statuses->HasStatus(StatusType::Burning));
    EXPECT_TRUE(statuses->HasStatus(StatusType::Bleeding));
    EXPECT_EQ(random->QueuedInts(), 0u) << "two independent rolls";

    // Even rolls of 0 break no bone here, and the emptied queue shows that both were still drawn.
    random->QueueInts({0, 0});
    health->ReceiveDamage(1, Effect::Crash);
    EXPECT_FALSE(statuses->HasStatus(StatusType::BrokenLeg));
    EXPECT_FALSE(statuses->HasStatus(StatusType::BrokenArm));
    EXPECT_EQ(random->QueuedInts(), 0u);

    // An effect without a status of its own is reported as an error, but the 5 points of damage
    // are still taken in full.
    const int before = health->CurrentHealth();
    health->ReceiveDamage(5, Effect::Acid);
    EXPECT_EQ(health->CurrentHealth(), before - 5);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Can't receive damage effect"));
}

// Both hits return false, the first because it is refused and the second because the player
// survives it, so only the health tells them apart. The first lands after 49 frames, 4.9 s, and
// the second after 52 frames, 5.2 s, one on each side of the 5 s limit.
TEST_F(HealthTest, TimedInvincibility_LastsFiveSecondsAfterSpawn)
{
    SpawnPlayer(false);
    Seconds(4.9f);
    EXPECT_FALSE(health->ReceiveDamage(10, Effect::None));
    EXPECT_EQ(health->CurrentHealth(), 100);
    Seconds(0.3f);
    EXPECT_FALSE(health->ReceiveDamage(10, Effect::None));
    EXPECT_EQ(health->CurrentHealth(), 90);
}

// ReduceHunger and ReduceThirst add their argument: -1 takes hunger from 1 to 0, and 20 feeds the
// player. Starving is added on reaching 0, and a further -1 at 0 must not add it again.
TEST_F(HealthTest, HungerAndThirst_StatusesOnTheEdgesOnly)
{
    SpawnPlayer();
    health->SetCurrentHunger(1);
    health->ReduceHunger(-1);
    EXPECT_TRUE(statuses->HasStatus(StatusType::Starving));
    health->ReduceHunger(-1);
    EXPECT_EQ(statuses->GetActiveStatus().size(), 1u) << "no second Starving at 0";
    health->RefillHealthStats();
    EXPECT_TRUE(statuses->HasStatus(StatusType::Starving)) << "a refill leaves it";
    health->SetCurrentThirst(0);
    health->ReduceThirst(5);
    EXPECT_FALSE(statuses->HasStatus(StatusType::Dehydrated));
    // The refill raised hunger but left Starving active. Going back to 0 first lets the next call
    // cross the edge upwards, which is what removes the status.
    health->SetCurrentHunger(0);
    health->ReduceHunger(20);
    EXPECT_FALSE(statuses->HasStatus(StatusType::Starving));
}

// Below 35 health the overlay's target opacity is 1 - health / 35. The hit leaves 60 - 30 = 30,
// which gives about 0.14, and healing by 6 gives 36, above the limit, so the target drops to 0.
// The flash is separate: it shows at full opacity for a moment while the target stays at its low
// value.
TEST_F(HealthTest, DamageOverlay_FollowsLowHealth)
{
    SpawnPlayer();
    UIAnimationImageFader* overlay = display->DamageIndicator.Get();
    health->currentHealth = 60;
    health->ReceiveDamage(30, Effect::None);
    EXPECT_NEAR(overlay->_targetOpacity, 1.0f - 30.0f / 35.0f, 1e-5f);
    Engine::Runtime::Step(0.001f);  // the flash shows at the end of the next frame
    EXPECT_FLOAT_EQ(overlay->CurrentColor().a, 1.0f) << "the one-shot flash";
    health->AddHealth(6);
    EXPECT_FLOAT_EQ(overlay->_targetOpacity, 0.0f);
}

// ---- living loops

TEST_F(HealthTest, AddStamina_RefusesACostWholeAndResetsRegeneration)
{
    struct Case {
        int stamina;
        bool allowed;
        int after;
    };
    // The cost is 20. With 15 it is refused and nothing is taken, not even the 15 that are there;
    // with exactly 20 it is allowed and leaves 0.
    for (const Case c : {Case{15, false, 15}, Case{20, true, 0}}) {
        SCOPED_TRACE(c.stamina);
        SpawnPlayer();
        // This half second and the 2.8 s below make 3.3 s since the spawn but only 2.8 s since the
        // cost. A 3 s wait restarted by the cost is therefore still running at the check, while
        // one left alone is over.
        Seconds(0.5f);
        health->currentStamina = c.stamina;
        EXPECT_EQ(health->AddStamina(-20, true), c.allowed);
        EXPECT_EQ(health->CurrentStamina(), c.after);
        if (!c.allowed) {
            EXPECT_EQ(tips->LastTitle(), "Stamina depleted");
        }
        Seconds(2.8f);
        if (c.allowed) EXPECT_EQ(health->CurrentStamina(), 0) << "regeneration waits 3 s";
        else EXPECT_GT(health->CurrentStamina(), 15) << "a refused cost does not reset regeneration";
        // Now 3.3 s have passed since the cost, so regeneration must have begun in both rows.
        Seconds(0.5f);
        EXPECT_GT(health->CurrentStamina(), c.after);
        Engine::Destroy(setup->gameObject());
        Seconds(Step);
    }
}

// Drains are kept by name and taken together in one tick. The first start ticks at once, 100 - 2 =
// 98; the next tick takes 2 + 3 and gives 93. Had the second Running replaced or joined the first,
// the result would be lower.
TEST_F(HealthTest, StaminaDrains_SumByNameAndHandBackToRegeneration)
{
    SpawnPlayer();
    health->StartStaminaDeter("Running", 2);
    health->StartStaminaDeter("Swimming", 3);
    health->StartStaminaDeter("Running", 7);
    EXPECT_EQ(health->CurrentStamina(), 98) << "the first tick runs at once";
    Seconds(0.2f);
    EXPECT_EQ(health->CurrentStamina(), 93) << "2 + 3, the second Running keeps its first amount";
    // One stop is enough although Running was started twice, because the repeated start added
    // nothing. Only Swimming's 3 is left for the next tick, 93 - 3 = 90.
    health->StopStaminaDeter("Running");
    Seconds(0.2f);
    EXPECT_EQ(health->CurrentStamina(), 90);
    health->StopStaminaDeter("Swimming");
    // Stopping the last drain starts the same 3 s wait as a paid cost: nothing comes back at 2.9
    // s, but something has at 3.4 s.
    Seconds(2.9f);
    EXPECT_EQ(health->CurrentStamina(), 90);
    Seconds(0.5f);
    EXPECT_GT(health->CurrentStamina(), 90);
}

// A full breath of 100 points lasts about 15 s, so 2 s under water cost 13 to 14 points. Coming up
// starts a 3 s wait before breath returns, and going under again ends that wait and resumes the
// loss.
TEST_F(HealthTest, Breath_DrownsAfterFifteenSecondsAndWaitsAfterSurfacing)
{
    constexpr float dt = 0.01f;  // finer than a breath step
    SpawnPlayer();
    health->UnderWater(true);
    Seconds(2.0f, dt);
    const int dived = health->CurrentBreath();
    EXPECT_NEAR(dived, 100 - 14, 2);
    health->UnderWater(false);
    Seconds(2.0f, dt);
    EXPECT_EQ(health->CurrentBreath(), dived) << "no breath back within 3 s";
    health->UnderWater(true);
    Seconds(1.0f, dt);
    EXPECT_LT(health->CurrentBreath(), dived);
    health->UnderWater(false);
    // Long enough for the 3 s wait and the whole refill, so the next dive starts from exactly 100.
    Seconds(8.0f, dt);
    EXPECT_EQ(health->CurrentBreath(), 100);
    EXPECT_FALSE(health->isBreathRegenerating) << "regeneration ends at the maximum";

    health->UnderWater(true);
    // 14 s and then 16 s lie on both sides of the 15 s limit, which leaves room for rounding to
    // whole frames.
    Seconds(14.0f, dt);
    EXPECT_FALSE(health->isDead);
    Seconds(2.0f, dt);
    EXPECT_TRUE(health->isDead) << "the last point takes the whole health";
}

TEST_F(HealthTest, HungerSpeed_FollowsTheDifficultyWithoutCompounding)
{
    // The difficulty has to be set before the spawn, because the check right after it already
    // expects the adjusted timer.
    auto* game = GameObject::Create("Game")->AddComponent<GameplayManager>();
    game->GameDifficulty.SetDifficulty(Global::Types::DifficultyType::Difficulty::Easy1);
    SpawnPlayer();
    EXPECT_FLOAT_EQ(health->hungerDeterTimer, 8100.0f);
    // Dying and respawning sets the hunger timer up again. It has to be worked out from the
    // unscaled value; scaling the current 8100 once more would shift it with every death.
    setup->Died();
    setup->Respawn();
    EXPECT_FLOAT_EQ(health->hungerDeterTimer, 8100.0f);
    const int hunger = health->CurrentHunger();
    // 8100 s for 100 points is 81 s a point. Frames of 0.25 s reach 80.5 s, just short of the
    // first loss, and the next second passes it.
    Seconds(80.5f, 0.25f);
    EXPECT_EQ(health->CurrentHunger(), hunger);
    Seconds(1.0f, 0.25f);
    EXPECT_EQ(health->CurrentHunger(), hunger - 1) << "81 s per point";
}

// The first hit is healed by the loop that has run since the spawn. The second comes when health
// is back at its maximum and nothing is left to restore, so it shows that a later hit gets
// regeneration going again.
TEST_F(HealthTest, Regeneration_RestartsAfterAHit)
{
    stats->Level_HealthRegen = 3;
    SpawnPlayer();
    health->healthRegenTimer = 10.0f;
    health->ReceiveDamage(30, Effect::None);
    EXPECT_EQ(health->CurrentHealth(), 70);
    // The loop started at spawn still waits out its first, slower step.
    Seconds(8.0f);
    EXPECT_EQ(health->CurrentHealth(), 100);
    health->ReceiveDamage(30, Effect::None);
    // Much shorter than the 8 s above, because there is no old, slower wait left to finish: all 30
    // points must return within 1.5 s.
    Seconds(1.5f);
    EXPECT_EQ(health->CurrentHealth(), 100) << "a second hit regenerates too";
}

// ---- player

TEST_F(HealthTest, PlayerInitialize_TwiceKeepsOneListenerEachAndBarsFollowTheMaxima)
{
    // Levels are set before the spawn because the maxima are worked out during initialisation.
    // Each level is worth 2 points here: ten give a maximum health of 120 and one gives a maximum
    // hunger of 102.
    stats->Level_MaxHealth = 10;
    stats->Level_Hunger = 1;
    SpawnPlayer();
    // SpawnPlayer has already initialised the player, so this is a second run. It must not add its
    // listeners again, or each weather or weight change would be handled twice.
    health->Initialize(setup);
    EXPECT_EQ(weather->OnWeatherChange.ListenerCount(), 1u);
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->OnOverEncumbered.ListenerCount(), 1u);
    EXPECT_FLOAT_EQ(inventory->WeightCap, 30.0f);
    EXPECT_EQ(health->maxHealth, 120);
    EXPECT_FLOAT_EQ(display->HealthSlider->maxValue(), 120.0f);
    EXPECT_FLOAT_EQ(display->TemperatureSlider->minValue(), 35.0f);
    EXPECT_FLOAT_EQ(display->TemperatureSlider->maxValue(), 38.0f);

    health->WakeUpStats();
    // The division is between whole numbers, so 25.5 becomes 25.
    EXPECT_EQ(health->CurrentHunger(), 25) << "102 / 4";
    Engine::Destroy(setup->gameObject());
    Seconds(Step);
    // The weather object outlives the player, so a listener left behind would be called for a body
    // that no longer exists.
    EXPECT_EQ(weather->OnWeatherChange.ListenerCount(), 0u) << "gone with the body";
}

// Both hits exceed the full health and both answer true, but the player is already dead at the
// second, so the death must not run again. The number of captured messages titled "Player died"
// shows this, since the health reads as full either way.
TEST_F(HealthTest, PlayerDied_RunsTheHubsDeathOnce)
{
    SpawnPlayer();
    EXPECT_TRUE(health->ReceiveDamage(200, Effect::None));
    EXPECT_EQ(health->CurrentHealth(), health->maxHealth) << "refilled before it is saved";
    EXPECT_TRUE(health->ReceiveDamage(200, Effect::None));
    int deaths = 0;
    for (const auto& m : reports.messages) deaths += m.title == "Player died" ? 1 : 0;
    EXPECT_EQ(deaths, 1);
    const CamControlExtension* effects = setup->CharacterCam->CamControlExtension.Get();
    ASSERT_NE(effects, nullptr);
    bool shaken = false;
    // Comparing floats with == works here because 0.75 has an exact binary form.
    for (const auto& motion : effects->Controllers()) shaken = shaken || motion->Intensity == 0.75f;
    EXPECT_TRUE(shaken) << "a hit shakes the camera as damage";
}

// The event is raised by hand with the overweight flag and the weight, so no items are needed.
// Over the limit, 60 gives Medium and 45 gives Low.
TEST_F(HealthTest, OverEncumbered_FollowsTheWeightAtTheRequestedIntensity)
{
    SpawnPlayer();
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    MovementBase* movement = setup->CharacterMovement.Get();
    // High stands for no status at all, which works because none of the expected values is High.
    const auto intensity = [&] {
        ExecutorPtr active;
        return statuses->HasStatus(StatusType::OverEncumbered, active) ? active->CharStatus->EffectIntensity
                                                                       : Intensity::High;
    };
    inventory->OnOverEncumbered.Raise({true, 60.0f});
    EXPECT_EQ(intensity(), Intensity::Medium) << "a new status starts where it was asked";
    EXPECT_FLOAT_EQ(movement->_speedMultiplier, 0.5f);
    inventory->OnOverEncumbered.Raise({true, 45.0f});
    EXPECT_EQ(intensity(), Intensity::Low);
    EXPECT_FLOAT_EQ(movement->_speedMultiplier, 1.0f) << "Low has no slow-down: undone at once";
    // Low lifts the slow-down but still forbids sprinting; that ends only when the status itself
    // is removed.
    EXPECT_FALSE(movement->_canSprintStatusEffect());
    EXPECT_EQ(tips->LastTitle(), "My inventory is too heavy");
    inventory->OnOverEncumbered.Raise({false, 10.0f});
    EXPECT_FALSE(statuses->HasStatus(StatusType::OverEncumbered));
    EXPECT_TRUE(movement->_canSprintStatusEffect());
}

// Here the weight comes from real items, and every way of taking them must update the status by
// itself. Each row goes from 30 units to 20 and then to 5, that is 60, 40 and 10 kg.
TEST_F(HealthTest, OverEncumbered_FollowsEveryKindOfRemoval)
{
    Content::RegisterItemContent();
    Content::AddGameDatabases(GameObject::Create("Databases"));
    SpawnPlayer();
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    const int floors = ItemDatabase::Instance->GetItemID("Floor_Wood");
    ASSERT_GE(floors, 0);
    // An empty optional means that the status is absent, so the last check of each row can tell
    // that apart from every intensity.
    const auto intensity = [&]() -> std::optional<Intensity> {
        ExecutorPtr active;
        if (!statuses->HasStatus(StatusType::OverEncumbered, active)) return std::nullopt;
        return active->CharStatus->EffectIntensity;
    };
    struct Row {
        const char* how;
        std::function<void(int)> remove;
    };
    // The argument types choose the RemoveItem overload: an id, two lists of ids and amounts, or a
    // name. By name the units go one per call, so the weight passes through every step in between.
    const Row rows[] = {
        {"by id, as ammunition and crafting take", [&](int n) { inventory->RemoveItem(floors, n); }},
        {"by a recipe's cost", [&](int n) { inventory->RemoveItem(std::vector<int>{floors}, std::vector<int>{n}); }},
        {"by name", [&](int n) { for (int i = 0; i < n; ++i) inventory->RemoveItem(std::string_view("Floor_Wood"), 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // Each row leaves 5 units, 10 kg, in the bag. Without emptying every slot, the next row
        // would start at 70 kg and not at 60.
        for (int i = 0; i < inventory->GetTotalBagSpace(); ++i) inventory->ForceRemoveItem(i);
        // 2 kg a unit: 60 kg is Medium, 40 kg Low, 10 kg nothing.
        ASSERT_TRUE(inventory->AddItem(floors, 30));
        Seconds(Step);
        ASSERT_EQ(intensity(), Intensity::Medium);
        // No frame runs between a removal and its checks, so the status has to change inside the
        // call itself.
        row.remove(10);
        EXPECT_FLOAT_EQ(inventory->GetTotalContentWeight(), 40.0f);
        EXPECT_EQ(intensity(), Intensity::Low);
        row.remove(15);
        EXPECT_FLOAT_EQ(inventory->GetTotalContentWeight(), 10.0f);
        EXPECT_EQ(intensity(), std::nullopt) << "off at once, not at the next change";
    }
    // Nothing of the id to take raises nothing.
    int events = 0;
    // Added after the rows, so it counts only what the last removal raises. The bag still holds
    // wood, but no Bed.
    inventory->OnOverEncumbered.AddListener([&](const auto&) { ++events; });
    inventory->RemoveItem(ItemDatabase::Instance->GetItemID("Bed"), 1);
    EXPECT_EQ(events, 0);
}

// A good record must come back unchanged and a damaged one must be repaired field by field, with a
// warning. The maximum of 0 becomes 100, the health of 500 is cut to that and then loses 1 to
// Starving, and the regeneration of 99 is cut to 40.
TEST_F(HealthTest, SetData_RestoresAndRepairsTheRecord)
{
    SpawnPlayer();
    PlayerDataWrapper saved;
    health->currentHealth = 40;
    health->_currentTemperature = 36.5f;
    health->ConvertToWrapper(saved);
    EXPECT_EQ(saved.CurrentHealth, 40);
    EXPECT_FLOAT_EQ(saved.CurrentTemperature, 36.5f);

    // A copy, so the good record stays intact for the second load below.
    PlayerDataWrapper bad = saved;
    bad.maxHealth = 0;
    bad.CurrentHealth = 500;
    bad.CurrentHunger = 0;
    bad.healthRegen = 99;
    // NaN compares false with everything, so a plain range check would let it through; it has to
    // be caught separately and becomes 36.0.
    bad.CurrentTemperature = std::numeric_limits<float>::quiet_NaN();
    health->SetData(bad);
    EXPECT_EQ(health->maxHealth, 100);
    EXPECT_EQ(health->CurrentHealth(), 99) << "Starving's first tick";
    EXPECT_EQ(health->healthRegen, 40);
    EXPECT_FLOAT_EQ(health->CurrentTemperature(), 36.0f);
    EXPECT_TRUE(statuses->HasStatus(StatusType::Starving)) << "a saved hunger of 0 starves again";
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Warning, "Player record"));

    health->SetData(saved);
    EXPECT_EQ(health->CurrentHealth(), 40);
    EXPECT_FLOAT_EQ(health->CurrentTemperature(), 36.5f);
}

// ---- temperature

TEST_F(HealthTest, TargetTemperature_FromTruncatedOffsetsAndClampedResistances)
{
    // Each offset is cut to a whole number before the sum: -1.5 counts as -1, so two of them give
    // 36 - 2 = 34, where cutting the sum would give 33. Cold resistances are added up and limited
    // to 1: -1.5 and -2.2 count as -3, and 0.3 leaves 70 % of that, 36 - 2.1 = 33.9. With 0.6 +
    // 0.6 nothing of the cold remains.
    struct Case {
        const char* name;
        std::vector<float> offsets;
        std::vector<float> cold;
        std::vector<float> heat;
        float target;
    };
    const std::vector<Case> cases{
        {"night", {-1.5f}, {}, {}, 35.0f},
        {"rainy night", {-1.5f, -1.5f}, {}, {}, 34.0f},
        {"snowy night, cold 0.3", {-1.5f, -2.2f}, {0.3f}, {}, 33.9f},
        {"snowy night, cold 0.6 + 0.6", {-1.5f, -2.2f}, {0.6f, 0.6f}, {}, 36.0f},
        {"offset 0.0 ignored", {0.0f}, {}, {}, 36.0f},
        {"heatwave, heat 0.3", {5.0f}, {}, {0.3f}, 42.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnPlayer();
        for (float r : c.cold) health->AddColdResistance(r);
        for (float r : c.heat) health->AddHeatResistance(r);
        for (float o : c.offsets) health->AddBodyTempModifier(o);
        EXPECT_NEAR(health->TargetTemperature(), c.target, 1e-4f);
        Engine::Destroy(setup->gameObject());
        Seconds(Step);
    }
}

// The night offset gives a target of 35.0. After 10 s at 0.07 degrees per second the body is at
// 35.3, and after 20 s it has stopped at the target and not gone on to 34.6.
TEST_F(HealthTest, Temperature_DriftsAndLatchesFreezingBelowThirtyFive)
{
    SpawnPlayer();
    health->AddBodyTempModifier(-1.5f);  // night
    Seconds(10.0f);
    EXPECT_NEAR(health->CurrentTemperature(), 36.0f - 0.7f, 0.02f) << "0.07 degrees per second";
    Seconds(10.0f);
    EXPECT_FLOAT_EQ(health->CurrentTemperature(), 35.0f);
    EXPECT_FALSE(statuses->HasStatus(StatusType::Freezing)) << "35.0 is not below 35.0";

    // Rain lowers the target below 35.0, so the temperature starts falling again and is under the
    // limit within the second.
    weather->SetWeather(Weather::Rain);
    Seconds(1.0f);
    EXPECT_TRUE(statuses->HasStatus(StatusType::Freezing));
    EXPECT_GT(display->FreezingIndicator->_targetOpacity, 0.99f);
    EXPECT_EQ(tips->LastTitle(), "It's cold");
    weather->SetWeather(Weather::Sun);
    Seconds(20.0f);
    EXPECT_FALSE(statuses->HasStatus(StatusType::Freezing)) << "back at 35.0 or above";
}

// The fade grows in a straight line from 0 at 36.0 to 1 at 35.0 and is limited at both ends, so
// 35.5 gives 0.5 and 33.0 gives no more than 35.0 does.
TEST_F(HealthTest, FrostOverlay_FullyFadedInStillShowsTheMiddleOfTheView)
{
    SpawnPlayer();
    UIAnimationImageFader* frost = display->FreezingIndicator.Get();
    ASSERT_NE(frost, nullptr);
    Engine::Image* image = frost->_target.Get();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr) << "a flat colour would hide the whole view";
    const Engine::Texture2D& texture = *image->sprite->texture;
    const int w = texture.width();
    const int h = texture.height();

    struct Row {
        float temperature;
        float fade;
    };
    for (const Row row : {Row{36.5f, 0.0f}, Row{35.5f, 0.5f}, Row{35.0f, 1.0f}, Row{33.0f, 1.0f}}) {
        SCOPED_TRACE(row.temperature);
        health->SetCurrentTemperature(row.temperature);
        // Held there: no drift back towards 36.0 while the overlay fades.
        health->StopBodyTempAdjustment();
        // Gives the overlay time to reach its target, since the colour follows the target over
        // several frames.
        Seconds(3.0f);
        EXPECT_NEAR(frost->_targetOpacity, row.fade, 1e-4f);
        EXPECT_NEAR(frost->CurrentColor().a, row.fade, 0.02f);
        // What reaches the screen: the fade times the overlay's own transparency.
        const float middle = frost->CurrentColor().a * texture.GetPixel(w / 2, h / 2).a;
        // Pixel (0, 0) is a corner and (0, h / 2) the middle of a side. Both are measured against
        // the fade, while the centre has a fixed limit of 0.15 that must hold even at a fade of 1.
        const float corner = frost->CurrentColor().a * texture.GetPixel(0, 0).a;
        const float edge = frost->CurrentColor().a * texture.GetPixel(0, h / 2).a;
        EXPECT_LE(middle, 0.15f) << "the world stays in view";
        EXPECT_NEAR(corner, row.fade * Content::FrostEdgeAlpha, 0.02f);
        EXPECT_GE(edge, row.fade * 0.75f);
    }
}

// While the object is inactive the offset is accepted but the temperature stays put. Enabling it
// has to start the drift with the stored offset, without another call: -2.2 counts as -2, so the
// target is 34.0, and 2 s take off about 0.14.
TEST_F(HealthTest, Temperature_AnInactiveBodyDriftsOnceEnabled)
{
    SpawnPlayer();
    setup->gameObject()->SetActive(false);
    health->AddBodyTempModifier(-2.2f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(health->CurrentTemperature(), 36.0f);
    setup->gameObject()->SetActive(true);
    Seconds(2.0f);
    EXPECT_LT(health->CurrentTemperature(), 36.0f);
}

} // namespace
