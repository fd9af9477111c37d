#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

class DayTimeManager;

// The world record: its name and map, difficulty, and the state of the clock and the weather.
class WorldDataWrapper {
public:
    std::string WorldName;
    // The map index as decimal text.
    std::string WorldPlace;
    int Difficulty = 0;
    int TotalDays = 0;
    float CurrentTime = 0.0f;
    int CurrentSeason = 0;
    int CurrentWeather = 0;
    bool IsDayTime = false;
    bool OccupationItemsGiven = false;

    nlohmann::json ToJson() const;
    // Fills the keys that are present with the right type; false when `value` is not an object.
    bool FromJson(const nlohmann::json& value);

    // Hands the record to the world clock.
    void DeserializeData(DayTimeManager* dayTimeManager);
};
