#pragma once

#include "support/JourneyStages.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace JourneySupport {

// Plays one run of the stage file in this process: the game's own content and frame loop,
// 1/60 s frames, seed 1 unless told, input only through scripted events.
struct DriverOptions {
    std::filesystem::path stageFile;
    std::string run = "first";
    std::filesystem::path dataFolder;
    // Where the state taken at the save is written (first run) and read (second run).
    std::filesystem::path recordFile;
    // With a folder, an offscreen window draws each stage's last frame into journey-NN-<stage>.png.
    std::filesystem::path pictureFolder;
    // Empties the data folder before the run.
    bool fresh = false;
    // The random stream's seed, and idle frames stepped before the first stage: another seed or a
    // few more frames shift every later roll, so a run shows whether a stage hangs on one.
    std::uint32_t seed = 1;
    int leadFrames = 0;
    int width = 1280;
    int height = 720;
};

// 0 when every stage of the run passed or waits; 1 with the failed stage named on stderr; 2 when
// the stage file or the options are bad.
int RunJourney(const DriverOptions& options);

} // namespace JourneySupport
