#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <string_view>
#include <vector>

class UiPositioningManagerCaller;
class UiPositioningManagerCaller_Drag;

// The touch-controls layout: every movable control registers here and applies the stored
// layout; in edit mode each gets a drag handle, and the layout is stored in the preferences.
// The last manager created is Instance.
class UiPositioningManager : public Engine::MonoBehaviour {
    QV_COMPONENT(UiPositioningManager)

public:
    static Engine::Ref<UiPositioningManager> Instance;

    static constexpr std::string_view PositionKeyPrefix = "GameSettings_UIPresets_Position_";
    static constexpr std::string_view ScaleKey = "GameSettings_UIPresets_Scale";
    static constexpr std::string_view TransparencyKey = "GameSettings_UIPresets_Transparency";
    static constexpr float DefaultScale = 1.0f;
    static constexpr float DefaultTransparency = 0.4f;
    // The ranges of the editor's sliders; stored values are held inside them.
    static constexpr float MinScale = 0.5f;
    static constexpr float MaxScale = 1.5f;
    static constexpr float MinTransparency = 0.1f;
    static constexpr float MaxTransparency = 1.0f;

    std::vector<Engine::Ref<UiPositioningManagerCaller>> registeredUIs;
    std::vector<Engine::Ref<Engine::RectTransform>> registeredUIsRect;
    std::vector<Engine::Ref<Engine::Image>> registeredUIsImage;
    std::vector<Engine::Ref<UiPositioningManagerCaller_Drag>> registeredDragUIs;
    std::vector<Engine::Ref<Engine::Behaviour>> buttonComponentsToDisable;
    std::vector<Engine::Ref<Engine::GameObject>> gameObjectsToDisable;
    Engine::Ref<Engine::GameObject> uiLayoutEditorButtons;
    Engine::Ref<Engine::GameObject> currUiLayoutEditorButtons;
    float uiScale = 1.0f;
    float uiTransparency = 1.0f;
    std::vector<Engine::Ref<Engine::GameObject>> groundControls;
    std::vector<Engine::Ref<Engine::GameObject>> swimmingControls;
    std::vector<Engine::Ref<Engine::GameObject>> carControls;

    void Awake() override;
    void Start() override;

    // Edit mode must be set before the controls' first frame.
    void StartLayoutEditing();
    void RegisterUI(UiPositioningManagerCaller* ui);
    void InitializeLayoutEditing();
    void SaveUILayout();
    void ScaleUis(float scale);
    void SetUisTransparency(float Transparency);
    void DefaultLayout();
    void DisplayButtonSet(int set);
    void ExitLayoutEditor();

    bool IsEditingLayout() const { return _isEditingLayout; }

    // The stored text of a position: x, "_", y, each in the float's shortest round-trip form,
    // whatever the locale.
    static std::string PositionText(const Engine::Vector2& position);

private:
    Engine::Routine DelayInitialize();

    bool _isEditingLayout = false;
    bool _startMethodDone = false;
};
