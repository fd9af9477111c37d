#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace Engine {

class AudioSource;

// Owns the sound back-end and moves every source's playback clock along. The first use opens
// OpenAL on the default device; without one it logs a single line and stays silent (null
// back-end), with the same playback behaviour.
class AudioSystem {
public:
    // Subscribes the per-frame passes (once).
    static void Install();
    static AudioBackend& Backend();
    // Replaces the back-end (tests pass a NullAudioBackend). Sources keep their state; their
    // voices are made again on the new back-end.
    static void UseBackend(std::unique_ptr<AudioBackend> backend);

    // Advances every playing source by unscaled seconds (start of each frame).
    static void Advance(float seconds);
    // Pushes volumes, pitches, positions and the listener to the back-end (end of each frame).
    static void Sync();

    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
};

} // namespace Engine
