#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "ui/widgets/UiTab.h"
#include "ui/widgets/UiTabButton.h"

#include <string>
#include <vector>

// Shows one of several screens of a panel at a time and marks the chosen tab.
class UiTabControl : public Engine::MonoBehaviour {
    QV_COMPONENT(UiTabControl)

public:
    Engine::Ref<Engine::Text> Header;
    std::string HeaderPrefix;
    std::string HeaderSuffix;
    Engine::Color SelectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color NotSelectedColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Start() override;

    // Appends the tab (again when registered twice); none is ignored.
    void RegisterTab(UiTab* Tab);
    void SelectTab(UiTab* Tab);
    void SelectDefaultTab();

    // The registered tabs still alive, in registration order.
    std::vector<UiTab*> Tabs() const;

private:
    Engine::Routine SelectDefaultTabRoutine();

    std::vector<Engine::Ref<UiTabButton>> m_Tabs;
    Engine::Coroutine _selectDefaultTabEnum;
};
