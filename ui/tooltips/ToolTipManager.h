#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "ui/sound/UiClickSoundEffectManager.h"

#include <string>
#include <string_view>

// The timed tooltip: one notice at a time with a title and a body, gone after its lifetime.
// The first live manager is Instance; callers test it.
class ToolTipManager : public Engine::MonoBehaviour {
    QV_COMPONENT(ToolTipManager)

public:
    using UiClickType = UiClickSoundEffectManager::UiClickType;

    static Engine::Ref<ToolTipManager> Instance;

    // The timed tooltip at its fixed place; without one a bare object stands for the notice.
    Engine::Ref<Engine::GameObject> ToolTipFixedPrefab;
    Engine::Ref<Engine::Transform> GameCanvas;
    float DefaultDuration = 4.0f;

    void Awake() override;

    // Nothing at all while the same title and body are still on screen.
    void ShowToolTip(std::string_view Title, std::string_view Description, float Duration, UiClickType Sound);
    void ShowToolTip(std::string_view Title, std::string_view Description, UiClickType Sound);
    bool IsTooltipRepeated(std::string_view Title, std::string_view Description) const;
    void DestroyTooltip();
    // Shows the tooltip after `afterSeconds` of game time for `showDuration` seconds; each call
    // schedules its own.
    void ShowTimedToolTip(std::string_view title, std::string_view description, float afterSeconds, float showDuration);
    // Removes every notice on screen.
    void ClearAll();
    // Tooltips scheduled and not shown yet.
    int PendingTimedToolTips() const { return _pendingTimed; }

    const std::string& LastTitle() const { return _lastTitle; }
    const std::string& LastDescription() const { return _lastDescription; }
    // The notice on screen, or none once it is destroyed.
    Engine::GameObject* CurrentToolTip() const { return _lastToolTip.Get(); }

private:
    Engine::Routine TimedToolTip(std::string title, std::string description, float afterSeconds, float showDuration);

    int _pendingTimed = 0;
    std::string _lastTitle;
    std::string _lastDescription;
    Engine::Ref<Engine::GameObject> _lastToolTip;
};
