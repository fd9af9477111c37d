/*
 * Lets a station claim the shared instance while none holds it, and builds display labels from its
 * clips.
 */
#include "world/vehicles/RadioStation.h"

#include <cctype>

Engine::Ref<RadioStation> RadioStation::Instance;

void RadioStation::Awake()
{
    if (!Instance) Instance = this;
}

std::vector<std::string> RadioStation::GetTrackNames() const
{
    std::vector<std::string> names;
    for (const auto& track : Tracks) {
        if (!track) continue;
        std::string name = track->name;
        // toupper needs a non-negative value, hence the unsigned char cast.
        for (char& c : name) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(std::move(name));
    }
    return names;
}
