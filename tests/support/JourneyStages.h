#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace JourneySupport {

// One step of the scripted journey, read from a stage file line
//
//   run | stage | action [arguments] | until [arguments] | seconds
//
// `run` names the process that plays it ("first", "second"); an action "waiting REASON" marks a
// stage the game cannot play yet: it is reported as skipped, by name.
struct Stage {
    int line = 0;
    std::string run;
    std::string name;
    std::vector<std::string> action;
    std::vector<std::string> until;
    float timeout = 0.0f;
    std::string waits;

    bool waiting() const { return !waits.empty(); }
};

struct StageFile {
    std::vector<Stage> stages;
    // One line per fault: "FILE line N: why".
    std::vector<std::string> errors;
};

StageFile ParseStages(std::string_view text, std::string_view sourceName);

// The words of a field; a word in double quotes may hold spaces.
std::vector<std::string> SplitWords(std::string_view field);

} // namespace JourneySupport
