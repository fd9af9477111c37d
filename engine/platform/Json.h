#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Bounds for reading outside input: a file from disk or a mod must not exhaust memory or
// the stack.
struct JsonLimits {
    std::size_t maxBytes = 32u * 1024u * 1024u;
    // An array or object at the top counts as depth 1.
    int maxDepth = 64;
};

class Json {
public:
    // Never throws. On failure `out` is left unchanged and `error` (when given) says why,
    // with the line and column for syntax errors.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string* error, JsonLimits limits = {});
    // Reads and parses a file under the same limits; the file size is checked before reading.
    static bool ParseFile(const std::filesystem::path& path, nlohmann::json& out, std::string* error,
                          JsonLimits limits = {});

    // Indented text (indent < 0 gives one line). Invalid UTF-8 in strings is replaced, not thrown.
    // NaN and infinities, which JSON cannot hold, are written as 0 and reported.
    static std::string Dump(const nlohmann::json& value, int indent = 4);

    // The double to store for a float so that the text is the float's shortest form
    // ("0.1", not "0.10000000149011612") and reading it back as float gives the same bits.
    // NaN and infinities give 0.
    static double FloatToJsonNumber(float value);

    // Record fields; defined in engine/platform/JsonFields.h, which callers include.
    // Read sets `field` only when obj holds `key` with a value of a usable type (whole numbers
    // that fit for integers, any number for floats, strings for strings) and returns whether it
    // did; absent keys and wrong types leave the field as it was. Never throws.
    template <class T>
    static bool Read(const nlohmann::json& obj, const char* key, T& field);
    // Stores `field` under `key`; a null obj becomes an object. False when obj is not an object.
    // A float or double that is NaN or infinite is stored as 0 and reported.
    template <class T>
    static bool Write(nlohmann::json& obj, const char* key, const T& field);
};

} // namespace Engine
