/*
 * Links the radio panel's widgets to one active radio. Start fills the carousel from the station's
 * track names, and a pick there reaches Play, which changes the track on the radio last given to
 * SetActiveRadioPlayer. With no active radio, picks and toggles do nothing.
 */
#include "world/vehicles/UiRadioPlayerHandler.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "world/vehicles/RadioPlayer.h"
#include "world/vehicles/RadioStation.h"

#include <exception>
#include <stdexcept>

using Global::Debugging;

Engine::Ref<UiRadioPlayerHandler> UiRadioPlayerHandler::Instance;

void UiRadioPlayerHandler::Awake() { Instance = this; }

void UiRadioPlayerHandler::Start()
{
    // Either missing piece ends the setup before a listener is registered; the error is logged
    // here and goes no further.
    try {
        const RadioStation* station = RadioStation::Instance.Get();
        ArraySelectionButton* carousel = CarouselSelection.Get();
        if (!station) throw std::runtime_error("No radio station.");
        if (!carousel) throw std::runtime_error("No track carousel.");
        carousel->SetOptions(station->GetTrackNames());
        // Through a handle: the carousel may outlive the panel.
        carousel->RegisterListener(this, [self = Engine::Ref<UiRadioPlayerHandler>(this)](int track) {
            if (UiRadioPlayerHandler* panel = self.Get()) panel->Play(track);
        });
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't initialize radio selector.", e.what(), {},
                         gameObject()->name);
    }
}

void UiRadioPlayerHandler::SetActiveRadioPlayer(RadioPlayer* Radio) { _activePlayer = Radio; }

void UiRadioPlayerHandler::Play(int Track)
{
    RadioPlayer* radio = _activePlayer.Get();
    if (!radio) return;
    radio->ChangeTrack(Track);
    UpdateRadioUI(true);
}

void UiRadioPlayerHandler::UpdateRadioUI(bool Enabled)
{
    ArraySelectionButton* carousel = CarouselSelection.Get();
    // The carousel's active state stands for the panel's state, so a match leaves the toggle
    // untouched too.
    if (!carousel || carousel->gameObject()->activeSelf() == Enabled) return;
    carousel->gameObject()->SetActive(Enabled);
    // Set silently, so that this update doesn't fire the toggle's own change callback.
    if (Engine::Toggle* toggle = RadioToggle.Get()) toggle->SetIsOnWithoutNotify(Enabled);
}

void UiRadioPlayerHandler::ToggleRadio(bool Enabled)
{
    RadioPlayer* radio = _activePlayer.Get();
    // Without a carousel the radio isn't switched either.
    if (!radio || !CarouselSelection) return;
    if (Enabled) radio->Play();
    else radio->Stop();
    UpdateRadioUI(Enabled);
}
