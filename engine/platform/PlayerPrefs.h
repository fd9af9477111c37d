#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Small player settings kept in prefs.json in the data folder, as
//   { "key": { "type": "int" | "float" | "string", "value": ... }, ... }
// Floats are written in their shortest exact form; non-finite floats as the strings "NaN",
// "Infinity" and "-Infinity".
//
// Types are kept: a Get of another type than the key holds returns the default (an int key read
// with GetFloat gives the default), and GetOrCreate leaves such a key alone.
//
// Every change marks the store dirty; the engine calls FlushIfDirty once per frame, so a write
// is on disk by the next frame. Any access before Load loads first, so a forgotten Load can
// never save an empty store over the player's file. Main thread only.
class PlayerPrefs {
public:
    // Reads prefs.json. A file that cannot be read or parsed is reported, renamed aside to
    // "prefs.json.corrupt-<timestamp>" and the defaults are used; entries that are malformed
    // are reported and dropped (the renamed copy keeps them) while the valid ones are kept.
    static void Load();

    static bool HasKey(std::string_view key);

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // Like Get, but a missing key is stored with the default first.
    static int GetOrCreateInt(std::string_view key, int defaultValue);
    static float GetOrCreateFloat(std::string_view key, float defaultValue);
    static std::string GetOrCreateString(std::string_view key, std::string_view defaultValue);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file now (atomically). False when it could not be written; the changes stay
    // pending.
    static bool Save();
    // Saves when there are unsaved changes. After a failed save it waits for the next change
    // before trying again, so a full disk is reported once rather than every frame.
    static void FlushIfDirty();

    static std::filesystem::path FilePath();

    // Forgets everything in memory (the file is untouched); the next access loads again.
    static void ResetForTesting();
};

} // namespace Engine
