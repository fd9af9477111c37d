#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

// Where sound is heard from; the most recently enabled listener is the one in force.
class AudioListener : public Behaviour {
    QV_COMPONENT(AudioListener)
public:
    // Master volume, 0..1.
    static float volume();
    static void SetVolume(float value);
    // The listener in force, or null.
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
