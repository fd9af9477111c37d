/*
 * Checks the text format that describes the journey's stages and the snapshots that carry a run's
 * state to the next one. Stage texts go through the parser, which returns the good stages together
 * with a list of errors, so a bad line costs that line and not the file. Snapshots are compared
 * field by field within tolerances and written to disk and read back.
 */
#include "support/JourneyStages.h"
#include "support/JourneyState.h"

#include "engine/platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using JourneySupport::ParseStages;

// The second text is a fragment looked for inside the reported error, not the whole message.
struct BadLine {
    const char* line;
    const char* why;
};

TEST(JourneyStageFile, BadLinesAreReportedByLineAndTheRestIsRead)
{
    const BadLine cases[] = {
        {"first | a | click", "expected: run | stage | action | until | seconds"},
        {"first | b | click Play | scene 1 | soon", "the time-out must be seconds"},
        {"first | c | click Play | scene 1 | 0", "the time-out must be seconds"},
        {"first | d | click Play | scene 1 | -4", "the time-out must be seconds"},
        {"first | e | jump | always | 5", "unknown action 'jump'"},
        {"first | f | click | always | 5", "action 'click' takes 1 argument(s)"},
        {"first | g | walk Bed 2 3 | always | 5", "action 'walk' takes 1 to 2 argument(s)"},
        {"first | h | wait | sunny | 5", "unknown condition 'sunny'"},
        {"first | i | wait |  | 5", "no condition"},
        {"first | j | waiting soon | x | y", "expected: run | stage | waiting REASON"},
        {" | k | wait | always | 5", "a stage needs a run and a name"},
    };
    for (const BadLine& c : cases) {
        const std::string text = std::string("# comment\n\nfirst | ok | wait | always | 5\n") + c.line + "\n";
        const auto file = ParseStages(text, "test.stages");
        ASSERT_EQ(file.errors.size(), 1u) << c.line;
        EXPECT_NE(file.errors[0].find("test.stages line 4: "), std::string::npos) << file.errors[0];
        EXPECT_NE(file.errors[0].find(c.why), std::string::npos) << c.line << " gave " << file.errors[0];
        ASSERT_EQ(file.stages.size(), 1u) << c.line;
        EXPECT_EQ(file.stages[0].name, "ok");
    }
}

TEST(JourneyStageFile, FieldsWaitingStagesQuotesAndRepeats)
{
    const auto file = ParseStages("first | name | type NameField \"Ana Maria\" | text \"Ana Maria\" | 7.5   # typed\n"
                                  "first | cabin | waiting the cabin of the playable map\n"
                                  "second | name | wait | playing | 90\n"
                                  "first | name | wait | always | 1\n",
                                  "s");
    ASSERT_EQ(file.errors.size(), 1u);
    EXPECT_NE(file.errors[0].find("line 4: stage 'name' appears twice in run 'first'"), std::string::npos);
    ASSERT_EQ(file.stages.size(), 3u);
    const auto& typed = file.stages[0];
    EXPECT_EQ(typed.action, (std::vector<std::string>{"type", "NameField", "Ana Maria"}));
    EXPECT_EQ(typed.until, (std::vector<std::string>{"text", "Ana Maria"}));
    EXPECT_FLOAT_EQ(typed.timeout, 7.5f);
    EXPECT_FALSE(typed.waiting());
    EXPECT_TRUE(file.stages[1].waiting());
    EXPECT_EQ(file.stages[1].waits, "the cabin of the playable map");
    EXPECT_EQ(file.stages[2].run, "second");
}

TEST(JourneyStageFile, TheGamesJourneyReadsWhole)
{
    const auto path = std::filesystem::path(QUORVALE_GAME_DATA_DIR).parent_path() / "tests" / "journey" / "journey.stages";
    const auto text = Engine::FileSystem::ReadAllText(path);
    ASSERT_TRUE(text);
    const auto file = ParseStages(*text, "journey.stages");
    // The message after << is evaluated just on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(file.errors.empty()) << file.errors.front();
    int first = 0, second = 0;
    // The conditional picks which counter to add to. Waiting stages add 0, so the limits below
    // apply to stages that act.
    for (const auto& s : file.stages) (s.run == "first" ? first : second) += s.waiting() ? 0 : 1;
    EXPECT_GT(first, 10);
    EXPECT_GT(second, 2);
    EXPECT_EQ(file.stages.front().name, "menu");
    EXPECT_EQ(file.stages.back().name, "as-saved");
}

TEST(JourneySnapshot, DifferencesBeyondTheTolerancesAreEachNamed)
{
    JourneySupport::Snapshot saved;
    saved.player = {100.0f, 13.3f, 100.0f};
    saved.slots = {"Axe x 1", "Wood x 15", "-"};
    saved.builtParts = {"Floor at 100.0 12.5 104.0"};
    saved.hasCar = true;
    saved.carPosition = {90.0f, 12.7f, 95.0f};
    saved.carEuler = {0.0f, 359.0f, 0.0f};
    saved.carFuel = 480;
    saved.totalDays = 1;
    saved.health = 100;
    saved.hunger = 90;
    saved.thirst = 80;

    JourneySupport::Snapshot close = saved;
    close.player.x += 0.4f;
    close.carPosition.z -= 0.4f;
    // The plain difference is 357, so the comparison has to go the short way round the circle.
    close.carEuler.y = 2.0f;    // 3 degrees apart across north
    EXPECT_TRUE(JourneySupport::CompareSnapshots(saved, close).empty());

    // Each change here goes past what is accepted: 0.6 m for the player, where 0.4 m passed above,
    // and one point of thirst.
    JourneySupport::Snapshot off = saved;
    off.player.y -= 0.6f;
    off.slots = {"Wood x 15", "Axe x 1"};
    off.builtParts.clear();
    off.carFuel = 500;
    off.totalDays = 0;
    off.thirst = 81;
    const auto d = JourneySupport::CompareSnapshots(saved, off);
    // The order matters, as message i is matched with entry i. Swapping two slots and losing the
    // third gives three messages, while the three vitals share one, which makes eight in all.
    const char* expected[] = {"the player stands at", "inventory slot 0 holds Wood x 15, saved with Axe x 1",
                              "inventory slot 1 holds Axe x 1", "inventory slot 2 holds (no slot), saved with -",
                              "0 built part(s) stand, 1 were saved", "the car holds 500 fuel, saved with 480",
                              "day 0 after loading, saved on day 1", "vitals 100/90/81"};
    // Stops the test on a different count, so the loop below cannot index past the expected texts.
    ASSERT_EQ(d.size(), std::size(expected));
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_NE(d[i].find(expected[i]), std::string::npos) << d[i];
}

TEST(JourneySnapshot, RecordFileRoundTripsAndABrokenOneIsRefused)
{
    const auto folder = std::filesystem::temp_directory_path() / "quorvale-journey-record";
    std::filesystem::create_directories(folder);
    JourneySupport::Snapshot s;
    s.player = {1.5f, 2.5f, 3.5f};
    s.slots = {"Corn x 2"};
    s.hasCar = true;
    s.carFuel = 7;
    s.totalDays = 3;
    std::string error;
    ASSERT_TRUE(JourneySupport::WriteSnapshot(folder / "r.json", s, error)) << error;
    auto back = JourneySupport::ReadSnapshot(folder / "r.json", error);
    ASSERT_TRUE(back) << error;
    // Equality is judged by the comparison itself, so positions may differ within its tolerances.
    EXPECT_TRUE(JourneySupport::CompareSnapshots(s, *back).empty());

    // This is well-formed JSON, but the player has two coordinates instead of three and the other
    // fields are absent. Reading must fail and name the file in the error.
    ASSERT_TRUE(Engine::FileSystem::WriteAllTextAtomic(folder / "bad.json", "{\"player\": [1, 2]}"));
    EXPECT_FALSE(JourneySupport::ReadSnapshot(folder / "bad.json", error));
    EXPECT_NE(error.find("bad.json"), std::string::npos);
    std::filesystem::remove_all(folder);
}

} // namespace
