/*
 * Parses JSON text under size and depth limits and writes documents back without numbers JSON
 * cannot hold. Parse checks both limits before nlohmann sees the text, and ParseFile adds reading
 * and puts the path into the message. On the way out, Dump replaces NaN and infinities with 0 and
 * logs where they were, while FiniteNumber does the same for a single value. Exceptions from the
 * library end here as false or an empty string.
 */
#include "engine/platform/Json.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Log.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <charconv>
#include <exception>

namespace Engine {

namespace {

// nlohmann's own parser keeps its nesting on the heap, but every later recursive walk over a
// document (copies, comparisons, game code) does not; so the depth is refused before parsing.
bool CheckDepth(std::string_view text, int maxDepth, std::string* error)
{
    // Brackets inside strings do not count. With maxDepth 1, the text {"a":[1]} is refused at byte
    // 5, where the array would open a second level.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string. A
            // backslash at the very end only moves i past the size and ends the loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                if (error)
                    *error = fmt::format("JSON nested deeper than {} levels (at byte {})", maxDepth, i);
                return false;
            }
        } else if (c == ']' || c == '}') {
            // Unbalanced closers are left for the parser to report.
            if (depth > 0)
                --depth;
        }
    }
    return true;
}

// Turns "[json.exception.parse_error.101] parse error at ..." into "parse error at ...". Text
// without that prefix is returned as it is.
std::string WithoutExceptionPrefix(const char* what)
{
    std::string_view message(what);
    if (message.starts_with("[json.exception.")) {
        const auto end = message.find("] ");
        if (end != std::string_view::npos)
            message.remove_prefix(end + 2);
    }
    return std::string(message);
}

// Expects a value that is not finite; a finite one would be named infinite as well.
const char* NonFiniteName(double value)
{
    if (std::isnan(value))
        return "not a number";
    return value > 0 ? "infinite" : "minus infinite";
}

bool HasNonFinite(const nlohmann::json& value)
{
    if (value.is_number_float())
        return !std::isfinite(value.get<double>());
    if (value.is_structured())
        for (const auto& child : value)
            if (HasNonFinite(child))
                return true;
    return false;
}

// Changes the document in place and builds the path while descending, so a warning can name a spot
// such as "/units/3/speed".
void ZeroNonFinite(nlohmann::json& value, const std::string& pointer)
{
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (!std::isfinite(v)) {
            Log::Warning(fmt::format("the number at '{}' is {}; written as 0", pointer, NonFiniteName(v)));
            value = 0.0;
        }
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            ZeroNonFinite(it.value(), pointer + "/" + it.key());
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            ZeroNonFinite(value[i], pointer + "/" + std::to_string(i));
    }
}

} // namespace

double JsonDetail::FiniteNumber(double value, const char* key)
{
    if (std::isfinite(value))
        return value;
    Log::Warning(fmt::format("the value of '{}' is {}; written as 0", key ? key : "", NonFiniteName(value)));
    return 0.0;
}

bool Json::Parse(std::string_view text, nlohmann::json& out, std::string* error, JsonLimits limits)
{
    if (text.size() > limits.maxBytes) {
        if (error)
            *error = fmt::format("JSON text is {} bytes, more than the limit of {} bytes", text.size(),
                                 limits.maxBytes);
        return false;
    }
    if (!CheckDepth(text, limits.maxDepth, error))
        return false;
    try {
        // Parsed into a local first, so out keeps its old content when parsing throws.
        nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end());
        out = std::move(parsed);
        return true;
    } catch (const nlohmann::json::exception& e) {
        if (error)
            *error = WithoutExceptionPrefix(e.what());
    } catch (const std::exception& e) {
        if (error)
            *error = fmt::format("cannot parse JSON: {}", e.what());
    }
    return false;
}

bool Json::ParseFile(const std::filesystem::path& path, nlohmann::json& out, std::string* error, JsonLimits limits)
{
    std::string readError;
    // Always passes a string of its own, because with a null pointer ReadAllText would log the
    // failure itself. Its message already names the path, unlike the one from Parse.
    auto text = FileSystem::ReadAllText(path, limits.maxBytes, &readError);
    if (!text) {
        if (error)
            *error = readError;
        return false;
    }
    std::string parseError;
    if (!Parse(*text, out, &parseError, limits)) {
        if (error)
            *error = fmt::format("'{}': {}", path.string(), parseError);
        return false;
    }
    return true;
}

// An empty result means that dumping failed, since even an empty document gives some text. Invalid
// UTF-8 is replaced rather than thrown on.
std::string Json::Dump(const nlohmann::json& value, int indent)
{
    try {
        // JSON has no NaN or infinity and nlohmann would write null, which reads back as "absent".
        if (HasNonFinite(value)) {
            // The copy is made only when something must change; the caller's document stays as it
            // was.
            nlohmann::json finite = value;
            ZeroNonFinite(finite, "");
            return finite.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        return {};
    }
}

// Gives the double that prints as briefly as the float did: 0.1f becomes 0.1, where plain widening
// would be written as 0.10000000149011612. Values that are not finite become 0 without a warning.
double Json::FloatToJsonNumber(float value)
{
    if (!std::isfinite(value))
        return 0.0;
    const std::string shortest = fmt::format("{}", value);
    double candidate = 0.0;
    // from_chars, unlike strtod, ignores the process locale.
    std::from_chars(shortest.data(), shortest.data() + shortest.size(), candidate);
    // Going through double then float can round twice; keep the exact widening in that case.
    return static_cast<float>(candidate) == value ? candidate : static_cast<double>(value);
}

} // namespace Engine
