#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/ArraySelectionButton.h"

class RadioPlayer;

// The head-up radio panel: an on/off toggle and a carousel of track names for the radio that
// started playing last.
class UiRadioPlayerHandler : public Engine::MonoBehaviour {
    QV_COMPONENT(UiRadioPlayerHandler)

public:
    static Engine::Ref<UiRadioPlayerHandler> Instance;

    Engine::Ref<ArraySelectionButton> CarouselSelection;
    Engine::Ref<Engine::Toggle> RadioToggle;
    Engine::Ref<RadioPlayer> _activePlayer;

    void Awake() override;
    void Start() override;
    void SetActiveRadioPlayer(RadioPlayer* Radio);
    void Play(int Track);
    void UpdateRadioUI(bool Enabled);
    void ToggleRadio(bool Enabled);
};
