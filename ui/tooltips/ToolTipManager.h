#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "ui/sound/UiClickSoundEffectManager.h"

#include <string>
#include <string_view>

// The game's notices: the timed tooltip (one at a time, gone after its lifetime), the
// interaction hint (until taken away) and the level-up banner. Lifetimes count scaled time,
// so they stand still while the game is paused. The first live manager is Instance.
class ToolTipManager : public Engine::MonoBehaviour {
    QV_COMPONENT(ToolTipManager)

public:
    using UiClickType = UiClickSoundEffectManager::UiClickType;

    static Engine::Ref<ToolTipManager> Instance;

    Engine::Ref<Engine::GameObject> ToolTipPrefab;
    Engine::Ref<Engine::GameObject> ToolTipFixedPrefab;
    Engine::Ref<Engine::GameObject> ToolTipInteractPrefab;
    Engine::Ref<Engine::GameObject> LevelUpNotificationPrefab;
    Engine::Ref<Engine::Transform> GameCanvas;
    float DefaultDuration = 4.0f;

    void Awake() override;

    // Nothing at all while the same title and body are still on screen.
    void ShowToolTip(std::string_view Title, std::string_view Description, float Duration, UiClickType Sound);
    void ShowToolTip(std::string_view Title, std::string_view Description, UiClickType Sound);
    // At a screen point, in the timed tooltip's slot; no repeat test, no sound.
    void ShowToolTip(const Engine::Vector2& Pos, std::string_view Title, std::string_view Description);
    void ShowToolTip_Interact(std::string_view Description);
    void DestroyInteractTooltip();
    // After afterSeconds of scaled time; nothing cancels a pending one.
    void ShowTimedToolTip(std::string_view title, std::string_view description, float afterSeconds,
                          float showDuration);
    // Tooltips scheduled and not shown yet.
    int PendingTimedToolTips() const { return _pendingTimed; }
    void ShowLevelUpNotification(std::string_view Title, int Level);
    void ClearAll();
    bool IsTooltipRepeated(std::string_view Title, std::string_view Description) const;
    void DestroyTooltip();
    void DestroyLevelUpTooltip();
    void PlaySound(UiClickType Sound);

    const std::string& LastTitle() const { return _lastTitle; }
    const std::string& LastDescription() const { return _lastDescription; }
    // The notice of each kind on screen, or none once it is destroyed.
    Engine::GameObject* CurrentToolTip() const { return _lastToolTip.Get(); }
    Engine::GameObject* CurrentInteractToolTip() const { return _lastInteractToolTip.Get(); }
    Engine::GameObject* CurrentLevelUpNotification() const { return _lastLevelUpNotif.Get(); }

private:
    Engine::GameObject* MakeNotice(const Engine::Ref<Engine::GameObject>& prefab, const char* fallbackName);
    Engine::Routine TimedToolTip(std::string title, std::string description, float afterSeconds, float showDuration);

    int _pendingTimed = 0;
    std::string _lastTitle;
    std::string _lastDescription;
    Engine::Ref<Engine::GameObject> _lastToolTip;
    Engine::Ref<Engine::GameObject> _lastInteractToolTip;
    Engine::Ref<Engine::GameObject> _lastLevelUpNotif;
};
