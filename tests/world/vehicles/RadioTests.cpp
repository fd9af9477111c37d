/*
 * Plays a car radio through simulated frames and checks what its speaker sounds, which track index
 * it reports and which carousel entry is selected. The fixture builds a station, a speaker
 * template and a radio. Tests add tracks and a panel only where they need them, then advance time
 * with frames and read the result through Playing.
 */
#include "world/vehicles/RadioPlayer.h"

#include "content/CarContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "ui/widgets/ArraySelectionButton.h"
#include "world/vehicles/RadioStation.h"
#include "world/vehicles/UiRadioPlayerHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::GameObject;

class RadioTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        station = GameObject::Create("Station")->AddComponent<RadioStation>();
        // Longer than any wait for it, so it sounds through the whole delay.
        station->NoSignalClip = Content::SynthClip("noise", 3.0f, 3000.0f);
        GameObject* speaker = GameObject::CreateTemplate("Speaker");
        speaker->AddComponent<Engine::AudioSource>()->playOnAwake = false;
        radio = GameObject::Create("Car")->AddComponent<RadioPlayer>();
        radio->RadioSpeakerPrefab = speaker;
    }

    void AddTracks()
    {
        for (const char* name : {"night_drive_2", "dust_road", "last_signal"})
            station->Tracks.push_back(Content::SynthClip(name, 1.0f, 300.0f));
    }

    UiRadioPlayerHandler* AddPanel()
    {
        GameObject* panel = GameObject::Create("RadioPanel");
        GameObject* carouselObject = GameObject::Create("Carousel");
        carouselObject->transform()->SetParent(panel->transform(), false);
        carouselObject->SetActive(false);
        carousel = carouselObject->AddComponent<ArraySelectionButton>();
        // The panel is off while the handler is added and given its carousel, so the handler first
        // becomes active with CarouselSelection already set.
        panel->SetActive(false);
        auto* handler = panel->AddComponent<UiRadioPlayerHandler>();
        handler->CarouselSelection = carousel;
        panel->SetActive(true);
        return handler;
    }

    // Seconds of frames.
    void Run(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f)); }
    // Gives the name of the sounding clip. A missing speaker, a stopped one and one without a clip
    // all read as "silence", so that answer alone does not tell which of them holds.
    std::string Playing() const
    {
        const Engine::AudioSource* speaker = radio->Speaker();
        return speaker && speaker->isPlaying() && speaker->clip() ? speaker->clip()->name : std::string("silence");
    }

    RadioStation* station = nullptr;
    RadioPlayer* radio = nullptr;
    ArraySelectionButton* carousel = nullptr;
    TestSupport::GameMessageCapture reports;
};

TEST_F(RadioTest, Station_NamesItsTracksUpperCasedWithSpaces)
{
    AddTracks();
    // A null entry between two tracks must be skipped without leaving a blank name: four entries
    // still give three names.
    station->Tracks.insert(station->Tracks.begin() + 1, nullptr);
    EXPECT_EQ(station->GetTrackNames(), (std::vector<std::string>{"NIGHT DRIVE 2", "DUST ROAD", "LAST SIGNAL"}));
}

TEST_F(RadioTest, Radio_PlaysEachTrackInTurnAfterNoiseAndTheCarouselFollows)
{
    AddTracks();
    AddPanel();
    Frames(1);
    ASSERT_TRUE(radio->Speaker());
    ASSERT_EQ(carousel->Names.size(), 3u);
    radio->ToggleRadio(true);
    EXPECT_TRUE(radio->IsPlaying);
    EXPECT_TRUE(carousel->gameObject()->activeSelf());
    // 2 s of noise, then a track of 1 s and 1 s more, then 1 s of noise before the next.
    const struct {
        float at;
        const char* playing;
        int track;
    } timeline[] = {{1.0f, "noise", 0},  {3.0f, "night_drive_2", 0}, {4.5f, "noise", 1},
                    {5.5f, "dust_road", 1}, {8.5f, "last_signal", 2},   {11.5f, "night_drive_2", 0},
                    {14.5f, "dust_road", 1}};
    float now = 0.0f;
    for (const auto& t : timeline) {
        // Table times count from the switch-on, so each step runs only the difference: from 1.0 to
        // 3.0 is 2 s, or 100 frames of 0.02 s.
        Run(t.at - now);
        now = t.at;
        SCOPED_TRACE(t.at);
        EXPECT_EQ(Playing(), t.playing);
        // The index moves on when the noise before a track begins, not when the track does: at 4.5
        // s noise sounds but the index is already 1. At 11.5 s it has wrapped from 2 to 0.
        EXPECT_EQ(radio->CurrentTrack(), t.track);
        EXPECT_EQ(carousel->CurrentIndex(), t.track);
    }

    // Off pauses and hides the carousel; on again gives noise, then the radio's own track.
    radio->ToggleRadio(false);
    // No frame runs between the switch-off and this check, so the sound has to stop within the
    // call itself.
    EXPECT_EQ(Playing(), "silence");
    EXPECT_FALSE(carousel->gameObject()->activeSelf());
    radio->ToggleRadio(true);
    Run(1.0f);
    EXPECT_EQ(Playing(), "noise");
    Run(1.5f);
    // 2.5 s after switching on, the 2 s of noise are over and track 1, current at 14.5 s, plays
    // again.
    EXPECT_EQ(Playing(), "dust_road");

    // A pick in the carousel plays that track at once.
    carousel->SelectNow(2);
    // Five frames are far shorter than the noise, so hearing the track here shows that a pick
    // skips it.
    Run(0.1f);
    EXPECT_EQ(Playing(), "last_signal");
}

TEST_F(RadioTest, Radio_WithoutTracksOrPanelIsQuietAfterTheNoise)
{
    Frames(1);
    radio->Play();
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Can't register to UI radio player"));
    Run(1.0f);
    EXPECT_EQ(Playing(), "noise");
    Run(2.0f);
    EXPECT_EQ(Playing(), "silence");
    // This ends 8 s after Play, by when a radio with tracks has moved on to a later one. Here the
    // index must still be 0.
    Run(5.0f);
    EXPECT_EQ(Playing(), "silence");
    EXPECT_EQ(radio->CurrentTrack(), 0);
}

TEST_F(RadioTest, Panel_WithoutStationReportsAndTheRadioStillPlays)
{
    // From here on the fixture's station pointer must not be used, which rules out AddTracks in
    // this test. The frame that follows lets the station go before the panel is added.
    Engine::Destroy(station->gameObject());
    Frames(1);
    AddPanel();
    Frames(1);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Can't initialize radio selector."));
    radio->Play();
    EXPECT_TRUE(radio->IsPlaying);
    Run(3.0f);
}

} // namespace
