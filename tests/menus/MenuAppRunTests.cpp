// The main menu on the real executable: a screenshot line of a --script in a window, and a
// headless scripted run through the menu's screens into the game and back.
#include "support/AppRunFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using TestSupport::Image;
using TestSupport::LoadPng;
using TestSupport::ReadText;
using TestSupport::RunResult;

// Runs the game's executable with a scripted input file and judges it from outside, by its exit
// code, its log, the pictures it wrote and the files in its data folder. The windowed tests click
// through menu screens and compare screenshots by colour spread and by changed bytes, so they need
// no reference pictures. The headless ones read the order of log lines and the saved JSON.
// Preferences and saves are put on disk before a run, because the process shares nothing else with
// the test. The exit code is checked first, since the other results mean little after a failed
// run.
class MenuAppRunTest : public TestSupport::AppRunFixture {};


// The scripts beside this file.
std::string Script(const std::string& name)
{
    // The path is built from this source file's compile-time location, so the source tree must
    // still be there when the test runs.
    return (fs::path(__FILE__).parent_path() / "scripts" / name).string();
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    // The search resumes after the whole match, so overlaps are not counted: "aa" occurs twice in
    // "aaaa". The text sought must not be empty, since the position would then never advance.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::optional<Image> Shot(const fs::path& file) { return LoadPng(file); }

// Distinct colours, and the share of the frame the commonest one covers.
std::pair<std::size_t, double> Colours(const Image& image)
{
    std::map<std::uint32_t, int> colours;
    // Four bytes make a pixel, and the bound drops an incomplete one at the end. Red, green and
    // blue are packed into one key, so 255, 128, 0 becomes 0xFF8000. Alpha is left out, and pixels
    // that differ in it alone count as one colour.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        ++colours[(std::uint32_t(image.rgba[i]) << 16) | (std::uint32_t(image.rgba[i + 1]) << 8) | image.rgba[i + 2]];
    int most = 0;
    for (const auto& [colour, n] : colours) most = std::max(most, n);
    // The share is taken of width times height: in a 640x360 picture of 230400 pixels, a colour on
    // 207360 of them gives 0.9, the limit the tests use.
    return {colours.size(), static_cast<double>(most) / (static_cast<double>(image.width) * image.height)};
}

// Colour bytes that differ between two pictures of one size.
std::size_t ChangedBytes(const Image& a, const Image& b)
{
    std::size_t n = 0;
    // Counts bytes and not pixels, so one changed pixel can add up to four, alpha included. Bytes
    // beyond the shorter picture are ignored, which is why the tests check the sizes separately.
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) n += a.rgba[i] != b.rgba[i] ? 1 : 0;
    return n;
}

TEST_F(MenuAppRunTest, ScreenshotLines_WriteTheDrawnMainMenuAndItsSettingsStretchedOverTheWindow)
{
    const fs::path menu = folder / "main menu.png";
    const fs::path settings = folder / "settings.png";
    const fs::path back = folder / "back.png";
    // This player answered the data-collection question and draws at 75 % of the window.
    fs::create_directories(folder / "data");
    // The temporary stream closes at the end of this statement, so the preferences are complete on
    // disk before the executable starts.
    std::ofstream(folder / "data" / "prefs.json")
        << R"({"AcceptDataCollection_GDPR": {"type": "int", "value": 1}, "GameResolution": {"type": "int", "value": 1}})";
    // The settings button stands at (0, -60) on the 1280x720 canvas, drawn at half size here.
    const auto script = Write("shot.txt", "1.5 screenshot " + menu.string() + "\n"
                                          "1.6 screenshot\n"
                                          "2.0 mouse move 320 150\n2.05 mouse down 0\n2.1 mouse up 0\n"
                                          "3.0 screenshot " + settings.string() + "\n"
                                          // Back, at (0, -280), clicked on the stretched frame.
                                          "3.5 mouse move 320 40\n3.55 mouse down 0\n3.6 mouse up 0\n"
                                          "4.5 screenshot " + back.string() + "\n");
    const fs::path log = folder / "shot.log";
    // Clicks are in window pixels from the bottom left, with the canvas origin at the centre (320,
    // 180). Halving (0, -60) gives (320, 150) for the settings button, and (0, -280) gives (320,
    // 40) for Back. The 300 frames must outlast the last script line at 4.5 s; at 60 frames a
    // second they last 5 s.
    const RunResult run = Run({"--fixed-dt", "--seed", "1", "--scene", "1", "--frames", "300", "--width", "640",
                               "--height", "360", "--data-dir", (folder / "data").string(), "--script",
                               script.string(), "--log", log.string()},
                              Windowed());
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string text = ReadText(log);
    // The script's second line leaves out the file name on purpose. It has to be reported by its
    // number and skipped, while the lines after it still run.
    EXPECT_NE(text.find("line 2: expected: seconds screenshot FILE; line skipped"), std::string::npos) << text;
    const auto main = Shot(menu);
    const auto opened = Shot(settings);
    ASSERT_TRUE(main && opened) << text;
    // At 75 % the scene is drawn at 480x270, yet the picture must have the window's 640x360.
    EXPECT_NE(text.find("Input script: screenshot " + settings.string() + " (640x360)"), std::string::npos)
        << "the frame drawn at 480x270 fills the window\n" << text;
    for (const Image* image : {&*main, &*opened}) {
        ASSERT_EQ(image->width, 640);
        ASSERT_EQ(image->height, 360);
        // Not one flat colour: the fogged backdrop, the title and the buttons.
        const auto [distinct, commonest] = Colours(*image);
        EXPECT_GT(distinct, 16u);
        EXPECT_LT(commonest, 0.9) << "one colour covers nearly the whole frame";
    }
    // A twentieth of the picture's 921600 bytes is 46080. That is well above a few flickering
    // pixels, so passing it takes a change of screen.
    EXPECT_GT(ChangedBytes(*main, *opened), main->rgba.size() / 20) << "the click opened the settings screen";
    const auto closed = Shot(back);
    ASSERT_TRUE(closed);
    // Comparing with the settings picture shows that the screen went away. The click was given in
    // window pixels, so it misses Back if the pointer is not mapped to the smaller drawn frame.
    EXPECT_GT(ChangedBytes(*opened, *closed), main->rgba.size() / 20)
        << "a click on the stretched frame reaches the Back button under it";
}

TEST_F(MenuAppRunTest, ScreenshotLines_WriteTheCreatorWithItsPreviewAndTheNewWorldScreen)
{
    const fs::path menu = folder / "menu.png";
    const fs::path creator = folder / "creator.png";
    const fs::path turned = folder / "creator turned.png";
    const fs::path newWorld = folder / "new world.png";
    fs::create_directories(folder / "data");
    // The question is answered beforehand, so it does not lie over the buttons the script clicks.
    // No resolution is stored here, unlike in the test above.
    std::ofstream(folder / "data" / "prefs.json") << R"({"AcceptDataCollection_GDPR": {"type": "int", "value": 1}})";
    // Buttons of the 1280x720 canvas at half size: Play (0, 40), New Character (0, -280); the
    // creator's name field (-400, 250), Save (-400, -300); the preview's drag area right of centre.
    const auto script = Write("shots.txt", "1.5 screenshot " + menu.string() + "\n"
                                           "2.0 mouse move 320 200\n2.05 mouse down 0\n2.1 mouse up 0\n"
                                           "3.0 mouse move 320 40\n3.05 mouse down 0\n3.1 mouse up 0\n"
                                           "5.0 screenshot " + creator.string() + "\n"
                                           "5.2 mouse move 400 180\n5.25 mouse down 0\n5.3 mouse move 440 180\n"
                                           "5.35 mouse move 480 180\n5.4 mouse up 0\n"
                                           "6.5 screenshot " + turned.string() + "\n"
                                           "7.0 mouse move 120 305\n7.05 mouse down 0\n7.1 mouse up 0\n"
                                           "7.3 text Ana\n7.5 key down Return\n7.55 key up Return\n"
                                           "8.0 mouse move 120 30\n8.05 mouse down 0\n8.1 mouse up 0\n"
                                           "9.5 screenshot " + newWorld.string() + "\n");
    const fs::path log = folder / "shots.log";
    // Canvas points turn into clicks as 320 + x/2 and 180 + y/2: the name field at (-400, 250) is
    // clicked at (120, 305) and Save at (-400, -300) at (120, 30). The last picture is due at 9.5
    // s, and 620 frames at 60 a second last about 10.3 s.
    const RunResult run = Run({"--fixed-dt", "--seed", "1", "--scene", "1", "--frames", "620", "--width", "640",
                               "--height", "360", "--data-dir", (folder / "data").string(), "--script",
                               script.string(), "--log", log.string()},
                              Windowed());
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string text = ReadText(log);
    const auto main = Shot(menu);
    const auto made = Shot(creator);
    const auto dragged = Shot(turned);
    const auto world = Shot(newWorld);
    // The pictures are optional values that are dereferenced below, so a missing one has to end
    // the test here, with the log as the explanation.
    ASSERT_TRUE(main && made && dragged && world) << text;
    for (const Image* image : {&*made, &*dragged, &*world}) {
        ASSERT_EQ(image->width, 640);
        ASSERT_EQ(image->height, 360);
        const auto [distinct, commonest] = Colours(*image);
        EXPECT_GT(distinct, 16u);
        EXPECT_LT(commonest, 0.9) << "one colour covers nearly the whole frame";
    }
    EXPECT_GT(ChangedBytes(*main, *made), main->rgba.size() / 20) << "the creator replaced the main screen";
    // Both pictures show the same creator screen and the drag turns just the preview, so any
    // difference is enough here, where a change of screen has to pass the twentieth.
    EXPECT_GT(ChangedBytes(*made, *dragged), 0u) << "the drag turned the preview";
    EXPECT_GT(ChangedBytes(*made, *world), main->rgba.size() / 20) << "Save brought the new-world screen in";
    // The script types the name and presses Return before it clicks Save, so the complaint about
    // an invalid name must not appear in the log.
    EXPECT_EQ(text.find("Please enter a valid name"), std::string::npos) << "the typed name was taken\n" << text;
}

TEST_F(MenuAppRunTest, ScreenshotLineWithoutAWindow_IsReportedAndTheRunGoesOn)
{
    const fs::path shot = folder / "none.png";
    const auto script = Write("shot.txt", "0.1 screenshot " + shot.string() + "\n");
    const fs::path log = folder / "headless.log";
    // Windowed() is not passed and --headless is, so there is no frame to capture. The run must
    // still end with exit code 0 and leave a log line naming the file it did not write.
    const RunResult run = Run({"--headless", "--fixed-dt", "--scene", "1", "--frames", "30", "--data-dir",
                               (folder / "data").string(), "--script", script.string(), "--log", log.string()});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_NE(ReadText(log).find("no screenshot written to " + shot.string() + " (a screenshot needs the window)"),
              std::string::npos);
}

// Splash, menu, a new character, a world name of a saved world refused, another name into the
// game scene with its map scene, then back to the menu from the pause screen; a second run
// deletes another character and enters the new one.
TEST_F(MenuAppRunTest, NewCharacterRun_RefusesAWorldNameOnDiskThenEntersTheWorldAndReturns)
{
    const fs::path data = folder / "data";
    // This world exists before the run, so the name "Bo" is taken. Its 9 days serve as a marker:
    // any rewrite by the game would be likely to lose them.
    const fs::path leftover = data / "SaveData" / "wrld" / "Bo" / "wrldnf.json";
    fs::create_directories(leftover.parent_path());
    std::ofstream(leftover) << R"({"WorldName":"Bo","WorldPlace":"1","TotalDays":9})";
    const fs::path log = folder / "run.log";
    const RunResult run = Run({"--headless", "--fixed-dt", "--seed", "1", "--frames", "2700", "--data-dir",
                               data.string(), "--script", Script("new-character-duplicate-world.script"),
                               "--log", log.string()});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string text = ReadText(log);

    const auto refused = text.find("World name already exists!: \"Bo\" names a saved world");
    // This one line pins the character, its index, the world, the map and both scenes, so a change
    // in its wording fails the test even if the hand-over works.
    const auto handOver = text.find("Scene hand-over: Character \"Ana\" (index 0), world \"Ana\" on map 0: scene 2 with scene 3");
    ASSERT_NE(refused, std::string::npos) << text;
    ASSERT_NE(handOver, std::string::npos) << text;
    // The log is written in order, so a smaller offset means an earlier event. Both offsets were
    // checked above, because a missing text would give the largest possible number.
    EXPECT_LT(refused, handOver) << "the refusal comes first";
    EXPECT_EQ(Count(text, "Scene hand-over"), 1u) << "the refused Start entered nothing";
    // The search starts at the hand-over, so a save logged before the game was entered does not
    // count.
    EXPECT_NE(text.find("Save All Data: Saving all data...", handOver), std::string::npos)
        << "leaving for the menu saves";
    // Looks for a closing loading screen after the save that follows the hand-over. If that save
    // is missing, the inner search gives npos, the outer one starts there and finds nothing, and
    // the check fails as well.
    EXPECT_NE(text.find("Closing loading screen", text.find("Save All Data: Saving all data...", handOver)), std::string::npos)
        << "the main menu is back\n" << text;
    EXPECT_EQ(Count(text, "Closing loading screen"), 3u) << "the menu, the game, the menu again";

    // The new character and its world, named after it; the other world untouched.
    std::ifstream world(data / "SaveData" / "wrld" / "Ana" / "wrldnf.json");
    ASSERT_TRUE(world.good());
    const auto w = nlohmann::json::parse(world);
    EXPECT_EQ(w["WorldName"], "Ana");
    // The world file keeps the map as text, while the preferences checked further down hold it as
    // a number.
    EXPECT_EQ(w["WorldPlace"], "0");
    std::ifstream player(data / "SaveData" / "plyr" / "Ana" / "plyrnf.json");
    ASSERT_TRUE(player.good());
    EXPECT_EQ(nlohmann::json::parse(player)["Occupation"], "Farmer");
    EXPECT_FALSE(fs::exists(data / "SaveData" / "wrld" / "Farm")) << "the typed name makes no folder";
    const auto bo = nlohmann::json::parse(std::ifstream(leftover));
    // The refused name must not have touched the existing world, so its day count is still the one
    // written before the run.
    EXPECT_EQ(bo["TotalDays"], 9);

    std::ifstream prefsFile(data / "prefs.json");
    ASSERT_TRUE(prefsFile.good());
    const auto prefs = nlohmann::json::parse(prefsFile);
    EXPECT_EQ(prefs["CharacterNameToLoad"]["value"], "Ana");
    EXPECT_EQ(prefs["WorldNameToLoad"]["value"], "Ana");
    EXPECT_EQ(prefs["WorldMapToLoad"]["value"], 0);
    EXPECT_EQ(prefs["CharactersCount"]["value"], 1);

    // A second run: another character, Cy, with its world, backups and progression keys; Cy is
    // deleted after its confirmation and Ana enters her world again.
    const fs::path save = data / "SaveData";
    // The folders are made first because an output stream does not create them. The third path is
    // a backup, so the test can tell whether deletion reaches beyond the live save.
    for (const char* rel : {"plyr/Cy/plyrnf.json", "wrld/Cy/wrldnf.json", "Backups/Cy/20260101000000000/plyr/Cy/plyrnf.json"}) {
        fs::create_directories((save / rel).parent_path());
        // Paths that begin with "wrld" get world data and the others player data. The backup path
        // begins with "Backups" and so gets the player's. Index 5 links Cy to the "Character-5"
        // keys stored below.
        std::ofstream(save / rel) << (std::string(rel).find("wrld") == 0 ? R"({"WorldName":"Cy","WorldPlace":"0"})"
                                                                         : R"({"Name":"Cy","CharacterIndex":5})");
    }
    // Starts from a copy of the first run's preferences, so Ana's entries survive when the file is
    // overwritten.
    auto stored = prefs;
    const std::vector<std::string> stats = {"-Stats-CurrentLevel", "-Stats-Strength"};
    for (const std::string& stat : stats) {
        // Index and suffix join into keys such as "Character-5-Stats-Strength". The same keys for
        // index 0 are the control: deleting Cy must not take Ana's with them.
        stored["Character-5" + stat] = {{"type", "int"}, {"value", 4}};
        stored["Character-0" + stat] = {{"type", "int"}, {"value", 2}};
    }
    std::ofstream(data / "prefs.json", std::ios::trunc) << stored.dump();
    const fs::path secondLog = folder / "second.log";
    // Uses the same data folder as the first run, so it starts from the saves that run left plus
    // the files added for Cy.
    const RunResult second = Run({"--headless", "--fixed-dt", "--seed", "1", "--frames", "1500", "--data-dir",
                                  data.string(), "--script", Script("enter-and-delete.script"), "--log",
                                  secondLog.string()});
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    const std::string secondText = ReadText(secondLog);
    EXPECT_NE(secondText.find("Scene hand-over: Character \"Ana\" (index 0), world \"Ana\" on map 0: scene 2 with scene 3"),
              std::string::npos)
        << secondText;
    // The check is on whole folders, so an emptied folder left behind counts as a failure too.
    for (const char* gone : {"plyr/Cy", "wrld/Cy", "Backups/Cy"}) EXPECT_FALSE(fs::exists(save / gone)) << gone;
    for (const char* kept : {"plyr/Ana/plyrnf.json", "wrld/Ana/wrldnf.json", "wrld/Bo/wrldnf.json"})
        EXPECT_TRUE(fs::exists(save / kept)) << kept;
    // Read again from disk, because the earlier object still holds what the first run stored.
    const auto after = nlohmann::json::parse(std::ifstream(data / "prefs.json"));
    for (const std::string& stat : stats) {
        EXPECT_FALSE(after.contains("Character-5" + stat)) << "Cy's progression goes with Cy";
        EXPECT_TRUE(after.contains("Character-0" + stat)) << "Ana's stays";
    }
    EXPECT_EQ(after["CharacterNameToLoad"]["value"], "Ana");
    // Ana keeps index 0 after the deletion, so her "Character-0" keys still belong to her.
    EXPECT_EQ(after["CharacterIndexToLoad"]["value"], 0);
}

} // namespace
