/*
 * Plays back a text script of timed input as if a device had produced it. LoadText parses each
 * line into a TimedEvent, sorts them by time and installs the result as the one current script.
 * Input::BeginFrame calls Pump, which advances the script clock and passes on what is due: input
 * goes to Input's queue, time scale changes go to Time, and screenshot paths wait in a list until
 * TakeDueScreenshots collects them. Bad lines are logged and skipped without stopping the rest.
 */
#include "engine/input/ScriptedInput.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace Engine {

namespace {

// One script line. Pump looks at timeScale first, then screenshot, and uses event only when
// neither is set.
struct TimedEvent {
    double time = 0.0;
    InputEvent event;
    // Not input: a request to write the frame to this file.
    std::string screenshot;
    // A "timescale" line sets the game's time scale instead of raising an input event.
    std::optional<float> timeScale;
};

// Events are sorted by time, and next is the first one not yet played, so it only moves forward
// and never passes the end. The elapsed clock counts seconds from the first Pump.
struct Script {
    std::vector<TimedEvent> events;
    std::size_t next = 0;
    double elapsed = 0.0;
    bool started = false;
    bool running = false;
    std::vector<std::string> dueScreenshots;
};

Script g_Script;

constexpr std::size_t kMaxScriptBytes = 16u * 1024u * 1024u;
// Frame times are sums of floats: an event due at 0.1 s must not slip a frame to 0.1000001.
constexpr double kTimeSlack = 1e-4;

// Splits on blanks, tabs and carriage returns, so files with Windows line ends work. The words are
// views into line: they stay valid only as long as its text, and LoadText relies on their
// addresses to find offsets.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<double> Number(std::string_view text)
{
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole word must be a number, so "1.5s" is refused. The finite check is needed because
    // from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> Integer(std::string_view text)
{
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Refuses trailing characters, so "1.5" is not read as 1, and also values too large for an
    // int.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<Vector2> Pair(std::string_view a, std::string_view b)
{
    auto x = Number(a);
    auto y = Number(b);
    if (!x || !y) return std::nullopt;
    return Vector2(static_cast<float>(*x), static_cast<float>(*y));
}

// nullopt with the reason in `why` when the words do not make an event.
std::optional<TimedEvent> Parse(const std::vector<std::string_view>& w, std::string& why)
{
    // Every form handled here has at least a time, a device and one more word. "2 timescale" is
    // the one short line that gets its own hint.
    if (w.size() < 3) {
        why = w.size() == 2 && w[1] == "timescale" ? "expected: timescale SCALE (0 to 100)"
                                                   : "expected: seconds device action [arguments]";
        return std::nullopt;
    }
    auto time = Number(w[0]);
    if (!time || *time < 0.0) {
        why = "the time must be a number of seconds, 0 or more";
        return std::nullopt;
    }
    TimedEvent te;
    te.time = *time;
    InputEvent& e = te.event;
    const std::string_view device = w[1];
    const std::string_view action = w[2];
    // Counts the words after the action: "1.5 touch down 0 100 200" has six words and so 3
    // arguments. Each branch checks this count before it reads w[3] or beyond.
    const std::size_t args = w.size() - 3;
    if (device == "key") {
        if ((action != "down" && action != "up") || args != 1) {
            why = "expected: key down|up KEYNAME";
            return std::nullopt;
        }
        auto key = KeyCodeFromName(w[3]);
        if (!key) {
            why = "unknown key '" + std::string(w[3]) + "'";
            return std::nullopt;
        }
        e.type = InputEvent::Type::Key;
        e.key = *key;
        e.down = action == "down";
        return te;
    }
    if (device == "mouse") {
        if (action == "down" || action == "up") {
            auto b = args == 1 ? Integer(w[3]) : std::nullopt;
            // Same range as the mouse buttons Input accepts, so a wrong number is reported at load
            // and not dropped during play.
            if (!b || *b < 0 || *b > 4) {
                why = "expected: mouse down|up BUTTON (0 to 4)";
                return std::nullopt;
            }
            e.type = InputEvent::Type::MouseButton;
            e.button = *b;
            e.down = action == "down";
            return te;
        }
        if (action == "move" || action == "delta" || action == "scroll") {
            auto v = args == 2 ? Pair(w[3], w[4]) : std::nullopt;
            if (!v) {
                why = "expected: mouse " + std::string(action) + " X Y";
                return std::nullopt;
            }
            e.type = action == "move" ? InputEvent::Type::MouseMove
                     : action == "delta" ? InputEvent::Type::MouseDelta
                                         : InputEvent::Type::Scroll;
            if (action == "move") e.position = *v;
            else e.delta = *v;
            return te;
        }
        why = "unknown mouse action '" + std::string(action) + "'";
        return std::nullopt;
    }
    if (device == "touch") {
        std::optional<TouchPhase> phase;
        if (action == "down") phase = TouchPhase::Began;
        else if (action == "move") phase = TouchPhase::Moved;
        else if (action == "up") phase = TouchPhase::Ended;
        else if (action == "cancel") phase = TouchPhase::Canceled;
        auto finger = args == 3 || args == 1 ? Integer(w[3]) : std::nullopt;
        std::optional<Vector2> at = args == 3 ? Pair(w[4], w[5]) : std::nullopt;
        // Only cancel may leave out the position: "2 touch cancel 0" is accepted, while "2 touch
        // up 0" is refused.
        const bool positionOptional = phase == TouchPhase::Canceled && args == 1;
        if (!phase || !finger || *finger < 0 || (!at && !positionOptional)) {
            why = "expected: touch down|move|up|cancel FINGER X Y";
            return std::nullopt;
        }
        e.type = InputEvent::Type::Touch;
        e.phase = *phase;
        // Script finger numbers are used as they are, without the slot mapping that SDL fingers go
        // through.
        e.fingerId = *finger;
        if (at) e.position = *at;
        return te;
    }
    if (device == "timescale") {
        // Here the scale itself sits in the action's place, so no further arguments may follow.
        auto scale = args == 0 ? Number(action) : std::nullopt;
        if (!scale || *scale < 0.0 || *scale > 100.0) {
            why = "expected: timescale SCALE (0 to 100)";
            return std::nullopt;
        }
        te.timeScale = static_cast<float>(*scale);
        return te;
    }
    if (device == "focus") {
        if ((action != "lost" && action != "gained") || args != 0) {
            why = "expected: focus lost|gained";
            return std::nullopt;
        }
        e.type = InputEvent::Type::Focus;
        e.down = action == "gained";
        return te;
    }
    why = "unknown device '" + std::string(device) + "' (key, mouse, touch, focus, text, screenshot or timescale)";
    return std::nullopt;
}

} // namespace

// Returns how many events were accepted. Installing Input first matters because Pump is driven
// from its per-frame pass. The script is built in a local and replaces the current one only at the
// end, which also drops the old clock and any uncollected screenshots.
std::size_t ScriptedInput::LoadText(std::string_view text, std::string_view sourceName)
{
    Input::Install();
    Script script;
    std::size_t lineNo = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNo;
        start = end + 1;
        // A comment is cut before anything else is looked at, so typed text and screenshot paths
        // cannot contain '#'.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        std::string why;
        // Handled before Parse because splitting into words would lose the spacing inside the
        // path.
        if (words.size() >= 2 && words[1] == "screenshot") {
            // The file is the rest of the line, so a path may hold spaces.
            auto time = Number(words[0]);
            // The word is a view into line, so subtracting addresses gives its offset. In "2.0
            // screenshot a b.png" it starts at 4, at becomes 14, and the path is taken from 15: "a
            // b.png".
            const std::size_t at = static_cast<std::size_t>(words[1].data() - line.data()) + words[1].size();
            std::string file = at < line.size() ? std::string(line.substr(at + 1)) : std::string();
            while (!file.empty() && (file.back() == '\r' || file.back() == ' ' || file.back() == '\t')) file.pop_back();
            while (!file.empty() && (file.front() == ' ' || file.front() == '\t')) file.erase(file.begin());
            if (!time || *time < 0.0 || file.empty()) {
                Log::Warning("Input script " + std::string(sourceName) + " line " + std::to_string(lineNo) +
                             ": expected: seconds screenshot FILE; line skipped");
            } else {
                TimedEvent te;
                te.time = *time;
                te.screenshot = std::move(file);
                script.events.push_back(std::move(te));
            }
            if (end == text.size()) break;
            continue;
        }
        if (words.size() >= 2 && words[1] == "text") {
            // The typed text keeps its inner spaces: everything after "text" and one space.
            auto time = Number(words[0]);
            // The 4 is the length of "text". For "1 text  hi" this gives 6, and reading from 7
            // keeps the second space, so " hi" is typed; trailing blanks are removed below.
            const std::size_t at = static_cast<std::size_t>(words[1].data() - line.data()) + 4;
            std::string typed = at < line.size() ? std::string(line.substr(at + 1)) : std::string();
            while (!typed.empty() && (typed.back() == '\r' || typed.back() == ' ' || typed.back() == '\t')) typed.pop_back();
            if (!time || *time < 0.0 || typed.empty()) {
                Log::Warning("Input script " + std::string(sourceName) + " line " + std::to_string(lineNo) +
                             ": expected: seconds text TEXT; line skipped");
            } else {
                TimedEvent te;
                te.time = *time;
                te.event.type = InputEvent::Type::Text;
                te.event.text = std::move(typed);
                script.events.push_back(std::move(te));
            }
            if (end == text.size()) break;
            continue;
        }
        if (auto ev = Parse(words, why)) {
            script.events.push_back(*ev);
        } else {
            Log::Warning("Input script " + std::string(sourceName) + " line " + std::to_string(lineNo) + ": " + why +
                         "; line skipped");
        }
        if (end == text.size()) break;
    }
    // Events of equal time keep their order in the file.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    // The sorted order is what lets Pump stop at the first event that is not yet due.
    script.running = true;
    const std::size_t count = script.events.size();
    g_Script = std::move(script);
    return count;
}

// False means only that the file could not be read or exceeded the size limit. A readable file
// whose lines were all skipped still returns true, with 0 events.
bool ScriptedInput::LoadFile(const std::filesystem::path& path)
{
    std::string error;
    auto text = FileSystem::ReadAllText(path, kMaxScriptBytes, &error);
    if (!text) {
        Log::Error("Input script " + path.string() + " cannot be read: " + error);
        return false;
    }
    const std::size_t n = LoadText(*text, path.string());
    Log::Info("Input script " + path.string() + ": " + std::to_string(n) + " events");
    return true;
}

void ScriptedInput::Stop() { g_Script = Script{}; }

// Swapping leaves the script's list empty, so each due path is handed out once.
std::vector<std::string> ScriptedInput::TakeDueScreenshots()
{
    std::vector<std::string> due;
    due.swap(g_Script.dueScreenshots);
    return due;
}

// The running flag stays set after the last event, so the position has to be checked too.
bool ScriptedInput::IsRunning() { return g_Script.running && g_Script.next < g_Script.events.size(); }

std::size_t ScriptedInput::PendingCount() { return g_Script.events.size() - g_Script.next; }

void ScriptedInput::Pump()
{
    if (!g_Script.running) return;
    // The first call adds nothing, so the clock starts at 0 and time spent loading is not counted.
    // With frames of 0.02 s, an event at 0.1 is played on the sixth call. Unscaled time lets a
    // script set the time scale to 0 and still reach the line that restores it.
    if (g_Script.started) g_Script.elapsed += static_cast<double>(Time::unscaledDeltaTime());
    g_Script.started = true;
    // A long frame can make several events due at once; they are all passed on in order in this
    // call.
    while (g_Script.next < g_Script.events.size() &&
           g_Script.events[g_Script.next].time <= g_Script.elapsed + kTimeSlack) {
        TimedEvent& due = g_Script.events[g_Script.next];
        if (due.timeScale) {
            Time::SetTimeScale(*due.timeScale);
        } else if (!due.screenshot.empty()) {
            g_Script.dueScreenshots.push_back(due.screenshot);
        } else if ((due.event.type == InputEvent::Type::MouseMove || due.event.type == InputEvent::Type::Touch) &&
                   Screen::IsScaled()) {
            // Script positions are the window's pixels, as a player's pointer is; a game drawn
            // smaller than its window takes them on its own pixels.
            InputEvent e = due.event;
            // With a game 640 wide in a window 1280 wide, a script x of 100 becomes 50. The
            // scaling is done on a copy, so the stored event keeps its window position.
            e.position.x *= static_cast<float>(Screen::width()) / static_cast<float>(Screen::windowWidth());
            e.position.y *= static_cast<float>(Screen::height()) / static_cast<float>(Screen::windowHeight());
            Input::Enqueue(e);
        } else {
            Input::Enqueue(due.event);
        }
        ++g_Script.next;
    }
}

} // namespace Engine
