/*
 * Exercises audio sources, clips and the listener against a back-end that plays nothing, and then
 * the OpenAL back-end itself. The fixture installs the silent back-end before each test, and the
 * tests advance time with Frames, so playback positions can be compared with exact figures. Master
 * volume is static and outlives a test, which is why the fixture resets it on both sides. The two
 * OpenAL tests make their own back-end and skip themselves unless the environment selects the null
 * driver.
 */
#include "support/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

#include <AL/al.h>

#include <cmath>
#include <functional>
#include <cstdlib>
#include <vector>

using namespace Engine;

namespace {

class AudioTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        auto backend = std::make_unique<NullAudioBackend>();
        // The raw pointer has to be taken before the move, because the local unique_ptr gives up
        // the back-end on the next line. It lets tests read the voice count and listener gain, and
        // it is only good while AudioSystem keeps this back-end.
        null = backend.get();
        AudioSystem::UseBackend(std::move(backend));
        AudioSystem::Install();
        AudioListener::SetVolume(1.0f);
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        // Runs after the base teardown so that a test which lowered the master volume cannot leave
        // later tests quiet.
        AudioListener::SetVolume(1.0f);
    }

    // Makes a mono clip at 1000 samples per second, so one sample is one millisecond: 0.3 s gives
    // 300 samples. Rounding matters because a float product just under a whole number would lose a
    // sample if it were simply cut off.
    static std::shared_ptr<AudioClip> Clip(const char* name, float seconds)
    {
        return AudioClip::Create(name, static_cast<int>(std::lround(seconds * 1000.0f)), 1, 1000);
    }

    // The object is inactive while the component is added and set up. On an active object the
    // component would be enabled inside AddComponent, before playOnAwake and the clip are in
    // place. Activating it last makes play-on-awake see the final settings.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, bool playOnAwake = false)
    {
        GameObject* go = GameObject::Create("Speaker");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->SetClip(std::move(clip));
        go->SetActive(true);
        return s;
    }

    NullAudioBackend* null = nullptr;
};

TEST_F(AudioTest, Source_PlayPauseUnPauseStopFollowTheClock)
{
    AudioSource* s = Source(Clip("Engine", 1.0f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(3, 0.1f);
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(3, 0.1f);
    // Three more frames passed, yet the position must still be the 0.3 s reached before the pause.
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);

    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Frames(2, 0.1f);
    // UnPause carries on from 0.3 s, and two frames of 0.1 s bring it to 0.5 s.
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);

    // Play restarts from the start, also from a pause.
    s->Pause();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

// One row of the playback table: the source's settings, how long to run, and the state expected
// afterwards.
struct EndCase {
    const char* name;
    bool loop;
    float pitch;
    int frames;   // of 0.1 s
    bool playing;
    // Expected position inside the clip in seconds, not time elapsed. At pitch 0.5, nine frames
    // are 0.9 s of clock time but 0.45 s of clip.
    float time;
};

// Named in test output by its case name, not by its bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }


// Takes the silent back-end and helpers from AudioTest and adds the table row as its parameter.
class AudioEndTest : public AudioTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AudioEndTest, Source_EndsOrWrapsAtClipLength)
{
    const EndCase& k = GetParam();
    AudioSource* s = Source(Clip("Honk", 0.5f));
    s->SetLoop(k.loop);
    s->SetPitch(k.pitch);
    s->Play();
    Frames(k.frames, 0.1f);
    EXPECT_EQ(s->isPlaying(), k.playing) << k.name;
    EXPECT_NEAR(s->time(), k.time, 1e-4f) << k.name;
}

// The clip is 0.5 s long. Five frames reach exactly 0.5 s, which already counts as the end, and a
// finished source reports time 0. Looping for 0.7 s wraps to 0.2 s. Pitch 2 covers 0.6 s of clip
// in three frames and so ends, while pitch 0 never advances but still counts as playing.
INSTANTIATE_TEST_SUITE_P(Playback, AudioEndTest,
                         ::testing::Values(EndCase{"before the end", false, 1.0f, 4, true, 0.4f},
                                           EndCase{"at the end it stops", false, 1.0f, 5, false, 0.0f},
                                           EndCase{"looping wraps", true, 1.0f, 7, true, 0.2f},
                                           EndCase{"double pitch ends at half time", false, 2.0f, 3, false, 0.0f},
                                           EndCase{"half pitch runs long", false, 0.5f, 9, true, 0.45f},
                                           EndCase{"zero pitch stands still", false, 0.0f, 9, true, 0.0f}));

TEST_F(AudioTest, OneShot_PlaysOverTheClipAndReleasesItsVoice)
{
    AudioSource* s = Source(Clip("Idle", 2.0f));
    // Counted before the first Play, so the source's own voice is not included. That is why the
    // last check of this test expects one more.
    const int voicesBefore = null->liveVoices;
    s->PlayOneShot(Clip("Crash", 0.3f), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(null->liveVoices, voicesBefore + 1);
    // Three frames of 0.1 s use up the 0.3 s one-shot, and its voice must then be given back.
    Frames(3, 0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(null->liveVoices, voicesBefore);

    s->Play();
    s->PlayOneShot(Clip("Crash", 1.0f));
    // No frame has run since the one-shot of 1 s began, so only Stop can have ended it and
    // released its voice.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(null->liveVoices, voicesBefore + 1);   // the source's own voice stays for reuse
}

TEST_F(AudioTest, PlayOnAwake_PlaysOnEnableAndDisablingStops)
{
    AudioSource* s = Source(Clip("Ambience", 10.0f), true);
    EXPECT_TRUE(s->isPlaying());
    // Moves the position away from 0, so the time check after re-enabling shows a fresh start and
    // not a resume.
    Frames(2, 0.1f);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);

    GameObject* t = GameObject::CreateTemplate("SpeakerTemplate");
    // playOnAwake is left at its default here. The component on the template must stay silent,
    // while the instantiated copy starts by itself.
    auto* templ = t->AddComponent<AudioSource>();
    templ->SetClip(Clip("Radio", 1.0f));
    EXPECT_FALSE(templ->isPlaying());
    GameObject* copy = Instantiate(t);
    EXPECT_TRUE(copy->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioTest, BadRequests_AreReportedAndChangeNothing)
{
    AudioSource* s = Source(nullptr);
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(LogContains("Play without a clip"));
    EXPECT_TRUE(LogContains("PlayOneShot without a clip"));

    s->SetClip(Clip("Beep", 1.0f));
    // The source has a clip by now, so being disabled is the one thing left that can refuse Play.
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(LogContains("cannot play while disabled"));
}

TEST_F(AudioTest, SetClip_ToAnotherClipStopsThePlayingOne)
{
    auto day = Clip("Day", 5.0f);
    AudioSource* s = Source(day);
    s->Play();
    Frames(1, 0.1f);
    // Setting the clip that is already there must not interrupt it. Only a different clip stops
    // playback, and the new one then waits for its own Play.
    s->SetClip(day);
    EXPECT_TRUE(s->isPlaying());
    s->SetClip(Clip("Night", 5.0f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, Volumes_ClampAndMasterVolumeReachesTheBackend)
{
    AudioSource* s = Source(Clip("Beep", 1.0f));
    s->SetVolume(1.7f);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    s->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(s->volume(), 0.0f);
    AudioListener::SetVolume(0.4f);
    // The back-end's gain is read after a frame has run, which gives the audio system its turn to
    // pass the master volume on.
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(null->listenerGain, 0.4f);
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioTest, Listener_TheLastEnabledIsInForce)
{
    auto* first = GameObject::Create("CamA")->AddComponent<AudioListener>();
    auto* second = GameObject::Create("CamB")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::current(), second);
    second->SetEnabled(false);
    // Disabling the listener in force hands the role back to the earlier one that is still
    // enabled, and does not leave it empty.
    EXPECT_EQ(AudioListener::current(), first);
}

// Uses no fixture, since clip data can be made and checked without a back-end.
TEST(AudioClipData, SetDataChecksBoundsAndClampsValues)
{
    auto clip = AudioClip::Create("Tone", 4, 2, 8000);
    ASSERT_NE(clip, nullptr);
    // Length is samples per channel over rate, 4 / 8000 = 0.0005 s. The two channels do not enter
    // into it.
    EXPECT_FLOAT_EQ(clip->length(), 0.0005f);
    const std::vector<float> two{0.5f, 2.0f, -3.0f, 0.25f};
    // The offset counts samples per channel, not floats. These four floats are two stereo samples,
    // so offset 2 fills floats 4 to 7, the very end of the clip. Offset 3 would run one sample
    // past it and is refused.
    EXPECT_TRUE(clip->SetData(two, 2));
    EXPECT_FALSE(clip->SetData(two, 3));
    EXPECT_FALSE(clip->SetData(two, -1));
    std::vector<float> out(8);
    EXPECT_TRUE(clip->GetData(out, 0));
    // The first half was never written and reads as silence. Of the written values, 2.0 and -3.0
    // come back clamped to 1 and -1.
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 0.5f, 1.0f, -1.0f, 0.25f}));
    EXPECT_EQ(AudioClip::Create("Bad", 10, 3, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("Bad", -1, 1, 44100), nullptr);
}

// Runs the real back-end on OpenAL's silent device, which the test environment selects.
TEST_F(AudioTest, OpenAl_PlaysASynthesisedClipOnTheNullDevice)
{
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // The null test comes first because building a std::string from a null pointer is undefined.
    if (drivers == nullptr || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    std::string error;
    auto backend = CreateOpenAlBackend(&error);
    ASSERT_NE(backend, nullptr) << error;
    AudioSystem::UseBackend(std::move(backend));
    auto tone = AudioClip::Create("Tone", 4410, 1, 44100);
    std::vector<float> samples(4410);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(static_cast<float>(i) * 0.0627f) * 0.5f;
    tone->SetData(samples, 0);
    AudioSource* s = Source(tone);
    s->SetSpatialBlend(1.0f);
    // The tone is 0.1 s long and the frames below cover 0.15 s, so looping keeps it from running
    // out before the isPlaying check.
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(tone, 0.5f);
    Frames(3, 0.05f);
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    s->UnPause();
    s->Stop();
    // The test drops its own reference first, then the source is told to let go of the clip while
    // the back-end is still installed. The frame that follows gives a late OpenAL error the chance
    // to be logged before the check.
    tone.reset();
    s->SetClip(nullptr);
    Frames(1, 0.05f);
    EXPECT_FALSE(LogContains("OpenAL error"));
}

// Voices are re-sent every frame and the back-end passes on only what changed: every change of
// any one setting, back and forth, must still reach the device.
TEST_F(AudioTest, OpenAl_EveryChangedVoiceSettingReachesTheDevice)
{
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (drivers == nullptr || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    std::string error;
    auto backend = CreateOpenAlBackend(&error);
    ASSERT_NE(backend, nullptr) << error;
    const VoiceId voice = backend->CreateVoice();
    ASSERT_NE(voice, 0u);
    // The back-end's context is new: its only source is the voice's.
    ALuint source = 0;
    int sources = 0;
    // Finds the voice's source by asking OpenAL about each possible name, so the test need not
    // assume how a VoiceId relates to it. The count must be exactly one, or the readings below
    // could come from the wrong source.
    for (ALuint id = 1; id < 4096; ++id) {
        if (alIsSource(id) == AL_TRUE) {
            source = id;
            ++sources;
        }
    }
    ASSERT_EQ(sources, 1);

    using Params = AudioBackend::VoiceParams;
    // A step edits the parameters left by the steps before it, so their order matters: "gain back"
    // tests nothing unless "gain" came first.
    struct Step {
        const char* name;
        std::function<void(Params&)> change;
    };
    // "same again" sends identical values. "moved a hair" shifts z from 3 to 3.001, which a
    // comparison with a loose tolerance would drop. "spatial again" changes only the flag, yet the
    // position must be sent again, because the step before it put the source at the origin.
    const std::vector<Step> steps = {
        {"first send", [](Params&) {}},
        {"same again", [](Params&) {}},
        {"gain", [](Params& p) { p.gain = 0.3f; }},
        {"gain back", [](Params& p) { p.gain = 1.0f; }},
        {"pitch", [](Params& p) { p.pitch = 1.5f; }},
        {"loop", [](Params& p) { p.loop = true; }},
        {"spatial", [](Params& p) { p.spatial = true; p.position = Vector3(1, 2, 3); }},
        {"moved", [](Params& p) { p.position.x = 4.0f; }},
        {"moved a hair", [](Params& p) { p.position.z += 0.001f; }},
        {"near distance", [](Params& p) { p.minDistance = 2.0f; }},
        {"far distance", [](Params& p) { p.maxDistance = 50.0f; }},
        {"not spatial", [](Params& p) { p.spatial = false; }},
        {"spatial again", [](Params& p) { p.spatial = true; }},
        {"unlooped", [](Params& p) { p.loop = false; }},
    };
    // Declared outside the loop so that changes add up from step to step.
    Params p;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(p);
        backend->SetParams(voice, p);
        ALfloat gain = 0, pitch = 0, ref = 0, far = 0, pos[3] = {};
        ALint looping = -1, relative = -1;
        alGetSourcef(source, AL_GAIN, &gain);
        alGetSourcef(source, AL_PITCH, &pitch);
        alGetSourcei(source, AL_LOOPING, &looping);
        alGetSourcei(source, AL_SOURCE_RELATIVE, &relative);
        alGetSource3f(source, AL_POSITION, &pos[0], &pos[1], &pos[2]);
        EXPECT_FLOAT_EQ(gain, p.gain);
        EXPECT_FLOAT_EQ(pitch, p.pitch);
        EXPECT_EQ(looping != 0, p.loop);
        // A voice that is not spatial is placed relative to the listener at the origin, so
        // distance and direction have no effect on it.
        EXPECT_EQ(relative != 0, !p.spatial);
        if (p.spatial) {
            alGetSourcef(source, AL_REFERENCE_DISTANCE, &ref);
            alGetSourcef(source, AL_MAX_DISTANCE, &far);
            EXPECT_FLOAT_EQ(ref, p.minDistance);
            EXPECT_FLOAT_EQ(far, p.maxDistance);
            // OpenAL's space is right-handed.
            EXPECT_FLOAT_EQ(pos[0], p.position.x);
            EXPECT_FLOAT_EQ(pos[1], p.position.y);
            // Only z changes sign: the engine's (1, 2, 3) is read back as (1, 2, -3).
            EXPECT_FLOAT_EQ(pos[2], -p.position.z);
        } else {
            EXPECT_EQ(Vector3(pos[0], pos[1], pos[2]), Vector3::zero());
        }
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    backend->DestroyVoice(voice);
}

} // namespace
