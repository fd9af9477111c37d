#pragma once

// Field mapping for records: reading fills an existing object from the keys that are present
// and of a usable type, and leaves every other field as it was. Includes the full JSON header,
// so include this only where records are read or written.

#include "engine/platform/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine {

namespace JsonDetail {

// The value itself when finite; otherwise 0, with a warning naming the key.
double FiniteNumber(double value, const char* key);

template <class T>
bool Convert(const nlohmann::json& value, T& out)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            return false;
        out = value.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!Convert(value, raw))
            return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // Whole numbers only, and only when they fit: 3.5 or 300 for a uint8_t is ignored.
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return false;
            out = static_cast<T>(v);
            return true;
        }
        if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return false;
            } else {
                if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                    return false;
            }
            out = static_cast<T>(v);
            return true;
        }
        if (value.is_number_float()) {
            const double v = value.get<double>();
            if (!std::isfinite(v) || std::trunc(v) != v ||
                v < static_cast<double>(std::numeric_limits<T>::min()) ||
                v >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
                return false;
            out = static_cast<T>(v);
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number())
            return false;
        const double v = value.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // Half a unit above FLT_MAX and beyond would round to infinity.
            if (std::isfinite(v) && std::fabs(v) >= static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103)
                return false;
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            return false;
        out = value.get<std::string>();
        return true;
    } else {
        // Containers and types with their own from_json: convert into a copy so a failure
        // halfway leaves the field untouched.
        try {
            T converted = value.get<T>();
            out = std::move(converted);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
}

} // namespace JsonDetail

template <class T>
bool Json::Read(const nlohmann::json& obj, const char* key, T& field)
{
    if (!obj.is_object() || key == nullptr)
        return false;
    const auto it = obj.find(key);
    if (it == obj.end())
        return false;
    return JsonDetail::Convert(*it, field);
}

// Stores `field` under `key`; a null `obj` becomes an object. Returns false (and leaves obj
// alone) when obj is some other kind of value.
template <class T>
bool Json::Write(nlohmann::json& obj, const char* key, const T& field)
{
    if (key == nullptr)
        return false;
    if (obj.is_null())
        obj = nlohmann::json::object();
    if (!obj.is_object())
        return false;
    try {
        if constexpr (std::is_same_v<T, float>)
            obj[key] = FloatToJsonNumber(static_cast<float>(JsonDetail::FiniteNumber(field, key)));
        else if constexpr (std::is_same_v<T, double>)
            obj[key] = JsonDetail::FiniteNumber(field, key);
        else if constexpr (std::is_enum_v<T>)
            obj[key] = static_cast<std::underlying_type_t<T>>(field);
        else
            obj[key] = field;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Engine
