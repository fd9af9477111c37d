/*
 * Turns the text of a stage file into checked Stage records, or into messages that say why a line
 * was refused. ParseStages walks the text line by line, Fields cuts a line at its bars, SplitWords
 * cuts the action and condition fields into words, and CheckArity holds those words against the
 * two tables. A refused line adds one message and no stage, and reading goes on, so one pass
 * reports the faults of the whole file. A new action or condition has to enter its table before a
 * stage file can use it.
 */
#include "support/JourneyStages.h"

#include <charconv>
#include <cmath>
#include <set>

namespace JourneySupport {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Empty fields are kept, so "a||b" gives three fields with an empty middle one, and a line without
// a bar gives one. The views point into the caller's text and hold only as long as it does.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        fields.push_back(Trim(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return fields;
}

// Actions and conditions the driver knows, with their least and most argument counts.
struct Arity {
    std::string_view word;
    std::size_t least;
    std::size_t most;
};

constexpr Arity kActions[] = {
    {"wait", 0, 0},     {"click", 1, 1},    {"type", 2, 2},     {"key", 1, 1},      {"timescale", 1, 1},
    {"walk", 1, 2},     {"interact", 1, 1}, {"drive", 2, 2},    {"record", 0, 0},   {"compare", 0, 0},
    {"select", 1, 1},   {"equip", 1, 1},    {"use", 0, 0},      {"through", 2, 3},  {"beside", 2, 2},
    {"summon", 1, 1},   {"attack", 1, 1},   {"build", 1, 1},
    {"craft", 1, 1},
    {"over", 1, 2},
};
constexpr Arity kConditions[] = {
    {"always", 0, 0},  {"scene", 1, 1},    {"shown", 1, 1},    {"gone", 1, 1},    {"playing", 0, 0},
    {"pcmode", 0, 0},  {"has", 2, 2},      {"fewer", 2, 2},    {"near", 2, 2},    {"riding", 0, 0},
    {"walking", 0, 0}, {"driven", 1, 1},   {"night", 0, 0},    {"slept", 0, 0},   {"paused", 0, 0},
    {"saved", 0, 0},   {"quit", 0, 0},     {"text", 1, 1},     {"after", 1, 1},   {"taken", 0, 0},
    {"holding", 1, 1}, {"building", 0, 0},  {"opened", 0, 0},   {"killed", 0, 0},
    {"built", 2, 2},
    {"used", 1, 1},
    {"cooked", 1, 1},
};

// An empty result means the words fit. The first word is the name and is not counted: "walk" with
// three arguments exceeds its most of 2 and gives "action 'walk' takes 1 to 2 argument(s)".
template <std::size_t N>
std::string CheckArity(const Arity (&table)[N], const std::vector<std::string>& words, std::string_view what)
{
    if (words.empty()) return std::string("no ") + std::string(what);
    for (const Arity& a : table) {
        if (a.word != words[0]) continue;
        const std::size_t args = words.size() - 1;
        if (args < a.least || args > a.most)
            return std::string(what) + " '" + words[0] + "' takes " + std::to_string(a.least) +
                   (a.most != a.least ? " to " + std::to_string(a.most) : std::string()) + " argument(s)";
        return {};
    }
    return "unknown " + std::string(what) + " '" + words[0] + "'";
}

} // namespace

std::vector<std::string> SplitWords(std::string_view field)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < field.size()) {
        while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
        if (i >= field.size()) break;
        // A quote opens a quoted word only where a word starts; further in it is an ordinary
        // character. A quoted pair with nothing inside still yields a word, so it counts as an
        // argument. Without a closing quote the word runs to the end of the field.
        if (field[i] == '"') {
            const std::size_t close = field.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? field.size() : close;
            words.emplace_back(field.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        const std::size_t start = i;
        while (i < field.size() && field[i] != ' ' && field[i] != '\t') ++i;
        words.emplace_back(field.substr(start, i - start));
    }
    return words;
}

StageFile ParseStages(std::string_view text, std::string_view sourceName)
{
    StageFile file;
    std::set<std::string> names;
    int lineNo = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline ends at the text's end; start then lands one past the size
        // and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // The cut comes before the split into fields, so a hash inside double quotes starts a
        // comment too.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // Blank and comment lines are skipped after the count went up, so messages carry the line
        // number an editor shows.
        if (Trim(line).empty()) continue;
        auto fail = [&](const std::string& why) {
            file.errors.push_back(std::string(sourceName) + " line " + std::to_string(lineNo) + ": " + why);
        };
        const auto fields = Fields(line);
        Stage stage;
        stage.line = lineNo;
        stage.run = std::string(fields[0]);
        // The prefix is eight characters with its space. Fields are trimmed, so a match has a
        // reason after it and waiting() holds for the stage; a bare "waiting" falls through to the
        // five-field form.
        if (fields.size() >= 3 && fields[2].substr(0, 8) == "waiting ") {
            if (fields.size() != 3) {
                fail("expected: run | stage | waiting REASON");
                continue;
            }
            stage.name = std::string(fields[1]);
            stage.waits = std::string(Trim(fields[2].substr(8)));
        } else {
            if (fields.size() != 5) {
                fail("expected: run | stage | action | until | seconds");
                continue;
            }
            stage.name = std::string(fields[1]);
            stage.action = SplitWords(fields[2]);
            stage.until = SplitWords(fields[3]);
            double seconds = 0.0;
            const std::string_view t = fields[4];
            auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), seconds);
            // The number must fill the field: "30s" stops at the s and is refused. from_chars also
            // reads "nan", which would slip past both range comparisons, hence the isfinite test.
            if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(seconds) || seconds <= 0.0 ||
                seconds > 3600.0) {
                fail("the time-out must be seconds above 0 and at most 3600");
                continue;
            }
            stage.timeout = static_cast<float>(seconds);
            if (auto why = CheckArity(kActions, stage.action, "action"); !why.empty()) {
                fail(why);
                continue;
            }
            if (auto why = CheckArity(kConditions, stage.until, "condition"); !why.empty()) {
                fail(why);
                continue;
            }
        }
        if (stage.run.empty() || stage.name.empty()) {
            fail("a stage needs a run and a name");
            continue;
        }
        // The key joins run and stage, so two runs may share a stage name. Refused lines never get
        // here and so claim no name.
        if (!names.insert(stage.run + "/" + stage.name).second) {
            fail("stage '" + stage.name + "' appears twice in run '" + stage.run + "'");
            continue;
        }
        file.stages.push_back(std::move(stage));
    }
    return file;
}

} // namespace JourneySupport
