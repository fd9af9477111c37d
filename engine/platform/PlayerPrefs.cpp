/*
 * Keeps typed settings in one in-memory map and mirrors them to a JSON file. Lookups and edits go
 * through EnsureLoaded, which runs Load on first use; changes end in MarkChanged, which sets the
 * dirty flag and advances a counter. Save turns the whole map into one document and replaces the
 * file, while FlushIfDirty calls it only when changes are pending and the last failure was for an
 * older state. Load is the reverse path and tries to rename bad input aside. The state is one
 * static without a lock.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <variant>

namespace Engine {

namespace {

using Value = std::variant<int, float, std::string>;

constexpr std::size_t MaxPrefsBytes = 16u * 1024u * 1024u;

struct PrefsState {
    // std::less<> lets find take a string_view directly, so a lookup builds no temporary
    // std::string.
    std::map<std::string, Value, std::less<>> values;
    bool loaded = false;
    bool dirty = false;
    // Bumped on every change; a failed save remembers it so FlushIfDirty waits for a new one.
    std::uint64_t changeCount = 0;
    // The maximum value means that no save has failed since the last load or successful save.
    std::uint64_t failedAtChange = std::numeric_limits<std::uint64_t>::max();
};

PrefsState& State()
{
    static PrefsState state;
    return state;
}

void EnsureLoaded()
{
    if (!State().loaded)
        PlayerPrefs::Load();
}

void MarkChanged()
{
    PrefsState& state = State();
    state.dirty = true;
    ++state.changeCount;
}

// Gives null both for a missing key and for a key of another type, which is how the getters fall
// back to their default. The pointer aims into the map, so it must be used before the entry is
// changed or erased.
template <class T>
const T* Find(std::string_view key)
{
    EnsureLoaded();
    const auto& values = State().values;
    const auto it = values.find(key);
    if (it == values.end())
        return nullptr;
    return std::get_if<T>(&it->second);
}

// Storing the value a key already has returns early and leaves the store clean, so a setter called
// every frame causes no file writes. A change of type always counts as a change: int 1 over float
// 1.0 replaces the entry.
template <class T>
void Store(std::string_view key, T value)
{
    EnsureLoaded();
    auto& values = State().values;
    const auto it = values.find(key);
    if (it != values.end()) {
        if (const T* current = std::get_if<T>(&it->second)) {
            // Bitwise for floats, so storing NaN over NaN or -0 over 0 behaves sensibly.
            if constexpr (std::is_same_v<T, float>) {
                if (std::memcmp(current, &value, sizeof(float)) == 0)
                    return;
            } else if (*current == value) {
                return;
            }
        }
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    MarkChanged();
}

// Default is a separate type so that a string_view can be passed in and turned into a std::string
// only where one is needed. A key of another type yields the default without being overwritten or
// marked as changed.
template <class T, class Default>
T GetOrCreate(std::string_view key, Default defaultValue)
{
    EnsureLoaded();
    auto& values = State().values;
    const auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), T(defaultValue));
        MarkChanged();
        return T(defaultValue);
    }
    if (const T* current = std::get_if<T>(&it->second))
        return *current;
    return T(defaultValue);
}

// Non-finite values are turned into strings before they reach Json::Dump, which would write them
// as 0. EntryFromJson accepts exactly these three spellings, so the two functions must change
// together.
nlohmann::json FloatToJson(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return Json::FloatToJsonNumber(value);
}

std::optional<Value> EntryFromJson(const nlohmann::json& entry, std::string& problem)
{
    if (!entry.is_object()) {
        problem = "not an object";
        return std::nullopt;
    }
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || !type->is_string() || value == entry.end()) {
        problem = "missing \"type\" or \"value\"";
        return std::nullopt;
    }
    // get_ref throws on a type mismatch, so the is_string check above has to come first.
    const std::string& typeName = type->get_ref<const std::string&>();
    if (typeName == "int") {
        // The unsigned case goes first because is_number_integer is also true for unsigned values,
        // and one above the int64 range would turn negative when read as signed. For example,
        // 3000000000 lands here, exceeds 2147483647 and falls through to the error below.
        if (value->is_number_unsigned()) {
            const auto v = value->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return Value(static_cast<int>(v));
        } else if (value->is_number_integer()) {
            const auto v = value->get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return Value(static_cast<int>(v));
        }
        problem = "\"value\" is not a 32-bit whole number";
        return std::nullopt;
    }
    if (typeName == "float") {
        if (value->is_number()) {
            const double v = value->get<double>();
            // Anything that rounds to a finite float, such as the shortest text of FLT_MAX.
            if (std::fabs(v) < static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103)
                return Value(static_cast<float>(v));
        } else if (value->is_string()) {
            const std::string& text = value->get_ref<const std::string&>();
            if (text == "NaN")
                return Value(std::numeric_limits<float>::quiet_NaN());
            if (text == "Infinity")
                return Value(std::numeric_limits<float>::infinity());
            if (text == "-Infinity")
                return Value(-std::numeric_limits<float>::infinity());
        }
        problem = "\"value\" is not a float";
        return std::nullopt;
    }
    if (typeName == "string") {
        if (value->is_string())
            return Value(value->get<std::string>());
        problem = "\"value\" is not a string";
        return std::nullopt;
    }
    problem = fmt::format("unknown type \"{}\"", typeName);
    return std::nullopt;
}

std::string Timestamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp is 15 characters plus the terminator, so 32 bytes are enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

void SetAside(const std::filesystem::path& file)
{
    const std::string stamp = Timestamp();
    std::filesystem::path aside = file;
    aside += ".corrupt-" + stamp;
    // Two bad files within the same second would get the same name, so later ones take "-1", "-2"
    // and so on. The bound keeps the loop finite.
    for (int n = 1; FileSystem::Exists(aside) && n < 1000; ++n) {
        aside = file;
        aside += fmt::format(".corrupt-{}-{}", stamp, n);
    }
    // A failed rename is only logged, so loading still goes on with whatever was read.
    if (FileSystem::Rename(file, aside))
        Log::Error(fmt::format("PlayerPrefs: the unreadable file was kept as '{}'", aside.string()));
    else
        Log::Error(fmt::format("PlayerPrefs: could not set '{}' aside; it will be replaced on the next save",
                               file.string()));
}

} // namespace

std::filesystem::path PlayerPrefs::FilePath() { return FileSystem::DataFolder() / "prefs.json"; }

void PlayerPrefs::Load()
{
    PrefsState& state = State();
    state.values.clear();
    // Set before the file is touched, so a missing or unreadable file also counts as loaded and
    // later accesses do not repeat the attempt. Calling Load again discards unsaved changes, since
    // the map and the dirty flag are reset here.
    state.loaded = true;
    state.dirty = false;
    state.failedAtChange = std::numeric_limits<std::uint64_t>::max();

    const std::filesystem::path file = FilePath();
    if (!FileSystem::Exists(file))
        return;

    std::string error;
    nlohmann::json document;
    // Valid entries need a depth of only 2, the outer object and one object per key, so 8 leaves
    // room while deep nesting is still refused.
    if (!Json::ParseFile(file, document, &error, JsonLimits{MaxPrefsBytes, 8})) {
        Log::Error(fmt::format("PlayerPrefs: cannot load '{}': {}; using defaults", file.string(), error));
        SetAside(file);
        return;
    }
    if (!document.is_object()) {
        Log::Error(fmt::format("PlayerPrefs: '{}' does not hold an object; using defaults", file.string()));
        SetAside(file);
        return;
    }

    bool anyBad = false;
    for (const auto& [key, entry] : document.items()) {
        std::string problem;
        if (auto value = EntryFromJson(entry, problem)) {
            state.values.emplace(key, std::move(*value));
        } else {
            anyBad = true;
            Log::Error(fmt::format("PlayerPrefs: dropped key \"{}\" in '{}': {}", key, file.string(), problem));
        }
    }
    if (anyBad) {
        // The original must be moved aside before any save, because the next save writes to the
        // same path and would destroy the dropped entries. MarkChanged only makes the store dirty;
        // the write itself happens in a later FlushIfDirty or Save.
        SetAside(file);
        // Write the valid entries back at once rather than leaving no prefs file.
        MarkChanged();
    }
}

bool PlayerPrefs::HasKey(std::string_view key)
{
    EnsureLoaded();
    return State().values.find(key) != State().values.end();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue)
{
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

int PlayerPrefs::GetOrCreateInt(std::string_view key, int defaultValue) { return GetOrCreate<int>(key, defaultValue); }

float PlayerPrefs::GetOrCreateFloat(std::string_view key, float defaultValue)
{
    return GetOrCreate<float>(key, defaultValue);
}

std::string PlayerPrefs::GetOrCreateString(std::string_view key, std::string_view defaultValue)
{
    return GetOrCreate<std::string>(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Store(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { Store(key, value); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

void PlayerPrefs::DeleteKey(std::string_view key)
{
    EnsureLoaded();
    auto& values = State().values;
    const auto it = values.find(key);
    // Deleting an absent key is not a change, so it does not trigger a save.
    if (it == values.end())
        return;
    values.erase(it);
    MarkChanged();
}

void PlayerPrefs::DeleteAll()
{
    EnsureLoaded();
    State().values.clear();
    MarkChanged();
}

bool PlayerPrefs::Save()
{
    EnsureLoaded();
    PrefsState& state = State();
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : state.values) {
        nlohmann::json entry = nlohmann::json::object();
        if (const int* i = std::get_if<int>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            entry["value"] = FloatToJson(*f);
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
        document[key] = std::move(entry);
    }

    std::string error;
    if (!FileSystem::WriteAllTextAtomic(FilePath(), Json::Dump(document) + "\n", &error)) {
        Log::Error(fmt::format("PlayerPrefs: save failed: {}", error));
        // Ties the failure to the present state: if the save at count 7 fails, FlushIfDirty stays
        // idle until some change makes the count 8. The dirty flag stays set, so nothing pending
        // is forgotten.
        state.failedAtChange = state.changeCount;
        return false;
    }
    state.dirty = false;
    state.failedAtChange = std::numeric_limits<std::uint64_t>::max();
    return true;
}

void PlayerPrefs::FlushIfDirty()
{
    const PrefsState& state = State();
    // Reads the state without EnsureLoaded, so a frame in which nobody has used the preferences
    // does not load the file. Only this function honours failedAtChange; a direct Save always
    // tries again.
    if (!state.loaded || !state.dirty || state.failedAtChange == state.changeCount)
        return;
    Save();
}

// Unsaved changes are dropped too, as nothing is flushed first.
void PlayerPrefs::ResetForTesting() { State() = PrefsState{}; }

} // namespace Engine
