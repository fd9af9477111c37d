/*
 * Declares a car's radio that outside code starts, stops and retunes, keeping its speaker, track
 * index and the coroutine handle for a delayed start between calls.
 */
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// A car's radio: plays the station's tracks in a loop, each after a short noise.
class RadioPlayer : public Engine::MonoBehaviour {
    QV_COMPONENT(RadioPlayer)

public:
    Engine::Ref<Engine::GameObject> RadioSpeakerPrefab;
    bool PlayOnStart = false;
    bool IsPlaying = false;

    void Start() override;
    void Play();
    void ToggleRadio(bool Enabled);
    void Stop();
    void PlayAudio(float DelayTime);
    void ChangeTrack(int Track);
    // The argument's type picks the overload: ChangeTrack(1) takes the int version,
    // ChangeTrack(true) this one.
    void ChangeTrack(bool Next);

    int CurrentTrack() const { return _currentTrack; }
    Engine::AudioSource* Speaker() const { return _audioSource.Get(); }

private:
    Engine::Routine DelayedPlay(float DelayTime);

    Engine::Ref<Engine::AudioSource> _audioSource;
    int _currentTrack = 0;
    Engine::Coroutine _delayedPlayEnum;
};
