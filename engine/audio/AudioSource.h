#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {

// Plays clips at its object's position. Play starts the clip from the beginning (also when
// paused or already playing), Pause holds the place, UnPause goes on, Stop ends the clip and
// every one-shot. Disabling the source stops it; enabling it with playOnAwake plays its clip.
class AudioSource : public Behaviour {
    QV_COMPONENT(AudioSource)
public:
    AudioSource();
    // A copy has the settings, not the playback.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_Clip; }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return m_Volume; }
    void SetVolume(float value);
    float pitch() const { return m_Pitch; }
    void SetPitch(float value);
    bool loop() const { return m_Loop; }
    void SetLoop(bool value) { m_Loop = value; }
    bool mute() const { return m_Mute; }
    void SetMute(bool value) { m_Mute = value; }
    // 0 plays flat (2D), 1 at the object's position (3D); from 0.5 on it counts as 3D.
    float spatialBlend() const { return m_SpatialBlend; }
    void SetSpatialBlend(float value);

    bool playOnAwake = true;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays the clip once over whatever plays, at volume times volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (false while paused).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const { return m_Time; }
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine internals (AudioSystem).
    void AdvancePlayback(float seconds);
    void SyncVoices(AudioBackend& backend);
    void DropVoices();

private:
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        float time = 0.0f;
        VoiceId voice = 0;
    };

    AudioBackend::VoiceParams Params(float volumeScale) const;
    VoiceId EnsureVoice();
    void StopOneShots();
    void Report(const char* what) const;

    std::shared_ptr<AudioClip> m_Clip;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    float m_SpatialBlend = 0.0f;

    State m_State = State::Stopped;
    float m_Time = 0.0f;
    VoiceId m_Voice = 0;
    std::vector<OneShot> m_OneShots;
    bool m_OneShotsPaused = false;
};

} // namespace Engine
