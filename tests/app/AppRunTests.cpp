// Runs the real quorvale executable as a user would, and reads what it leaves behind.
#include "support/AppRunFixture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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

// Gives the tests below their suite name; the temporary folder, the process runner and the
// environments come from the fixture.
class AppRunTest : public TestSupport::AppRunFixture {};

// The render check scene (--scene 90) at 640x360: its canvas scales by a half, so the button (260x60 at 150
// above the bottom centre of 1280x720) covers x 255..385 and y 270..300 from the top.
constexpr int kWidth = 640, kHeight = 360;
// The button's centre is 150 canvas units above the bottom, which is 75 pixels here: 360 - 75 =
// 285, with 15 pixels on either side. Right and bottom are exclusive in the pixel test.
constexpr int kButtonLeft = 255, kButtonRight = 385, kButtonTop = 270, kButtonBottom = 300;

// Runs the scene twice with the same seed and fixed step, once without input and once with a
// click, so that a pixel difference can be put down to the click.
TEST_F(AppRunTest, WindowedRun_ScriptedClickPressesTheButtonInTheScreenshot)
{
    // Script positions count y from the bottom: (320, 75) is row 285 from the top, the middle of
    // the button. The last move takes the pointer off the button, so a hover look would not be
    // part of the picture.
    const auto script = Write("click.txt",
                              "0.05 mouse move 320 75\n"
                              "0.10 mouse down 0\n"
                              "0.15 mouse up 0\n"
                              "0.20 mouse move 5 5\n");
    // The last script event is at 0.20 s, so 30 frames are enough as long as the fixed step is at
    // least 0.2 / 30, about 0.0067 s.
    const std::vector<std::string> common{"--frames", "30", "--fixed-dt", "--seed", "1", "--scene", "90", "--width",
                                          std::to_string(kWidth), "--height", std::to_string(kHeight),
                                          "--data-dir", (folder / "data").string()};
    auto plainArgs = common;
    plainArgs.insert(plainArgs.end(), {"--screenshot", (folder / "plain.png").string()});
    auto clickArgs = common;
    clickArgs.insert(clickArgs.end(), {"--screenshot", (folder / "clicked.png").string(), "--script", script.string()});

    const RunResult plain = Run(plainArgs, Windowed());
    const RunResult clicked = Run(clickArgs, Windowed());
    ASSERT_EQ(plain.exitCode, 0) << plain.stderrText;
    ASSERT_EQ(clicked.exitCode, 0) << clicked.stderrText;
    const auto before = LoadPng(folder / "plain.png");
    const auto after = LoadPng(folder / "clicked.png");
    // Stops here if either picture failed to load, because the lines below dereference both.
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->width, kWidth);
    ASSERT_EQ(before->height, kHeight);
    // Both sizes have to be right before the loop, which indexes the two buffers with kWidth and
    // kHeight and does no bounds check.
    ASSERT_EQ(after->width, kWidth);
    ASSERT_EQ(after->height, kHeight);

    // The label changed ("Click me" became "Clicked 1"), and nothing outside the button did.
    int insideChanged = 0, outsideChanged = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Rows run from the top with four bytes per pixel. The button's first pixel (255, 270)
            // starts at (270 * 640 + 255) * 4 = 692220.
            const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4u;
            bool differs = false;
            // Only red, green and blue are compared; a change in alpha alone does not count.
            for (std::size_t c = 0; c < 3; ++c) differs = differs || before->rgba[i + c] != after->rgba[i + c];
            if (!differs) continue;
            const bool inside = x >= kButtonLeft && x < kButtonRight && y >= kButtonTop && y < kButtonBottom;
            // The conditional yields the counter itself, not a copy, so the increment lands on the
            // chosen one.
            ++(inside ? insideChanged : outsideChanged);
        }
    }
    // The button covers 130 * 30 = 3900 pixels and only the label's glyphs need to change, so the
    // limit is low but still above a few stray pixels.
    EXPECT_GT(insideChanged, 50);
    EXPECT_EQ(outsideChanged, 0);
}

// Both runs get the same click and differ only in the switch and the picture's name, so skipping
// the drawing must not skip the input or the game's progress.
TEST_F(AppRunTest, DrawRequestedFrames_TheScreenshotFrameIsDrawnAsWithoutTheSwitch)
{
    // The click lands on frames that are not drawn: the picture still shows its result.
    const auto script = Write("click.txt", "0.05 mouse move 320 75\n0.10 mouse down 0\n0.15 mouse up 0\n0.20 mouse move 5 5\n");
    const std::vector<std::string> common{"--frames", "30", "--fixed-dt", "--seed", "1", "--scene", "90", "--width",
                                          std::to_string(kWidth), "--height", std::to_string(kHeight),
                                          "--data-dir", (folder / "data").string(), "--script", script.string()};
    auto everyArgs = common;
    everyArgs.insert(everyArgs.end(), {"--screenshot", (folder / "every.png").string()});
    auto requestedArgs = common;
    requestedArgs.insert(requestedArgs.end(), {"--screenshot", (folder / "requested.png").string(), "--draw-requested-frames"});
    const RunResult every = Run(everyArgs, Windowed());
    const RunResult requested = Run(requestedArgs, Windowed());
    ASSERT_EQ(every.exitCode, 0) << every.stderrText;
    ASSERT_EQ(requested.exitCode, 0) << requested.stderrText;
    const auto a = LoadPng(folder / "every.png");
    const auto b = LoadPng(folder / "requested.png");
    ASSERT_TRUE(a && b);
    // Compares every byte, alpha included. The vectors' lengths count too, so pictures with
    // different numbers of pixels fail here as well.
    EXPECT_EQ(a->rgba, b->rgba);
}

TEST_F(AppRunTest, LogFile_HoldsTheRunsEngineLinesWithTheirLevels)
{
    const auto script = Write("script.txt", "0 key down W\n0.1 bogus line here\n");
    const fs::path log = folder / "run.log";
    const RunResult run = Run({"--headless", "--frames", "5", "--fixed-dt", "--data-dir", (folder / "data").string(),
                               "--script", script.string(), "--log", log.string()});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string text = ReadText(log);
    const auto warning = text.find("[warning] Input script " + script.string() + " line 2");
    const auto info = text.find("[info] Input script " + script.string() + ": 1 events");
    EXPECT_NE(warning, std::string::npos) << text;
    EXPECT_NE(info, std::string::npos) << text;
    // The bad line is reported while the script is read and the event count follows, so the
    // warning must stand earlier in the file.
    EXPECT_LT(warning, info) << "lines keep the order they were logged in";
    // The terminal still shows them.
    EXPECT_NE(run.stderrText.find("line skipped"), std::string::npos);
}

TEST_F(AppRunTest, NewDataFolder_IsMadeAndTheWriteCheckLeavesNothing)
{
    // Neither "new" nor "data" is made by the test, so the run has to create the parent folder
    // too.
    const fs::path data = folder / "new" / "data";
    const RunResult run = Run({"--headless", "--frames", "3", "--fixed-dt", "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // This has to hold before the loop, because directory_iterator throws on a folder that does
    // not exist.
    ASSERT_TRUE(fs::is_directory(data));
    for (const auto& entry : fs::directory_iterator(data)) {
        // Searches for the marker anywhere in the name, so a check file with a prefix or suffix is
        // found too. Only entries directly in the folder are looked at.
        EXPECT_EQ(entry.path().filename().string().find(".quorvale-write-check"), std::string::npos)
            << entry.path();
    }
}

TEST_F(AppRunTest, UnusableStart_IsRefusedWithTheReasonBeforeTheGameRuns)
{
    Write("plain-file", "not a folder");
    // One refused start: its arguments, its environment and the pieces of text that must all
    // appear on the error stream.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::optional<std::string>> env;
        std::vector<std::string> said;
    };
    const std::string plainFile = (folder / "plain-file").string();
    const std::string data = (folder / "data").string();
    // The names without a value are the display settings this case has to do without, so that its
    // windowed start finds no display.
    const std::map<std::string, std::optional<std::string>> noDisplay{{"SDL_VIDEODRIVER", std::nullopt},
                                                                      {"DISPLAY", std::nullopt},
                                                                      {"WAYLAND_DISPLAY", std::nullopt},
                                                                      {"XDG_RUNTIME_DIR", std::nullopt},
                                                                      {"ALSOFT_DRIVERS", "null"},
                                                                      {"ASAN_OPTIONS", NoLeakCheck()}};
    // Root writes through permission bits, so the unwritable folder is one no one can add a
    // file to: /proc.
    const Case cases[] = {
        {"data folder is a plain file", {"--headless", "--data-dir", plainFile}, Headless(),
         {"the data folder '" + plainFile + "' cannot be used", "it is a file, not a folder", "--data-dir"}},
        {"data folder under a plain file", {"--headless", "--data-dir", plainFile + "/saves"}, Headless(),
         {"the data folder '" + plainFile + "/saves' cannot be used", "cannot be created",
          "'" + plainFile + "' is a file"}},
        {"data folder takes no file", {"--headless", "--data-dir", "/proc"}, Headless(),
         {"the data folder '/proc' cannot be used", "a file cannot be written in it"}},
        {"log file cannot be made", {"--headless", "--data-dir", data, "--log", plainFile + "/run.log"}, Headless(),
         {"cannot write the log file '" + plainFile + "/run.log'"}},
        {"no display and no driver chosen", {"--data-dir", data}, noDisplay,
         {"no display was found", "--headless"}},
    };
    // No case asks for a frame count: a run that started the game anyway would not end by itself.
    for (const auto& c : cases) {
        // Adds the case name to a failure message, since all cases share the same checks. These
        // are EXPECTs, so a failing case does not keep the later ones from running.
        SCOPED_TRACE(c.name);
        const RunResult run = Run(c.args, c.env);
        // The exact code matters: a run that ended in some other way would not pass as a refusal.
        EXPECT_EQ(run.exitCode, 1) << run.stderrText;
        // Each piece is looked for separately, so the wording between them and their order are
        // free.
        for (const auto& text : c.said) EXPECT_NE(run.stderrText.find(text), std::string::npos) << run.stderrText;
    }
}

// The game scene entered as a player's run does (--scene 2), then keys and a focus loss from a script.
// The canvas logs its stack and time scale at each change.
TEST_F(AppRunTest, GameScene_ScriptedRunPausesResumesOpensTheInventoryAndSavesOnFocusLoss)
{
    // The first key waits until 9 s to leave time for loading, and each key is released 0.05 s
    // after it is pressed. The steps are one second apart, so each screen change can settle before
    // the next input.
    const auto script = Write("hud.txt",
                              "9.0 key down Escape\n9.05 key up Escape\n"
                              "10.0 key down Escape\n10.05 key up Escape\n"
                              "11.0 key down B\n11.05 key up B\n"
                              "12.0 focus lost\n"
                              "13.0 key down Escape\n13.05 key up Escape\n"
                              "14.0 key down Escape\n14.05 key up Escape\n");
    const fs::path log = folder / "hud.log";
    // The script ends at 14.05 s, so 960 frames reach past it as long as the fixed step is at
    // least about 0.0147 s.
    const RunResult run = Run({"--headless", "--fixed-dt", "--seed", "1", "--scene", "2", "--frames", "960",
                               "--data-dir", (folder / "data").string(), "--script", script.string(), "--log",
                               log.string()});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string text = ReadText(log);
    // Screen changes logged while the game was still loading are cut off here, so the first
    // expected step is the empty stack after the loading screen.
    const auto loaded = text.find("Closing loading screen");
    ASSERT_NE(loaded, std::string::npos) << text;

    std::vector<std::string> steps;
    std::istringstream lines(text.substr(loaded));
    for (std::string line; std::getline(lines, line);) {
        const std::string stack = "[Log] Screens open: ";
        // rfind with position 0 tests for a prefix. The text up to " (" is kept: in "[Log] Screens
        // open: [], time scale 1 (" the cut is at 36, less the 20 of the prefix, which leaves 16
        // characters. The "(" of "(Clone)" has no space before it and so does not end the text
        // early.
        if (line.rfind(stack, 0) == 0) steps.push_back(line.substr(stack.size(), line.find(" (") - stack.size()));
        // Saves go into the same list as the screen changes, which is how the test can see that
        // the save comes before the pause.
        if (line.rfind("[Log] Save All Data: Saving all data...", 0) == 0) steps.emplace_back("saved");
    }
    const std::vector<std::string> expected{
        "[], time scale 1",                                               // the loading screen is gone
        "[PauseScreen(Clone)], time scale 0",                             // Escape
        "[], time scale 1",                                               // Escape
        "[InventoryScreen(Clone)], time scale 1",                         // B
        "saved",                                                          // focus lost: save first,
        "[InventoryScreen(Clone), PauseScreen(Clone)], time scale 0",     // then pause over the inventory
        "[InventoryScreen(Clone)], time scale 0",                         // Escape
        "[], time scale 1",                                               // Escape
    };
    // Has to be an ASSERT: the next check forms an iterator expected.size() steps in, which would
    // be undefined on a shorter list.
    ASSERT_GE(steps.size(), expected.size()) << text;
    // Only the first eight steps are compared, so anything logged after the last Escape does not
    // matter.
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + static_cast<long>(expected.size())), expected)
        << text;
    // The log line only tells that saving began; the file shows that the world record reached the
    // disk.
    EXPECT_TRUE(fs::exists(folder / "data" / "SaveData" / "wrld" / "Survivor" / "wrldnf.json"));
}

// The head-up display of the game scene in a window (offscreen driver), once the loading screen is gone.
TEST_F(AppRunTest, GameScene_ScreenshotShowsTheHeadUpDisplayOverTheWorld)
{
    const fs::path shot = folder / "hud.png";
    // A first start asks about data collection over the game; this player answered before.
    fs::create_directories(folder / "data");
    // Has to be written before the run starts, since the question would otherwise cover the
    // display whose pixels are checked.
    std::ofstream(folder / "data" / "prefs.json") << R"({"AcceptDataCollection_GDPR": {"type": "int", "value": 1}})";
    const RunResult run = Run({"--fixed-dt", "--seed", "1", "--scene", "2", "--frames", "540", "--width",
                               std::to_string(kWidth), "--height", std::to_string(kHeight), "--data-dir",
                               (folder / "data").string(), "--screenshot", shot.string()},
                              Windowed());
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto image = LoadPng(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, kWidth);
    ASSERT_EQ(image->height, kHeight);
    // With the variable set, the picture is also copied to that folder. This comes before the
    // colour checks, so it is there to look at when one of them fails, and overwriting lets the
    // test be repeated.
    if (const char* keep = std::getenv("QUORVALE_SCREENSHOT_DIR")) fs::copy_file(shot, fs::path(keep) / "game-hud.png",
                                                                                  fs::copy_options::overwrite_existing);
    // Points at the red byte of a pixel and does no bounds check, so the rectangles below have to
    // stay within 640 x 360.
    auto pixel = [&](int x, int y) { return &image->rgba[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4u]; };
    // Counts the pixels that pass the test in a rectangle whose right and bottom edges are
    // exclusive: 300..340 by 160..200 looks at 1600 pixels.
    auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(pixel(x, y)) ? 1 : 0;
        return n;
    };
    auto white = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    // The buttons' warm brown (0.717, 0.52, 0.294).
    auto brown = [](const unsigned char* p) {
        // Times 255 the colour is about (183, 133, 75). Each range lies around its value to allow
        // for shading and blending at the edges.
        return p[0] > 150 && p[0] < 215 && p[1] > 100 && p[1] < 160 && p[2] > 45 && p[2] < 110;
    };
    auto dark = [](const unsigned char* p) { return p[0] < 30 && p[1] < 30 && p[2] < 30; };
    EXPECT_GT(count(300, 160, 340, 200, white), 5) << "the crosshair's ticks around the centre";
    // The rectangle holds 40 * 30 = 1200 pixels, so a sixth of them in the button's colour is
    // enough and the icon may cover the rest.
    EXPECT_GT(count(585, 15, 625, 45, brown), 200) << "the bag button at the top right";
    EXPECT_GT(count(10, 10, 50, 40, brown), 200) << "the pause button at the top left";
    EXPECT_GT(count(102, 15, 160, 35, white), 20) << "the character's name, clear of the stats button";
    // The limit is 57600 of 230400 pixels: dark parts of the world are allowed, a mostly black
    // picture is not.
    EXPECT_LT(count(0, 0, kWidth, kHeight, dark), kWidth * kHeight / 4) << "the loading screen is gone";
}

} // namespace
