#include "ui/tooltips/ToolTipManager.h"

#include "engine/core/Lifetime.h"

Engine::Ref<ToolTipManager> ToolTipManager::Instance;

void ToolTipManager::Awake()
{
    if (!Instance) Instance = this;
}

bool ToolTipManager::IsTooltipRepeated(std::string_view Title, std::string_view Description) const
{
    return _lastToolTip && _lastTitle == Title && _lastDescription == Description;
}

void ToolTipManager::ShowToolTip(std::string_view Title, std::string_view Description, float Duration,
                                 UiClickType /*Sound*/)
{
    if (IsTooltipRepeated(Title, Description)) return;
    _lastTitle = std::string(Title);
    _lastDescription = std::string(Description);
    DestroyTooltip();

    Engine::GameObject* notice = nullptr;
    if (const Engine::GameObject* prefab = ToolTipFixedPrefab.Get())
        notice = Engine::Instantiate(prefab, GameCanvas.Get(), false);
    if (notice == nullptr) {
        notice = Engine::GameObject::Create("ToolTip");
        if (GameCanvas) notice->transform()->SetParent(GameCanvas.Get(), false);
    }
    _lastToolTip = notice;
    Engine::Destroy(notice, Duration);
    // The title, body, icon and click sound come with the interface's widgets.
}

void ToolTipManager::ShowToolTip(std::string_view Title, std::string_view Description, UiClickType Sound)
{
    if (IsTooltipRepeated(Title, Description)) return;
    ShowToolTip(Title, Description, DefaultDuration, Sound);
}

void ToolTipManager::DestroyTooltip()
{
    if (Engine::GameObject* notice = _lastToolTip.Get()) Engine::Destroy(notice);
    _lastToolTip.Reset();
}

void ToolTipManager::ShowTimedToolTip(std::string_view title, std::string_view description, float afterSeconds,
                                      float showDuration)
{
    StartCoroutine(TimedToolTip(std::string(title), std::string(description), afterSeconds, showDuration));
}

Engine::Routine ToolTipManager::TimedToolTip(std::string title, std::string description, float afterSeconds,
                                             float showDuration)
{
    ++_pendingTimed;
    co_await Engine::WaitForSeconds(afterSeconds);
    --_pendingTimed;
    ShowToolTip(title, description, showDuration, UiClickType::None);
}

void ToolTipManager::ClearAll()
{
    // The interaction hint and the level-up banner come with the interface's widgets.
    DestroyTooltip();
}
