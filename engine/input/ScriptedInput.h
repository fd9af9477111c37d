#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Replays timed input from a text file, one event a line, for tests and `--script` runs:
//
//   # seconds  device  action  arguments
//   0     key down W
//   0.5   key up W
//   1     mouse move 640 360        (pixels from the bottom left)
//   1     mouse delta 12 -4         (motion for "Mouse X"/"Mouse Y"; y grows upwards)
//   1.2   mouse down 0              (0 left, 1 right, 2 middle)
//   1.3   mouse up 0
//   1.4   mouse scroll 0 1
//   2     touch down 0 400 300      (finger id, x, y)
//   2.1   touch move 0 420 300
//   2.2   touch up 0 420 300        (also: touch cancel)
//   3     focus lost                (the window loses the input focus)
//   3.5   focus gained
//   3     text Ana Maria            (typed text: the rest of the line after one space)
//   4     screenshot menu.png       (the frame of that time to a PNG file: the rest of the line)
//   4     timescale 30              (sets Time's time scale, 0 to 100: waits out game hours)
//
// Positions are the window's pixels; where the game draws smaller than its window they are
// taken on to the drawing's pixels. Seconds count unscaled frame time from the first frame after loading; an event is applied
// at the start of the first frame at or after its time. Lines that do not parse are reported
// and skipped.
class ScriptedInput {
public:
    // False (with a logged report) when the file cannot be read; the script in force stays.
    static bool LoadFile(const std::filesystem::path& path);
    // Answers the number of events read.
    static std::size_t LoadText(std::string_view text, std::string_view sourceName = "script");
    static void Stop();
    static bool IsRunning();
    // Events still to come.
    static std::size_t PendingCount();

    // Called by Input at the start of each frame.
    static void Pump();
    // The screenshot files due by this frame, oldest first; the frame loop writes them once the
    // frame is drawn. Each is handed out once.
    static std::vector<std::string> TakeDueScreenshots();
};

} // namespace Engine
