#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <vector>

// The help screen: one topic open at a time, each made of sections.
class InstructionsScreen : public Engine::MonoBehaviour {
    QV_COMPONENT(InstructionsScreen)

public:
    // Set when created; the last one wins.
    static Engine::Ref<InstructionsScreen> Instance;

    // Its children are the topics; each topic's children are its sections.
    Engine::Ref<Engine::Transform> InstructionsHolder;
    std::vector<Engine::Ref<Engine::GameObject>> Items_Instructions;
    std::vector<Engine::Ref<Engine::GameObject>> Items_Buttons;
    std::vector<Engine::Ref<Engine::Image>> Instructions_Buttons_Image;
    std::vector<Engine::Ref<Engine::Text>> Instructions_Buttons_Text;
    Engine::Color color_Button_Active{1, 1, 1, 1};
    Engine::Color color_Button_NonActive{0.3f, 0.3f, 0.3f, 1};
    Engine::Color color_Text_Active{0, 0, 0, 1};
    Engine::Color color_Text_NonActive{1, 1, 1, 1};

    int currOpenInstructionsIndex = 0;
    Engine::Ref<Engine::Transform> currOpenInstructions;
    Engine::Ref<Engine::Transform> currOpenSection;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenInstructions(int index);
    void OpenSection(int index);
};

// A topic or section button: passes its place among its siblings to the screen.
class InstructionsScreen_ButtonsCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(InstructionsScreen_ButtonsCaller)

public:
    int myindex = -1;
    // Which handler the button's click runs (bound when it wakes).
    bool isSectionButton = false;
    Engine::Ref<Engine::Button> button;

    void Awake() override;
    void OpenInstructions();
    void OpenSection();

private:
    int Index();
};
