/*
 * A pair of floats bounding a random draw, kept in JSON under two keys; each setter clamps the new
 * value against the other end instead of moving that end.
 */
#include "core/utilities/MinMaxFloat.h"

#include "engine/platform/JsonFields.h"
#include "engine/platform/Random.h"

#include <algorithm>

// With Max at 5, SetMin(8) stores 5.
void MinMaxFloat::SetMin(float value) { _min = std::min(value, _max); }

void MinMaxFloat::SetMax(float value) { _max = std::max(value, _min); }

float MinMaxFloat::RandomBetweenRange() const
{
    const auto [low, high] = std::minmax(_min, _max);
    return Engine::Random::Range(low, high);
}

void to_json(nlohmann::json& json, const MinMaxFloat& range)
{
    Engine::Json::Write(json, "_min", range._min);
    Engine::Json::Write(json, "_max", range._max);
}

void from_json(const nlohmann::json& json, MinMaxFloat& range)
{
    Engine::Json::Read(json, "_min", range._min);
    Engine::Json::Read(json, "_max", range._max);
}
