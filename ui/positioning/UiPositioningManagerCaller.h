#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

// On every movable control (registers it and applies its stored layout), and once on the
// editor's button panel (its handlers forward to the manager).
class UiPositioningManagerCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(UiPositioningManagerCaller)

public:
    std::string ui_ID;
    bool managerCallerOnly = false;
    Engine::Ref<Engine::Slider> scaleSlider;
    Engine::Ref<Engine::Slider> TransparencySlider;
    std::vector<Engine::Ref<Engine::Image>> buttonSetToDisplayButtons;
    Engine::Color selectedColor{0.717f, 0.52f, 0.294f, 1.0f};
    Engine::Color unselectedColor{0.717f, 0.52f, 0.294f, 0.5f};

    // The panel's buttons; their clicks are bound when the panel wakes, and each set button
    // (the object of buttonSetToDisplayButtons[i]) shows set i.
    Engine::Ref<Engine::Button> saveButton;
    Engine::Ref<Engine::Button> defaultButton;
    Engine::Ref<Engine::Button> exitButton;

    // Binds the panel's sliders to SetUIScale and SetUITransparency, and its buttons.
    void Awake() override;
    void Start() override;

    // A stored text that does not split is reported and the position kept; a part that is no
    // number counts as 0; non-finite values are ignored; scale and transparency are held
    // inside the sliders' ranges.
    void LoadPositionAndScale();

    void SaveLayout();
    void DefaultLayout();
    void SetUIScale(float scale);
    void SetUITransparency(float transparency);
    void DisplayButtonSet(int set);
    void ExitLayoutEditor();
};
