/*
 * Defines seasons and weathers with their printable names, and reduces the weathers to the coarser
 * AmbientType::Ambient. The reduction is many-to-one: nine weathers end in four ambiences, so the
 * original weather cannot be recovered from the result.
 */
#pragma once

#include "core/types/AmbientType.h"
#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class WeatherType {
public:
    WeatherType() = delete;

    // Numbered separately from Weather: 2 is Winter here and Rain there.
    enum class Season : std::int32_t {
        Summer = 0,
        Rainy = 1,
        Winter = 2,
    };

    // Related weathers have adjacent numbers, 2 to 4 for rain and 5 to 7 for snow, but
    // ConvertToAmbient names each case, so a new value needs its own case there or it gives None.
    enum class Weather : std::int32_t {
        Sun = 0,
        Heatwave = 1,
        Rain = 2,
        Heavy_Rain = 3,
        Storm = 4,
        Snow = 5,
        Snow_Storm = 6,
        Blizzard = 7,
        Dust_Storm = 8,
    };

    // The ambience that goes with a weather; an unknown weather gives None.
    static AmbientType::Ambient ConvertToAmbient(Weather weather);
};

template <>
struct EnumTable<WeatherType::Season> {
    using E = WeatherType::Season;
    static constexpr std::array members{
        std::pair{E::Summer, std::string_view("Summer")},
        std::pair{E::Rainy, std::string_view("Rainy")},
        std::pair{E::Winter, std::string_view("Winter")},
    };
};

template <>
struct EnumTable<WeatherType::Weather> {
    using E = WeatherType::Weather;
    static constexpr std::array members{
        std::pair{E::Sun, std::string_view("Sun")},
        std::pair{E::Heatwave, std::string_view("Heatwave")},
        std::pair{E::Rain, std::string_view("Rain")},
        std::pair{E::Heavy_Rain, std::string_view("Heavy_Rain")},
        std::pair{E::Storm, std::string_view("Storm")},
        std::pair{E::Snow, std::string_view("Snow")},
        std::pair{E::Snow_Storm, std::string_view("Snow_Storm")},
        std::pair{E::Blizzard, std::string_view("Blizzard")},
        std::pair{E::Dust_Storm, std::string_view("Dust_Storm")},
    };
};

} // namespace Global::Types
