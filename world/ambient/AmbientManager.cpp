/*
 * Chooses the background clip from the weather and the time of day and plays it on one audio
 * source. SetAmbient without arguments reads the weather manager, the weather overload picks a
 * clip or defers to the day flag, and PlayClip starts it.
 */
#include "world/ambient/AmbientManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "world/time/DayTimeManager.h"
#include "world/time/WeatherManager.h"

Engine::Ref<AmbientManager> AmbientManager::Instance;

void AmbientManager::Awake()
{
    // A second manager stops here without an audio source, so its play calls do nothing.
    if (Instance) return;
    Instance = this;
    _audioSource = GetComponent<Engine::AudioSource>();
    // If the weather or clock manager is not there yet, this changes nothing and a later call has
    // to choose the clip.
    SetAmbient();
}

void AmbientManager::OnDestroy()
{
    // Only the registered manager clears the reference; an extra one being destroyed leaves it
    // alone.
    if (Instance.Get() == this) Instance.Reset();
}

void AmbientManager::PlayClip(const std::shared_ptr<Engine::AudioClip>& clip)
{
    Engine::AudioSource* source = _audioSource.Get();
    if (source == nullptr) return;
    source->SetClip(clip);
    source->Play();
}

void AmbientManager::SetAmbient()
{
    // The fair-weather choice reads the clock's day flag: without both there is nothing to choose by.
    const WeatherManager* weather = WeatherManager::Instance.Get();
    if (weather == nullptr || !DayTimeManager::Instance) return;
    SetAmbient(weather->CurrentWeather());
    // For a weather with no case, no clip was set, so this plays whatever the source already
    // holds.
    PlayAmbientSound();
}

void AmbientManager::SetAmbient(Global::Types::WeatherType::Weather Weather)
{
    using W = Global::Types::WeatherType::Weather;
    switch (Weather) {
    case W::Snow: PlayClip(SnowAmbient); break;
    case W::Rain: PlayClip(RainingAmbient); break;
    case W::Sun:
        if (const DayTimeManager* clock = DayTimeManager::Instance.Get()) SetAmbient(clock->IsDayTime);
        break;
    default: break;
    }
}

void AmbientManager::SetAmbient(bool IsDayTime) { PlayClip(IsDayTime ? DayAmbient : NightAmbient); }

void AmbientManager::PlayUnderWaterAmbient()
{
    isUnderWaterAmbient = true;
    ++underWaterStarts;
    // Uses the same clip as rain.
    PlayClip(RainingAmbient);
}

void AmbientManager::StopUnderWaterAmbient()
{
    isUnderWaterAmbient = false;
    SetAmbient();
}

// Calls should alternate, since each true overwrites the remembered volume: 0.8 drops to 0.4, and
// false restores 0.8.
void AmbientManager::MinimizeAmbientSound(bool Minimize)
{
    Engine::AudioSource* source = _audioSource.Get();
    if (source == nullptr) return;
    if (Minimize) {
        _previousVolume = source->volume();
        source->SetVolume(_previousVolume * 0.5f);
    } else {
        source->SetVolume(_previousVolume);
    }
}

void AmbientManager::PlayAmbientSound()
{
    if (Engine::AudioSource* source = _audioSource.Get()) source->Play();
}

void AmbientManager::PauseAmbientSound()
{
    if (Engine::AudioSource* source = _audioSource.Get()) source->Pause();
}
