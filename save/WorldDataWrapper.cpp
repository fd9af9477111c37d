/*
 * Converts the world record to a flat JSON object and back, and can pass a copy of itself to the
 * clock. The key strings are the link between writing and reading, so a key changed in one method
 * has to change in the other.
 */
#include "save/WorldDataWrapper.h"

#include "engine/platform/JsonFields.h"
#include "world/time/DayTimeManager.h"

#include <memory>

nlohmann::json WorldDataWrapper::ToJson() const
{
    nlohmann::json out = nlohmann::json::object();
    Engine::Json::Write(out, "WorldName", WorldName);
    Engine::Json::Write(out, "WorldPlace", WorldPlace);
    Engine::Json::Write(out, "Difficulty", Difficulty);
    Engine::Json::Write(out, "TotalDays", TotalDays);
    Engine::Json::Write(out, "CurrentTime", CurrentTime);
    Engine::Json::Write(out, "CurrentSeason", CurrentSeason);
    Engine::Json::Write(out, "CurrentWeather", CurrentWeather);
    Engine::Json::Write(out, "IsDayTime", IsDayTime);
    Engine::Json::Write(out, "OccupationItemsGiven", OccupationItemsGiven);
    return out;
}

bool WorldDataWrapper::FromJson(const nlohmann::json& value)
{
    if (!value.is_object()) return false;
    // Nothing is reset first: a key missing from the object leaves the field's earlier value, so a
    // fresh record falls back to its defaults.
    Engine::Json::Read(value, "WorldName", WorldName);
    Engine::Json::Read(value, "WorldPlace", WorldPlace);
    Engine::Json::Read(value, "Difficulty", Difficulty);
    Engine::Json::Read(value, "TotalDays", TotalDays);
    Engine::Json::Read(value, "CurrentTime", CurrentTime);
    Engine::Json::Read(value, "CurrentSeason", CurrentSeason);
    Engine::Json::Read(value, "CurrentWeather", CurrentWeather);
    Engine::Json::Read(value, "IsDayTime", IsDayTime);
    Engine::Json::Read(value, "OccupationItemsGiven", OccupationItemsGiven);
    return true;
}

void WorldDataWrapper::DeserializeData(DayTimeManager* dayTimeManager)
{
    // The clock gets its own copy, so this record and the clock's can change separately. A null
    // clock is ignored.
    if (dayTimeManager != nullptr) dayTimeManager->SetWorldData(std::make_shared<WorldDataWrapper>(*this));
}
