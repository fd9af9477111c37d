/*
 * Pins down how status effects are drawn, stacked, cured, timed and read from JSON. Where a player
 * is needed, SpawnPlayer comes first; the test then adds or removes statuses and compares the
 * handler's list with the icons on the display. Queued random numbers and Seconds replace chance
 * and waiting, so the expected values are exact.
 */
#include "combat/HealthTestWorld.h"

#include "combat/status/CharStatusEffectsHandler.h"

#include <gtest/gtest.h>

#include <fstream>

using TestSupport::HealthTestWorld;

namespace {

class StatusTest : public HealthTestWorld {};

TEST_F(StatusTest, TriggerStatus_BleedingOnDrawsBelowFive)
{
    auto random = ScriptRandom();
    const CharStatusDatabase* database = CharStatusDatabase::Instance.Get();
    // Every draw from 0 to 99 is tried once: 0 to 4 trigger and 5 to 99 do not, which makes 5 in
    // 100 at a multiplier of 1.
    for (int draw = 0; draw < 100; draw += 1) {
        random->QueueInt(draw);
        EXPECT_EQ(database->TriggerStatus(StatusType::Bleeding, 1.0f), draw < 5) << draw;
    }
    // Even the lowest draw, which starts Bleeding, leaves BrokenLeg off.
    random->QueueInt(0);
    EXPECT_FALSE(database->TriggerStatus(StatusType::BrokenLeg, 1.0f));
}

TEST_F(StatusTest, Statuses_StackCureAndShowTheirIcons)
{
    SpawnPlayer();
    statuses->AddCharacterStatus(StatusType::Wet, Intensity::Low);
    statuses->AddCharacterStatus(StatusType::Wet, Intensity::Low);
    EXPECT_EQ(statuses->GetActiveStatus().size(), 1u) << "not stackable";
    EXPECT_EQ(display->_activeCharStatus.size(), 1u);
    statuses->AddCharacterStatus(StatusType::Burning, Intensity::Low);
    statuses->RemoveStatus(std::vector<StatusType>{StatusType::Wet, StatusType::Burning});
    EXPECT_TRUE(statuses->GetActiveStatus().empty());
    EXPECT_TRUE(display->_activeCharStatus.empty());
    EXPECT_FALSE(setup->CharacterEffectsHandler->IsLooping()) << "the last status ends the loop";
}

TEST_F(StatusTest, DamageOverTime_FirstPassAtOnceThenEveryThreeSeconds)
{
    SpawnPlayer();
    statuses->AddCharacterStatus(StatusType::Bleeding, Intensity::Low);
    // The first pass has already run when AddCharacterStatus returns. At 2.9 s the next is still
    // due, and at 3.1 s it has taken another 2, from 98 to 96.
    EXPECT_EQ(health->CurrentHealth(), 98);
    Seconds(2.9f);
    EXPECT_EQ(health->CurrentHealth(), 98);
    Seconds(0.2f);
    EXPECT_EQ(health->CurrentHealth(), 96);
}

TEST_F(StatusTest, ALethalTickClearsTheListMidPass)
{
    SpawnPlayer();
    statuses->AddCharacterStatus(StatusType::Wet, Intensity::Low);
    health->currentHealth = 3;
    // Burning's tick kills; death clears every status while the pass walks them.
    statuses->AddCharacterStatus(StatusType::Burning, Intensity::Low);
    // Wet was added before Burning and Bleeding after it, so the killing tick has other entries
    // around it when the list is emptied.
    statuses->AddCharacterStatus(StatusType::Bleeding, Intensity::Low);
    Seconds(3.1f);
    EXPECT_TRUE(health->isDead);
    EXPECT_TRUE(statuses->GetActiveStatus().empty());
    EXPECT_TRUE(display->_activeCharStatus.empty());
}

TEST_F(StatusTest, CantSprint_HeldWhileAnyStatusHasIt)
{
    SpawnPlayer();
    MovementBase* movement = setup->CharacterMovement.Get();
    statuses->AddCharacterStatus(StatusType::OverEncumbered, Intensity::Low);
    statuses->AddCharacterStatus(StatusType::BrokenLeg, Intensity::Low);
    // One of the two causes is gone but BrokenLeg still forbids sprinting. A single flag cleared
    // by the first removal would fail here.
    statuses->RemoveStatus(StatusType::OverEncumbered);
    EXPECT_FALSE(movement->_canSprintStatusEffect());
    statuses->RemoveStatus(StatusType::BrokenLeg);
    EXPECT_TRUE(movement->_canSprintStatusEffect());
}

TEST_F(StatusTest, StatusFile_ReportsBadEntriesWithFileAndEntry)
{
    const auto file = std::filesystem::temp_directory_path() / "qv_bad_statuses.json";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // Load opens the file. Entries are reported by an index from 0, so "Soggy" is statuses[1].
    std::ofstream(file) << R"({"statuses": [
        {"StatusType": "Wet", "LowStatusEffects": ["SlowMovement"]},
        {"StatusType": "Soggy", "LowStatusEffects": ["SlowMovement"]},
        {"StatusType": "Burning", "LowStatusEffects": ["DamageOverTime", "DamageOverTime"]},
        {"StatusType": "NoAir", "MediumStatusEffects": ["DamageOverTime"]}
    ]})";
    const auto loaded = CharStatusFile::Load(file);
    // A bad entry is dropped alone: three of the four are refused and Wet still loads.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(LogContains("qv_bad_statuses.json: statuses[1]: unknown name in StatusType"));
    EXPECT_TRUE(LogContains("statuses[2]: duplicate effect in LowStatusEffects"));
    EXPECT_TRUE(LogContains("statuses[3]: no effect at Low"));
    std::filesystem::remove(file);

    const auto game = CharStatusFile::Load(CharStatusFile::GameStatusFile());
    EXPECT_EQ(game.size(), 12u) << "the game's own table loads whole";
}

} // namespace
