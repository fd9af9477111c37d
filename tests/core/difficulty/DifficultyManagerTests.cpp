/*
 * Checks how a difficulty level turns into health, damage, hunger, thirst and loot factors, the
 * item drop rule and the level's descriptive text. A manager holds one level, set through
 * SetDifficulty, and its getters answer from that level, so the tests set the level first and then
 * query. Display names and descriptions are static lookups that take the level as an argument and
 * need no manager. An unknown level gives neutral factors, while the text lookups return an empty
 * string and report an error.
 */
#include "support/GameMessages.h"

#include "core/difficulty/DifficultyManager.h"

#include <gtest/gtest.h>

#include <string>

using Level = Global::Types::DifficultyType::Difficulty;
using Sub = Global::Types::HealthType::SubHealthTypes;
using Global::Debugging;

namespace {

// Builds a fresh manager per call, so no level carries over from one table row to the next.
DifficultyManager At(Level level)
{
    DifficultyManager manager;
    manager.SetDifficulty(level);
    return manager;
}

TEST(DifficultyManagerTest, New_IsNormal)
{
    const DifficultyManager manager;
    EXPECT_EQ(manager.Difficulty(), Level::Normal);
    EXPECT_FLOAT_EQ(manager.GetHealthMultiplier(Sub::Zombie_Common), 1.0f);
    EXPECT_FLOAT_EQ(manager.GetDamageMultiplier(Sub::Zombie_Zombeast), 1.0f);
    EXPECT_FLOAT_EQ(manager.GetHungerDurationMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(manager.GetThirstDurationMultiplier(), 1.0f);
    // Normal is not neutral throughout: the loot factor starts at 1.1, which the Normal row of the
    // table below repeats.
    EXPECT_FLOAT_EQ(manager.GetGlobalSpawnChanceMultiplier(), 1.1f);
    EXPECT_TRUE(manager.GetDropItemWhenDied());
}

TEST(DifficultyManagerTest, Factors_RowByRow)
{
    // Zombeast has its own columns because it scales apart from the other zombies. On Hard2, for
    // example, common damage is 1.7 but Zombeast damage is 1.2.
    struct Row {
        Level level;
        float commonHealth, zombeastHealth, commonDamage, zombeastDamage, hunger, thirst, loot;
        bool drop;
    };
    const Row rows[] = {
        {Level::Easy1, 0.5f, 0.1f, 0.5f, 0.1f, 1.5f, 1.5f, 2.0f, false},
        {Level::Normal, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.1f, true},
        {Level::Hard1, 1.1f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, true},
        {Level::Hard2, 1.2f, 1.0f, 1.7f, 1.2f, 0.9f, 0.9f, 1.0f, true},
        // Not a difficulty: neutral factors.
        {static_cast<Level>(7), 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, true},
    };
    // These six kinds must share one factor per level, so each is compared with the same two
    // common columns.
    const Sub commonZombies[] = {Sub::Zombie_Common, Sub::Zombie_Runner, Sub::Zombie_Crawler,
                                 Sub::Zombie_Blaster, Sub::Zombie_NightChaser, Sub::Zombie_Glob};
    for (const auto& r : rows) {
        // The checks below are the same lines for each row, so the trace is what tells a failure's
        // level.
        SCOPED_TRACE(Global::Types::EnumText(r.level));
        const DifficultyManager m = At(r.level);
        for (Sub kind : commonZombies) {
            EXPECT_FLOAT_EQ(m.GetHealthMultiplier(kind), r.commonHealth) << Global::Types::EnumText(kind);
            EXPECT_FLOAT_EQ(m.GetDamageMultiplier(kind), r.commonDamage) << Global::Types::EnumText(kind);
        }
        EXPECT_FLOAT_EQ(m.GetHealthMultiplier(Sub::Zombie_Zombeast), r.zombeastHealth);
        EXPECT_FLOAT_EQ(m.GetDamageMultiplier(Sub::Zombie_Zombeast), r.zombeastDamage);
        EXPECT_FLOAT_EQ(m.GetHungerDurationMultiplier(), r.hunger);
        EXPECT_FLOAT_EQ(m.GetThirstDurationMultiplier(), r.thirst);
        EXPECT_FLOAT_EQ(m.GetGlobalSpawnChanceMultiplier(), r.loot);
        EXPECT_EQ(m.GetDropItemWhenDied(), r.drop);
    }
}

TEST(DifficultyManagerTest, EveryOtherKind_GetsOneOnEveryDifficulty)
{
    // Zombie_All belongs here and not with the common zombies: the group value gets 1.0 even on
    // Hard2, where Zombie_Common gets 1.2 health.
    const Sub others[] = {Sub::None,       Sub::Player_All,       Sub::Player_Normal, Sub::NPC_Normal,
                          Sub::Zombie_All, Sub::Animal_Chicken,   Sub::Animal_Elk,    Sub::Destroyable_Metal,
                          static_cast<Sub>(3008)};
    for (Level level : {Level::Easy1, Level::Normal, Level::Hard1, Level::Hard2}) {
        const DifficultyManager m = At(level);
        for (Sub kind : others) {
            EXPECT_FLOAT_EQ(m.GetHealthMultiplier(kind), 1.0f) << Global::Types::EnumText(kind);
            EXPECT_FLOAT_EQ(m.GetDamageMultiplier(kind), 1.0f) << Global::Types::EnumText(kind);
        }
    }
}

TEST(DifficultyManagerTest, DisplayNamesAndDescriptions)
{
    // Texts are compared whole, tags and line breaks included. Adjacent literals join with nothing
    // between them, so each break has to be written as \n inside a literal.
    struct Case {
        Level level;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {Level::Easy1, "Toddler",
         "<b>Special:</b>\n- Item will <b>not</b> drop when player died\n\n<b>Player:</b>\n- Longer time to get hungry"
         "\n- Longer time to get thirsty\n\n<b>Zombies:</b>\n- Less health\n- Less damage"},
        {Level::Normal, "Survivor",
         "<b>Special:</b>\n- Item will drop when player died\n\n<b>Player:</b>\n- Average time to get hungry"
         "\n- Average time to get thirsty\n\n<b>Zombies:</b>\n- Average health\n- Average damage"},
        {Level::Hard1, "Hunter",
         "<b>Special:</b>\n- Item will drop when player died\n\n<b>Player:</b>\n- Average time to get hungry"
         "\n- Average time to get thirsty\n\n<b>Zombies:</b>\n- Higher health\n- Higher damage"},
        {Level::Hard2, "Nightmare",
         "<b>Special:</b>\n- World will be deleted when player dies\n- Item will drop when player died"
         "\n\n<b>Player:</b>\n- Faster time to get hungry\n- Faster time to get thirsty"
         "\n\n<b>Zombies:</b>\n- Higher health\n- Higher damage"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DifficultyManager::GetDisplayName(c.level), c.name);
        EXPECT_EQ(DifficultyManager::GetDescription(c.level), c.description);
    }
}

TEST(DifficultyManagerTest, UnknownDifficulty_GivesEmptyTextAndReportsIt)
{
    TestSupport::GameMessageCapture capture;
    EXPECT_EQ(DifficultyManager::GetDisplayName(static_cast<Level>(3)), "");
    EXPECT_EQ(DifficultyManager::GetDescription(static_cast<Level>(-2)), "");
    // Stops the test on a wrong count, because the indexing below would otherwise read past the
    // end of the vector.
    ASSERT_EQ(capture.messages.size(), 2u);
    EXPECT_EQ(capture.messages[0].level, Debugging::MessageLevel::Error);
    EXPECT_EQ(capture.messages[0].title, "Can't get difficulty display name.");
    // The report carries the numeric value of the level, sign included, as the -2 case below
    // shows. Messages keep call order, so index 0 belongs to the name lookup.
    EXPECT_EQ(capture.messages[0].content, "3 not handled.");
    EXPECT_EQ(capture.messages[1].title, "Can't get difficulty description.");
    EXPECT_EQ(capture.messages[1].content, "-2 not handled.");
}

} // namespace
