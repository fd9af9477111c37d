#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace App {

struct Options {
    std::optional<std::string> dataDir;
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::optional<float> fixedDt;
    std::optional<std::uint32_t> seed;
    int scene = 0;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::optional<std::string> scriptFile;
    std::optional<std::string> screenshotFile;
    // Draws only the frames a screenshot takes (the last of --frames), for long scripted runs.
    bool drawRequestedFrames = false;
    std::optional<std::string> logFile;
    bool help = false;
};

// nullopt with a message on a bad command line.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string Usage();

} // namespace App
