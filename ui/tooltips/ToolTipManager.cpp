/*
 * Builds and replaces the on-screen notices, one tracked object for each kind. A show call
 * destroys the tracked notice of its kind, has MakeNotice build a new one, stores it and fills in
 * its texts. Timed tooltips and level-up banners are then handed to the engine for delayed
 * destruction, while the interaction hint gets no lifetime. Timed requests wait in a coroutine and
 * then take the ordinary tooltip path, repeat test included.
 */
#include "ui/tooltips/ToolTipManager.h"

#include "core/types/UiSprites.h"
#include "engine/core/Lifetime.h"
#include "ui/widgets/UIIconInfo.h"

#include <string>

Engine::Ref<ToolTipManager> ToolTipManager::Instance;

namespace {

// Resets the caller's reference too, so the slot reads as empty at once and the Current... getters
// stop returning the old notice.
void Destroy(Engine::Ref<Engine::GameObject>& notice)
{
    if (Engine::GameObject* go = notice.Get()) Engine::Destroy(go);
    notice.Reset();
}

} // namespace

void ToolTipManager::Awake()
{
    if (!Instance) Instance = this;
}

Engine::GameObject* ToolTipManager::MakeNotice(const Engine::Ref<Engine::GameObject>& prefab, const char* fallbackName)
{
    if (const Engine::GameObject* p = prefab.Get()) return Engine::Instantiate(p, GameCanvas.Get(), false);
    // Without a template a bare object stands for the notice, so lifetimes still hold.
    Engine::GameObject* notice = Engine::GameObject::Create(fallbackName);
    if (GameCanvas) notice->transform()->SetParent(GameCanvas.Get(), false);
    return notice;
}

bool ToolTipManager::IsTooltipRepeated(std::string_view Title, std::string_view Description) const
{
    // The remembered texts outlive their notice, so the live reference is tested as well; once the
    // tooltip has expired, the same text can be shown again.
    return _lastToolTip && _lastTitle == Title && _lastDescription == Description;
}

void ToolTipManager::ShowToolTip(std::string_view Title, std::string_view Description, float Duration,
                                 UiClickType Sound)
{
    if (IsTooltipRepeated(Title, Description)) return;
    _lastTitle = std::string(Title);
    _lastDescription = std::string(Description);
    DestroyTooltip();

    Engine::GameObject* notice = MakeNotice(ToolTipFixedPrefab, "ToolTip");
    _lastToolTip = notice;
    // A notice without this component, such as the bare fallback object, stays blank but is still
    // tracked and timed.
    if (UIIconInfo* info = notice->GetComponent<UIIconInfo>()) {
        info->SetTitle(_lastTitle);
        info->SetBody(_lastDescription);
        info->SetIcon(Sound == UiClickType::Error ? Global::Constants::UiSprites::IconError()
                                                  : Global::Constants::UiSprites::IconInfo());
    }
    // The delay is tied to this one object, so when another tooltip replaces it early, the
    // newcomer keeps its own full duration.
    Engine::Destroy(notice, Duration);
    PlaySound(Sound);
}

void ToolTipManager::ShowToolTip(std::string_view Title, std::string_view Description, UiClickType Sound)
{
    if (IsTooltipRepeated(Title, Description)) return;
    ShowToolTip(Title, Description, DefaultDuration, Sound);
}

void ToolTipManager::ShowToolTip(const Engine::Vector2& Pos, std::string_view Title, std::string_view Description)
{
    DestroyTooltip();
    Engine::GameObject* notice = MakeNotice(ToolTipPrefab, "ToolTip");
    _lastToolTip = notice;
    notice->transform()->SetPosition(Engine::Vector3(Pos.x, Pos.y, 0.0f));
    if (UIIconInfo* info = notice->GetComponent<UIIconInfo>()) {
        info->SetTitle(std::string(Title));
        info->SetBody(std::string(Description));
        info->SetIcon(Global::Constants::UiSprites::IconInfo());
    }
    Engine::Destroy(notice, DefaultDuration);
}

// The hint stays until DestroyInteractTooltip or ClearAll removes it, or until the next hint takes
// its place.
void ToolTipManager::ShowToolTip_Interact(std::string_view Description)
{
    DestroyInteractTooltip();
    Engine::GameObject* notice = MakeNotice(ToolTipInteractPrefab, "ToolTipInteract");
    _lastInteractToolTip = notice;
    if (UIIconInfo* info = notice->GetComponent<UIIconInfo>()) info->SetBody(std::string(Description));
}

void ToolTipManager::DestroyInteractTooltip() { Destroy(_lastInteractToolTip); }

void ToolTipManager::ShowTimedToolTip(std::string_view title, std::string_view description, float afterSeconds,
                                      float showDuration)
{
    // The views are copied into strings because the caller's text may be gone by the time the wait
    // ends; the coroutine then owns its copies.
    StartCoroutine(TimedToolTip(std::string(title), std::string(description), afterSeconds, showDuration));
}

Engine::Routine ToolTipManager::TimedToolTip(std::string title, std::string description, float afterSeconds,
                                             float showDuration)
{
    ++_pendingTimed;
    co_await Engine::WaitForSeconds(afterSeconds);
    --_pendingTimed;
    // With afterSeconds 2 and showDuration 3, the tooltip appears after 2 seconds and expires at
    // 5. It is dropped if the same text is still showing.
    ShowToolTip(title, description, showDuration, UiClickType::None);
}

void ToolTipManager::ShowLevelUpNotification(std::string_view Title, int Level)
{
    DestroyLevelUpTooltip();
    Engine::GameObject* notice = MakeNotice(LevelUpNotificationPrefab, "LevelUpNotification");
    _lastLevelUpNotif = notice;
    if (UIIconInfo* info = notice->GetComponent<UIIconInfo>()) {
        info->SetTitle(std::string(Title));
        // Level 7 reads "You are now level 7!" with the number in orange, through rich-text tags.
        info->SetBody("You are now level <color=orange>" + std::to_string(Level) + "</color>!");
    }
    Engine::Destroy(notice, DefaultDuration);
}

// Removes only what is on screen; a timed tooltip still waiting will appear afterwards.
void ToolTipManager::ClearAll()
{
    DestroyTooltip();
    DestroyInteractTooltip();
    DestroyLevelUpTooltip();
}

void ToolTipManager::DestroyTooltip() { Destroy(_lastToolTip); }

void ToolTipManager::DestroyLevelUpTooltip() { Destroy(_lastLevelUpNotif); }

void ToolTipManager::PlaySound(UiClickType Sound)
{
    if (UiClickSoundEffectManager* sounds = UiClickSoundEffectManager::Instance.Get()) sounds->PlaySound(Sound, nullptr);
}
