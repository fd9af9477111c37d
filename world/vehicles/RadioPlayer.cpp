/*
 * Plays a station's tracks through a speaker created as a child of the radio. Play, Stop and both
 * forms of ChangeTrack work through one routine, DelayedPlay, which puts out noise while tuning,
 * plays the current track and then asks for the next, so the radio goes on until stopped.
 * PlayAudio replaces any waiting routine before starting its own, which keeps a single one in
 * charge of the speaker.
 */
#include "world/vehicles/RadioPlayer.h"

#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "ui/canvas/CanvasUIManager.h"
#include "world/vehicles/RadioStation.h"
#include "world/vehicles/UiRadioPlayerHandler.h"

using Global::Debugging;

void RadioPlayer::Start()
{
    if (Engine::GameObject* prefab = RadioSpeakerPrefab.Get()) {
        Engine::GameObject* speaker = Engine::Instantiate(prefab, transform(), false);
        speaker->transform()->SetLocalPosition(Engine::Vector3::zero());
        _audioSource = speaker->GetComponent<Engine::AudioSource>();
        // The prefab may carry its audio source on a child. If none is found, DelayedPlay ends
        // after its wait without a sound.
        if (!_audioSource) _audioSource = speaker->GetComponentInChildren<Engine::AudioSource>();
    }
    if (PlayOnStart) Play();
}

void RadioPlayer::Play()
{
    UiRadioPlayerHandler* panel = UiRadioPlayerHandler::Instance.Get();
    if (panel) panel->_activePlayer = this;
    else
        Debugging::Print(Debugging::MessageLevel::Error, "Can't register to UI radio player",
                         "UI radio player handler does not exist.", {}, gameObject()->name);
    PlayAudio(2.0f);
    // Comes after PlayAudio, so IsPlaying is already true when the panel refreshes.
    if (panel) panel->UpdateRadioUI(true);
}

void RadioPlayer::ToggleRadio(bool Enabled)
{
    if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->ToggleRadioPlayer(Enabled);
    if (Enabled) Play();
    else Stop();
}

void RadioPlayer::Stop()
{
    if (Engine::AudioSource* speaker = _audioSource.Get()) speaker->Pause();
    IsPlaying = false;
    // Without this the waiting routine would wake later and start the next track on a radio that
    // is switched off.
    if (_delayedPlayEnum.IsRunning()) StopCoroutine(_delayedPlayEnum);
    _delayedPlayEnum.Reset();
    if (UiRadioPlayerHandler* panel = UiRadioPlayerHandler::Instance.Get()) panel->UpdateRadioUI(false);
}

void RadioPlayer::PlayAudio(float DelayTime)
{
    IsPlaying = true;
    if (_delayedPlayEnum.IsRunning()) StopCoroutine(_delayedPlayEnum);
    _delayedPlayEnum = StartCoroutine(DelayedPlay(DelayTime));
}

void RadioPlayer::ChangeTrack(int Track)
{
    // The number is stored unchecked; DelayedPlay tests it against the track list and, if it is
    // out of range, leaves the speaker's present clip in place.
    _currentTrack = Track;
    PlayAudio(0.0f);
}

void RadioPlayer::ChangeTrack(bool Next)
{
    const RadioStation* station = RadioStation::Instance.Get();
    const int count = station ? static_cast<int>(station->Tracks.size()) : 0;
    // Adding count before the second remainder handles the step below zero, where C++ gives a
    // negative remainder: from track 0 of 5 backwards, -1 becomes 4. Forwards from 4 wraps to 0.
    if (count > 0) _currentTrack = ((_currentTrack + (Next ? 1 : -1)) % count + count) % count;
    else _currentTrack = 0;
    if (UiRadioPlayerHandler* panel = UiRadioPlayerHandler::Instance.Get()) {
        if (ArraySelectionButton* carousel = panel->CarouselSelection.Get()) carousel->Increment();
    }
    PlayAudio(1.0f);
}

Engine::Routine RadioPlayer::DelayedPlay(float DelayTime)
{
    const RadioStation* station = RadioStation::Instance.Get();
    if (DelayTime > 0.0f) {
        if (Engine::AudioSource* speaker = _audioSource.Get(); speaker && station) {
            speaker->SetClip(station->NoSignalClip);
            speaker->Play();
        }
        co_await Engine::WaitForSeconds(DelayTime);
    } else {
        co_await Engine::WaitForEndOfFrame();
    }

    Engine::AudioSource* speaker = _audioSource.Get();
    if (!speaker) co_return;
    // Fetched again because the station may have gone during the wait.
    station = RadioStation::Instance.Get();
    // Without tracks there is nothing to loop over: after the noise the radio is quiet.
    if (!station || station->Tracks.empty()) {
        speaker->Stop();
        co_return;
    }
    if (_currentTrack >= 0 && _currentTrack < static_cast<int>(station->Tracks.size())) {
        if (const auto& track = station->Tracks[static_cast<std::size_t>(_currentTrack)]) speaker->SetClip(track);
    }
    speaker->Play();
    const float length = speaker->clip() ? speaker->clip()->length() : 0.0f;
    // Waits out the track and one second more. With no clip the length is 0, so the next track is
    // tried after a second.
    co_await Engine::WaitForSeconds(length + 1.0f);
    // The bool picks the stepping overload; an int 1 would select track 1 instead. PlayAudio may
    // stop this very routine, so no work should be placed after the call.
    ChangeTrack(true);
}
