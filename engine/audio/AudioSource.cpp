/*
 * Runs the playback of one source: a main clip, any one-shots laid over it and the voices that
 * sound them. AdvancePlayback counts time itself and ends sounds by clip length, without asking
 * the back-end; SyncVoices then pushes the current settings. The main voice is made when first
 * needed and kept across stops, while a one-shot has its own voice, destroyed when it ends. A
 * source must be registered with AudioSystem for its clock to move.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace Engine {

AudioSource::AudioSource() = default;

// The voice stays 0 and the state Stopped. Sharing a voice id would let two sources drive, and
// later destroy, the same voice.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), playOnAwake(other.playOnAwake), minDistance(other.minDistance), maxDistance(other.maxDistance),
      m_Clip(other.m_Clip), m_Volume(other.m_Volume), m_Pitch(other.m_Pitch), m_Loop(other.m_Loop),
      m_Mute(other.m_Mute), m_SpatialBlend(other.m_SpatialBlend)
{
}

AudioSource::~AudioSource() = default;

void AudioSource::Report(const char* what) const
{
    Log::Warning(std::string("AudioSource on '") + (gameObject() ? gameObject()->name : std::string("?")) + "': " + what);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    // Setting the same clip again leaves playback running. A different one stops the main clip but
    // lets one-shots play on.
    if (clip == m_Clip) return;
    if (m_State != State::Stopped) {
        m_State = State::Stopped;
        m_Time = 0.0f;
        if (m_Voice != 0) AudioSystem::Backend().Stop(m_Voice);
    }
    m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float value) { m_Volume = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

// NaN and infinity fall back to normal speed. A pitch of 0 is allowed and freezes the clock, since
// the time step is multiplied by it.
void AudioSource::SetPitch(float value) { m_Pitch = std::isfinite(value) ? Mathf::Clamp(value, 0.0f, 3.0f) : 1.0f; }

void AudioSource::SetSpatialBlend(float value) { m_SpatialBlend = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

AudioBackend::VoiceParams AudioSource::Params(float volumeScale) const
{
    AudioBackend::VoiceParams p;
    // Muting only silences the gain; the clock runs on, so unmuting comes in at the right place.
    // Volume 0.5 with scale 0.5 gives 0.25. A scale above 1 can push the result past 1.
    p.gain = m_Mute ? 0.0f : m_Volume * volumeScale;
    p.pitch = m_Pitch;
    // Left off for one-shots, which share these settings; callers that set up the main voice put
    // m_Loop in afterwards.
    p.loop = false;
    p.spatial = m_SpatialBlend >= 0.5f;
    if (transform() != nullptr) p.position = transform()->position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

VoiceId AudioSource::EnsureVoice()
{
    if (m_Voice == 0) m_Voice = AudioSystem::Backend().CreateVoice();
    return m_Voice;
}

void AudioSource::Play()
{
    if (!isActiveAndEnabled()) {
        Report("cannot play while disabled or inactive");
        return;
    }
    if (!m_Clip) {
        Report("Play without a clip");
        return;
    }
    AudioSystem::Register(this);
    m_State = State::Playing;
    m_Time = 0.0f;
    AudioBackend& backend = AudioSystem::Backend();
    const VoiceId v = EnsureVoice();
    auto p = Params(1.0f);
    p.loop = m_Loop;
    // Settings go out before Start so that the first moments already have the right gain, pitch
    // and place.
    backend.SetParams(v, p);
    backend.Start(v, m_Clip, 0.0f);
}

void AudioSource::Pause()
{
    // A stopped source with one-shots still goes on from here, as those can be paused by
    // themselves.
    if (m_State != State::Playing && m_OneShots.empty()) return;
    if (m_State == State::Playing) m_State = State::Paused;
    AudioBackend& backend = AudioSystem::Backend();
    if (m_Voice != 0) backend.Pause(m_Voice);
    for (auto& s : m_OneShots) {
        if (s.voice != 0) backend.Pause(s.voice);
    }
    // Set even when no one-shot is held, so that one started during the pause is held back too.
    m_OneShotsPaused = true;
}

void AudioSource::UnPause()
{
    AudioBackend& backend = AudioSystem::Backend();
    if (m_State == State::Paused) {
        m_State = State::Playing;
        if (m_Voice != 0) {
            backend.Resume(m_Voice);
        } else if (m_Clip) {
            // No voice here means the back-end was replaced during the pause, so the clip is
            // started afresh at the stored time.
            backend.Start(EnsureVoice(), m_Clip, m_Time);
        }
    }
    if (m_OneShotsPaused) {
        for (auto& s : m_OneShots) {
            if (s.voice != 0) backend.Resume(s.voice);
        }
        m_OneShotsPaused = false;
    }
}

void AudioSource::StopOneShots()
{
    if (m_OneShots.empty()) return;
    AudioBackend& backend = AudioSystem::Backend();
    for (auto& s : m_OneShots) {
        if (s.voice != 0) backend.DestroyVoice(s.voice);
    }
    m_OneShots.clear();
    m_OneShotsPaused = false;
}

void AudioSource::Stop()
{
    const bool sounding = m_State != State::Stopped;
    m_State = State::Stopped;
    m_Time = 0.0f;
    if (sounding && m_Voice != 0) AudioSystem::Backend().Stop(m_Voice);
    StopOneShots();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale)
{
    if (!isActiveAndEnabled()) {
        Report("cannot play a one-shot while disabled or inactive");
        return;
    }
    if (!clip) {
        Report("PlayOneShot without a clip");
        return;
    }
    AudioSystem::Register(this);
    AudioBackend& backend = AudioSystem::Backend();
    OneShot shot;
    shot.clip = std::move(clip);
    // A scale that is NaN or infinite counts as 1, a negative one as 0.
    shot.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    shot.voice = backend.CreateVoice();
    backend.SetParams(shot.voice, Params(shot.volumeScale));
    backend.Start(shot.voice, shot.clip, 0.0f);
    if (m_OneShotsPaused) backend.Pause(shot.voice);
    m_OneShots.push_back(std::move(shot));
}

bool AudioSource::isPlaying() const
{
    return m_State == State::Playing || (!m_OneShotsPaused && !m_OneShots.empty());
}

void AudioSource::SetTime(float seconds)
{
    const float length = m_Clip ? m_Clip->length() : 0.0f;
    m_Time = std::isfinite(seconds) ? Mathf::Clamp(seconds, 0.0f, length) : 0.0f;
    if (m_State == State::Stopped || m_Voice == 0) return;
    AudioBackend& backend = AudioSystem::Backend();
    backend.Start(m_Voice, m_Clip, m_Time);
    // Start always sets the voice playing, so a paused source has to pause it again after the
    // jump.
    if (m_State == State::Paused) backend.Pause(m_Voice);
}

void AudioSource::OnEnable()
{
    AudioSystem::Register(this);
    if (playOnAwake && m_Clip) Play();
}

void AudioSource::OnDisable()
{
    Stop();
    AudioSystem::Unregister(this);
}

void AudioSource::OnDestroy()
{
    Stop();
    // Disabling keeps the main voice for the next Play; here it is given back. Zeroing the id
    // afterwards keeps a later call from using a destroyed voice.
    if (m_Voice != 0) AudioSystem::Backend().DestroyVoice(m_Voice);
    m_Voice = 0;
    AudioSystem::Unregister(this);
}

void AudioSource::AdvancePlayback(float seconds)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(seconds > 0.0f)) return;
    const float step = seconds * m_Pitch;
    if (m_State == State::Playing) {
        const float length = m_Clip ? m_Clip->length() : 0.0f;
        m_Time += step;
        if (m_Time >= length) {
            if (m_Loop && length > 0.0f) {
                // The remainder carries over, even across several rounds: in a 2 second clip, 1.9
                // plus a step of 0.3 gives 2.2 and goes on at 0.2. A clip of length 0 ends
                // instead, as the remainder by zero is NaN.
                m_Time = std::fmod(m_Time, length);
            } else {
                m_State = State::Stopped;
                m_Time = 0.0f;
                if (m_Voice != 0) AudioSystem::Backend().Stop(m_Voice);
            }
        }
    }
    if (m_OneShotsPaused || m_OneShots.empty()) return;
    AudioBackend* backend = nullptr;
    // One-shots run at the source's pitch too. One that lost its voice still counts down here and
    // is removed on time, only without sound.
    std::erase_if(m_OneShots, [&](OneShot& s) {
        s.time += step;
        if (s.time < s.clip->length()) return false;
        if (s.voice != 0) {
            if (backend == nullptr) backend = &AudioSystem::Backend();
            backend->DestroyVoice(s.voice);
        }
        return true;
    });
}

void AudioSource::SyncVoices(AudioBackend& backend)
{
    // A silent source's voice is set afresh when it next plays.
    if (m_State == State::Stopped && m_OneShots.empty()) return;
    if (m_State == State::Playing && m_Voice == 0 && m_Clip) {
        // The back-end was replaced: go on where the clock is.
        backend.Start(EnsureVoice(), m_Clip, m_Time);
    }
    if (m_Voice != 0) {
        auto p = Params(1.0f);
        p.loop = m_Loop;
        backend.SetParams(m_Voice, p);
    }
    for (auto& s : m_OneShots) {
        // Unlike the main clip, a one-shot that lost its voice is not started again; it stays
        // silent until its time is up.
        if (s.voice != 0) backend.SetParams(s.voice, Params(s.volumeScale));
    }
}

// Forgets the ids without destroying the voices. Used when the back-end is being replaced, where
// the old ids mean nothing to the new one.
void AudioSource::DropVoices()
{
    m_Voice = 0;
    for (auto& s : m_OneShots) s.voice = 0;
}

} // namespace Engine
