#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

// The scene's one radio station: the tracks every car radio plays in turn.
class RadioStation : public Engine::MonoBehaviour {
    QV_COMPONENT(RadioStation)

public:
    static Engine::Ref<RadioStation> Instance;

    std::vector<std::shared_ptr<Engine::AudioClip>> Tracks;
    std::shared_ptr<Engine::AudioClip> NoSignalClip;

    void Awake() override;
    // Clip names with "_" as spaces, upper-cased; empty entries give no name.
    std::vector<std::string> GetTrackNames() const;
};
