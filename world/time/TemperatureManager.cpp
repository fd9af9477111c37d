/*
 * Gives a temperature for a season by drawing from that season's range, and for a position by
 * taking the season from the clock's world record and adding a share of the height.
 */
#include "world/time/TemperatureManager.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Text.h"
#include "world/time/DayTimeManager.h"

Engine::Ref<TemperatureManager> TemperatureManager::Instance;

void TemperatureManager::Awake()
{
    // The first one awake keeps the slot; OnDestroy clears it only if this object holds it.
    if (!Instance) Instance = this;
}

void TemperatureManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

float TemperatureManager::GetTemperature(Global::Types::WeatherType::Season Season) const
{
    bool found = false;
    float value = 0.0f;
    for (const SeasonTemperature& entry : SeasonTemperatures) {
        if (entry.Season != Season) continue;
        // The loop goes on after a match, so a later entry of the same season overrides this draw.
        value = entry.TempRange.RandomBetweenRange();
        found = true;
    }
    if (found) return value;
    using Global::Debugging;
    Debugging::Print(Debugging::MessageLevel::Error, "An error has occured while getting temperature by weather.",
                     Engine::Text::Format("Season [{0}] is not handled.", static_cast<int>(Season)), {},
                     gameObject() ? std::string_view(gameObject()->name) : std::string_view{});
    return 0.0f;
}

float TemperatureManager::GetTemperature(const Engine::Vector3& Location) const
{
    const DayTimeManager* clock = DayTimeManager::Instance.Get();
    const int season = clock && clock->WorldData ? clock->WorldData->CurrentSeason : 0;
    // With the default factor, a height of 100 adds 0.7. Without a clock or record, season value 0
    // is used.
    return GetTemperature(static_cast<Global::Types::WeatherType::Season>(season)) + Location.y * TempChangeByAltitude;
}
