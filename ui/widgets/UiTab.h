#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

class UiTabControl;
class UiTabButton;

// One tab of a tab control; lives inside its UiTabButton.
class UiTab {
public:
    Engine::Ref<UiTabControl> Controller;
    std::string DisplayName;
    Engine::Ref<Engine::Button> Tab;
    // Taken from the button's object by Initialize; may be absent.
    Engine::Ref<Engine::Image> TabImage;
    Engine::Ref<Engine::Text> TabText;
    Engine::Ref<Engine::GameObject> Screen;
    bool IsDefaultSelected = false;

    // Takes the button's image, registers with the controller, writes the caption and binds
    // the button's click to SelectTab.
    void Initialize();
    void UpdateTabText();

    // The button component the tab lives in, so a registered tab reads as absent once that
    // button is gone.
    UiTabButton* Owner() const { return m_Owner.Get(); }

private:
    friend class UiTabButton;
    Engine::Ref<UiTabButton> m_Owner;
};
