#pragma once

#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>
#include <memory>
#include <string>

namespace Engine {

class AudioClip;

using VoiceId = std::uint32_t;   // 0 is no voice

// What an audio source asks of the sound device. Playback timing is kept by the sources
// themselves, so every back-end (the silent one too) plays alike.
class AudioBackend {
public:
    struct VoiceParams {
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool spatial = false;
        Vector3 position;
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
    };

    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Plays the clip from offsetSeconds.
    virtual void Start(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    // Positions in engine (left-handed) space; gain is the master volume.
    virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up, float gain) = 0;
};

// Plays nothing; used in tests and when no sound device opens.
class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Start(VoiceId, const std::shared_ptr<AudioClip>& clip, float) override;
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void Stop(VoiceId) override {}
    void SetParams(VoiceId, const VoiceParams&) override {}
    void SetListener(const Vector3&, const Vector3&, const Vector3&, float g) override { listenerGain = g; }

    int liveVoices = 0;
    int startCount = 0;
    float listenerGain = 1.0f;
    // The clips started, oldest first, so a test can tell which sound played. Only the newest
    // kMaxStartedClips are kept: a long headless run must not grow without end.
    static constexpr std::size_t kMaxStartedClips = 256;
    std::deque<std::shared_ptr<AudioClip>> startedClips;
    // Names of the started clips still held, oldest first.
    std::vector<std::string> StartedClipNames() const;

private:
    VoiceId m_Next = 0;
};

// OpenAL Soft on the default device; null when no device or context can be opened.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string* error = nullptr);

} // namespace Engine
