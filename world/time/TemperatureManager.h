#pragma once

#include "core/types/WeatherType.h"
#include "core/utilities/MinMaxFloat.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <vector>

struct SeasonTemperature {
    Global::Types::WeatherType::Season Season = Global::Types::WeatherType::Season::Summer;
    MinMaxFloat TempRange;
};

struct WeatherTemperature {
    Global::Types::WeatherType::Weather Weather = Global::Types::WeatherType::Weather::Sun;
    float TempStart = 0.0f;
};

// An ambient temperature by season and height.
class TemperatureManager : public Engine::MonoBehaviour {
    QV_COMPONENT(TemperatureManager)

public:
    static Engine::Ref<TemperatureManager> Instance;

    std::vector<SeasonTemperature> SeasonTemperatures;
    float TempChangeByAltitude = 0.007f;

    void Awake() override;
    void OnDestroy() override;

    // A draw from the last entry of that season; 0, reported, when none matches.
    float GetTemperature(Global::Types::WeatherType::Season Season) const;
    // The world's season's temperature plus height times TempChangeByAltitude.
    float GetTemperature(const Engine::Vector3& Location) const;
};
