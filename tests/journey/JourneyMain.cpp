// The journey as a program of its own, so two processes can share one data folder:
//   quorvale_journey --stages FILE --run first|second --data-dir DIR --record FILE [--pictures DIR]
//                    [--fresh yes]   (empties the data folder first)
//                    [--seed N] [--lead-frames N]   (another random stream; idle frames first)
#include "support/JourneyDriver.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv)
{
    JourneySupport::DriverOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "journey: %s needs a value\n", argv[i]);
            return 2;
        }
        const char* value = argv[++i];
        if (arg == "--stages") options.stageFile = value;
        else if (arg == "--run") options.run = value;
        else if (arg == "--data-dir") options.dataFolder = value;
        else if (arg == "--record") options.recordFile = value;
        else if (arg == "--pictures") options.pictureFolder = value;
        else if (arg == "--fresh") options.fresh = std::string_view(value) == "yes";
        else if (arg == "--seed") options.seed = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        else if (arg == "--lead-frames") options.leadFrames = std::atoi(value);
        else {
            std::fprintf(stderr, "journey: unknown argument %s\n", argv[i - 1]);
            return 2;
        }
    }
    return JourneySupport::RunJourney(options);
}
