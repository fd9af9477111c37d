/*
 * Maps each weather to the ambience that accompanies it.
 */
#include "core/types/WeatherType.h"

namespace Global::Types {

AmbientType::Ambient WeatherType::ConvertToAmbient(Weather weather)
{
    // There is no default label, so compilers that check enum switches can warn when a new Weather
    // is not handled here.
    switch (weather) {
    case Weather::Sun:
    case Weather::Heatwave:
        return AmbientType::Ambient::Normal;
    case Weather::Rain:
    case Weather::Heavy_Rain:
    case Weather::Storm:
        return AmbientType::Ambient::Rain;
    case Weather::Snow:
    case Weather::Snow_Storm:
    case Weather::Blizzard:
        return AmbientType::Ambient::Snow;
    case Weather::Dust_Storm:
        return AmbientType::Ambient::None;
    }
    // Reached by a number outside the enumeration, as from a cast.
    return AmbientType::Ambient::None;
}

} // namespace Global::Types
