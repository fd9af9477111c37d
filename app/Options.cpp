/*
 * Turns the command line into an Options value in one left-to-right pass, so a repeated option
 * that takes a value keeps its last one. Options that need a value pull it through a small lambda
 * that moves the loop index on, and the two number parsers accept a text only when all of it is a
 * number. The first bad argument ends the pass with nullopt and a message, and --help does not end
 * it, so a mistake after it is still reported.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace App {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out)
{
    // from_chars stops at the first character it cannot use, so comparing ptr with the end refuses
    // "12x". Empty text, overflow and a minus sign for an unsigned T come back as an error code.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseFloat(std::string_view text, float& out)
{
    try {
        std::size_t used = 0;
        out = std::stof(std::string(text), &used);
        // Both limits are excluded, and NaN fails the comparisons. stof throws on text that is no
        // number or is out of range, which the catch turns into false.
        return used == text.size() && out > 0.0f && out < 10.0f;
    } catch (...) {
        return false;
    }
}

} // namespace

std::string Usage()
{
    return "usage: quorvale [--data-dir DIR] [--headless] [--frames N] [--fixed-dt [S]] [--seed N]\n"
           "                [--scene N] [--width W] [--height H] [--fullscreen] [--script FILE]\n"
           "                [--screenshot FILE] [--draw-requested-frames] [--log FILE]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Steps i onto the value, so the loop does not read it again as an option.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--draw-requested-frames") {
            o.drawRequestedFrames = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--fixed-dt") {
            float dt = 1.0f / 60.0f;
            // The value is optional: "--fixed-dt --headless" keeps 1/60, while "--fixed-dt -1" has
            // a single dash, is taken as the value and fails the range check.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
                if (!ParseFloat(argv[++i], dt)) {
                    error = "--fixed-dt takes seconds between 0 and 10";
                    return std::nullopt;
                }
            }
            o.fixedDt = dt;
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = std::string(v);
        } else if (arg == "--frames") {
            std::uint64_t n = 0;
            // A missing value has already set its own message, and the empty test keeps it. This
            // relies on the caller passing in an empty error.
            if (!value(v) || !ParseNumber(v, n)) { if (error.empty()) error = "--frames takes a count"; return std::nullopt; }
            o.frames = n;
        } else if (arg == "--seed") {
            std::uint32_t n = 0;
            if (!value(v) || !ParseNumber(v, n)) { if (error.empty()) error = "--seed takes a number"; return std::nullopt; }
            o.seed = n;
        } else if (arg == "--scene") {
            if (!value(v) || !ParseNumber(v, o.scene) || o.scene < 0) { if (error.empty()) error = "--scene takes a build index"; return std::nullopt; }
        } else if (arg == "--width") {
            if (!value(v) || !ParseNumber(v, o.width) || o.width <= 0) { if (error.empty()) error = "--width takes pixels"; return std::nullopt; }
        } else if (arg == "--height") {
            if (!value(v) || !ParseNumber(v, o.height) || o.height <= 0) { if (error.empty()) error = "--height takes pixels"; return std::nullopt; }
        } else if (arg == "--script") {
            if (!value(v)) return std::nullopt;
            o.scriptFile = std::string(v);
        } else if (arg == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshotFile = std::string(v);
        } else if (arg == "--log") {
            if (!value(v)) return std::nullopt;
            o.logFile = std::string(v);
        } else {
            error = "unknown argument: " + std::string(arg);
            return std::nullopt;
        }
    }
    return o;
}

} // namespace App
