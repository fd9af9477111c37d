/*
 * Implements both back-ends: a silent one that keeps counts, and one that drives OpenAL. In the
 * latter a voice id maps to one OpenAL source, and clips become 16-bit buffers cached by clip
 * address and shared between voices. Start fetches a buffer through BufferFor, plays it and then
 * frees the buffers of clips that are gone. SetParams skips a voice whose settings are unchanged,
 * and Check reads the error state after a group of calls.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace Engine {

VoiceId NullAudioBackend::CreateVoice()
{
    ++liveVoices;
    // Incremented before use, so the first id is 1 and 0 keeps its meaning of no voice.
    return ++m_Next;
}

void NullAudioBackend::DestroyVoice(VoiceId voice)
{
    if (voice != 0) --liveVoices;
}

void NullAudioBackend::Start(VoiceId, const std::shared_ptr<AudioClip>& clip, float)
{
    ++startCount;
    // The shared pointer keeps a started clip alive until enough newer starts push it out of the
    // list.
    startedClips.push_back(clip);
    while (startedClips.size() > kMaxStartedClips) startedClips.pop_front();
}

std::vector<std::string> NullAudioBackend::StartedClipNames() const
{
    std::vector<std::string> names;
    names.reserve(startedClips.size());
    for (const auto& clip : startedClips) names.push_back(clip ? clip->name : std::string());
    return names;
}

namespace {

// OpenAL is right-handed; the engine's space is left-handed (z forward).
ALfloat Z(float z) { return -z; }

class OpenAlBackend final : public AudioBackend {
public:
    // Takes over the device and context, which the destructor releases. The context must already
    // be current, because OpenAL calls act on the current one.
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : m_Device(device), m_Context(context)
    {
        // Gain falls as minDistance over distance: with minDistance 1, a source 4 units away plays
        // at 0.25. Nearer than minDistance it gets no louder, and past maxDistance no quieter.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    ~OpenAlBackend() override
    {
        // The order matters: sources let go of their buffers before the buffers are deleted, the
        // context is released before it is destroyed, and the device closes last.
        alcMakeContextCurrent(m_Context);
        for (auto& [id, v] : m_Voices) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        for (auto& [clip, b] : m_Buffers) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_Context);
        alcCloseDevice(m_Device);
    }

    const char* Name() const override { return "OpenAL"; }

    VoiceId CreateVoice() override
    {
        ALuint source = 0;
        alGenSources(1, &source);
        // OpenAL may run out of sources. The 0 returned then matches no entry in m_Voices, so
        // calls made with it do nothing, and a playing AudioSource asks for a voice again at its
        // next sync.
        if (!Check("alGenSources")) return 0;
        const VoiceId id = ++m_NextVoice;
        Voice v;
        v.source = source;
        m_Voices.emplace(id, v);
        return id;
    }

    void DestroyVoice(VoiceId voice) override
    {
        auto it = m_Voices.find(voice);
        if (it == m_Voices.end()) return;
        alSourceStop(it->second.source);
        alSourcei(it->second.source, AL_BUFFER, 0);
        alDeleteSources(1, &it->second.source);
        m_Voices.erase(it);
        Check("alDeleteSources");
    }

    void Start(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds) override
    {
        auto it = m_Voices.find(voice);
        if (it == m_Voices.end()) return;
        const ALuint source = it->second.source;
        // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped
        // first. Detaching at once also means a clip without samples does not leave the previous
        // sound attached.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        const ALuint buffer = BufferFor(clip);
        if (buffer == 0) return;   // a clip without samples plays as silence
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, offsetSeconds));
        alSourcePlay(source);
        Check("alSourcePlay");
        PurgeBuffers();
    }

    void Pause(VoiceId voice) override
    {
        if (auto it = m_Voices.find(voice); it != m_Voices.end()) alSourcePause(it->second.source);
    }

    void Resume(VoiceId voice) override
    {
        auto it = m_Voices.find(voice);
        if (it == m_Voices.end()) return;
        ALint state = 0;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        // Playing a source that is stopped or was never started would begin it from the top, so
        // only a paused one is resumed.
        if (state == AL_PAUSED) alSourcePlay(it->second.source);
    }

    void Stop(VoiceId voice) override
    {
        if (auto it = m_Voices.find(voice); it != m_Voices.end()) alSourceStop(it->second.source);
    }

    void SetParams(VoiceId voice, const VoiceParams& p) override
    {
        auto it = m_Voices.find(voice);
        if (it == m_Voices.end()) return;
        // Sources re-send their voices' settings every frame; most frames nothing changed, and
        // each setting is a locked call into the mixer.
        if (it->second.sent && SameParams(it->second.params, p)) return;
        it->second.params = p;
        // A fresh voice has this unset, so its first settings go out even when they equal the
        // defaults in VoiceParams.
        it->second.sent = true;
        const ALuint s = it->second.source;
        alSourcef(s, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
        // OpenAL refuses a pitch of 0; the source's own clock stands still then anyway.
        alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.001f, 16.0f));
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(s, AL_POSITION, p.position.x, p.position.y, Z(p.position.z));
            alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
            // Keeps the far limit from falling below the near one: minDistance 10 with maxDistance
            // 5 gives 10.
            alSourcef(s, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
        } else {
            // A position of zero relative to the listener puts the sound at the listener itself,
            // so neither distance nor direction changes it.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        }
        Check("alSource params");
    }

    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up, float gain) override
    {
        alListener3f(AL_POSITION, position.x, position.y, Z(position.z));
        // OpenAL wants the forward vector followed by up. Engine forward (0, 0, 1) becomes (0, 0,
        // -1), the way an OpenAL listener faces by default.
        const ALfloat orientation[6] = {forward.x, forward.y, Z(forward.z), up.x, up.y, Z(up.z)};
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
        Check("alListener");
    }

private:
    struct Voice {
        ALuint source = 0;
        bool sent = false;
        VoiceParams params;
    };

    static bool SameParams(const VoiceParams& a, const VoiceParams& b)
    {
        return a.gain == b.gain && a.pitch == b.pitch && a.loop == b.loop && a.spatial == b.spatial
            && a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z
            && a.minDistance == b.minDistance && a.maxDistance == b.maxDistance;
    }
    // One uploaded clip. The weak pointer lets the clip be freed while cached and tells it from a
    // later clip at the same address; version is the clip's dataVersion at upload.
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        std::uint64_t version = 0;
        ALuint buffer = 0;
    };

    // Returns the cached buffer when clip and version still match, otherwise uploads the samples.
    // 0 means nothing to play, either because the clip has no samples or because OpenAL failed; a
    // failed upload is not cached, so the next Start tries again.
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip)
    {
        if (!clip || !clip->hasData() || clip->samples() == 0) return 0;
        auto it = m_Buffers.find(clip.get());
        if (it != m_Buffers.end()) {
            if (it->second.clip.lock() == clip && it->second.version == clip->dataVersion()) return it->second.buffer;
            // Another clip at the same address, or new samples: upload again.
            DetachBuffer(it->second.buffer);
            alDeleteBuffers(1, &it->second.buffer);
            m_Buffers.erase(it);
        }
        const auto& data = clip->rawData();
        std::vector<ALshort> pcm(data.size());
        // SetData keeps samples within -1..1, so the result fits 16 bits: 1.0 gives 32767 and -0.5
        // gives -16384, halves being rounded away from zero.
        for (std::size_t i = 0; i < data.size(); ++i) pcm[i] = static_cast<ALshort>(std::lround(data[i] * 32767.0f));
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (!Check("alGenBuffers")) return 0;
        // OpenAL places mono buffers in space but plays stereo ones flat, even on a spatial voice.
        alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->frequency());
        if (!Check("alBufferData")) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        m_Buffers.emplace(clip.get(), Buffer{clip, clip->dataVersion(), buffer});
        return buffer;
    }

    // A buffer cannot be deleted while a source still holds it.
    void DetachBuffer(ALuint buffer)
    {
        for (auto& [id, v] : m_Voices) {
            ALint bound = 0;
            alGetSourcei(v.source, AL_BUFFER, &bound);
            if (static_cast<ALuint>(bound) == buffer) {
                // Other voices still playing this buffer fall silent too.
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
            }
        }
    }

    // Runs after a successful start, so the buffer of a freed clip stays in memory until some clip
    // is next played.
    void PurgeBuffers()
    {
        for (auto it = m_Buffers.begin(); it != m_Buffers.end();) {
            if (it->second.clip.expired()) {
                DetachBuffer(it->second.buffer);
                alDeleteBuffers(1, &it->second.buffer);
                it = m_Buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Reading the error also clears it. OpenAL keeps the first error since the last read, so the
    // call named in the log may not be the one that failed. Logging ends after 8 reports so a
    // lasting fault cannot flood the log, but the result stays accurate.
    bool Check(const char* what)
    {
        const ALenum err = alGetError();
        if (err == AL_NO_ERROR) return true;
        if (m_Reported < 8) {
            ++m_Reported;
            Log::Warning(std::string("Audio: ") + what + " failed (OpenAL error " + std::to_string(err) + ")");
        }
        return false;
    }

    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    std::unordered_map<VoiceId, Voice> m_Voices;
    std::unordered_map<const AudioClip*, Buffer> m_Buffers;
    VoiceId m_NextVoice = 0;
    int m_Reported = 0;
};

} // namespace

// On success the context is left current for the back-end to use. On failure whatever was opened
// is released again, the context before its device.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string* error)
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        if (error) *error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the sound device gave no context";
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

} // namespace Engine
