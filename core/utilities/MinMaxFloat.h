#pragma once

#include <nlohmann/json_fwd.hpp>

// A float range. The setters keep Min <= Max; editor data sets both ends as written.
class MinMaxFloat {
public:
    MinMaxFloat() = default;
    // Both ends as given, like editor data: no clamping.
    MinMaxFloat(float min, float max) : _min(min), _max(max) {}

    float Min() const { return _min; }
    // Stores the smaller of value and Max.
    void SetMin(float value);
    float Max() const { return _max; }
    // Stores the larger of value and Min.
    void SetMax(float value);

    // Uniform between the two ends, both included. Ends stored in the wrong order (possible in
    // data) are used lower first.
    float RandomBetweenRange() const;

    friend void to_json(nlohmann::json& json, const MinMaxFloat& range);
    // Reads "_min" and "_max" as present, without clamping.
    friend void from_json(const nlohmann::json& json, MinMaxFloat& range);

private:
    float _min = 0.0f;
    float _max = 0.0f;
};
