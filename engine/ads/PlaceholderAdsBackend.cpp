/*
 * Imitates an ad service with boxes and captions on the overlay canvas. Load queues its answer on
 * the executor; a loaded banner gets its strip at once, while other formats wait for Show to push
 * a panel. The ticker counts down the top panel, and both timer and button end in ClosePanel,
 * which reports to the ad. Ads are held weakly and game objects through Ref, so either may be gone
 * when a callback runs. The back-end must be owned by a shared_ptr, or its deferred callbacks
 * cannot reach it.
 */
#include "engine/ads/PlaceholderAdsBackend.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {

// The anchor doubles as the pivot, so a box anchored at {0.5, 1} with position zero hangs from the
// top edge of its parent, centred.
RectTransform* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const Color& colour)
{
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    go->AddComponent<Image>()->color = colour;
    return rt;
}

Text* Caption(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
              const std::string& text, int fontSize)
{
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    // Keeps the caption from catching pointer hits meant for the button it lies on.
    t->raycastTarget = false;
    t->color = Color::white();
    return t;
}

// Rounds up so the text reaches 0 only when the time is over: 2.1 shows 3 and 0.4 shows 1.
// Negative time is clamped to 0.
std::string Countdown(float remaining)
{
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(remaining, 0.0f)))) + " s";
}

} // namespace

// Does nothing until EnsureTicker has set the callback; unscaled time ignores the game's time
// scale.
void AdsOverlayTicker::Update()
{
    if (tick) tick(Time::unscaledDeltaTime());
}

void PlaceholderAdsBackend::SetRewardType(const std::string& unitId, const std::string& type, double amount)
{
    m_Rewards[unitId] = {type, amount};
}

void PlaceholderAdsBackend::Initialize(std::function<void()> onComplete)
{
    if (onComplete) MobileAdsEventExecutor::ExecuteInUpdate(std::move(onComplete));
}

void PlaceholderAdsBackend::Load(const std::shared_ptr<AdObject>& ad, const AdRequest&)
{
    // Weak references let the ad or the back-end go away while the answer is queued; the answer is
    // then dropped.
    std::weak_ptr<AdObject> weak = ad;
    std::weak_ptr<PlaceholderAdsBackend> self = weak_from_this();
    MobileAdsEventExecutor::ExecuteInUpdate([weak, self] {
        std::shared_ptr<AdObject> target = weak.lock();
        if (!target || target->IsDestroyed()) return;
        if (target->unitId().empty()) {
            target->ReportFailedToLoad({"No ad unit id"});
            return;
        }
        // Listeners run inside this call and may destroy the ad, which is why the flag is tested
        // again before a strip is made.
        target->ReportLoaded();
        // A loaded banner shows itself.
        if (target->format() == AdFormat::Banner && !target->IsDestroyed()) {
            if (auto backend = self.lock()) backend->ShowBannerStrip(target);
        }
    });
}

void PlaceholderAdsBackend::ShowBannerStrip(const std::shared_ptr<AdObject>& ad)
{
    // Reloading a banner that already has an entry keeps its strip and reports no second
    // impression.
    if (m_Banners.count(ad.get()) != 0) return;
    RectTransform* strip = Box("AdBanner", MobileAds::OverlayCanvas(), {0.5f, 1.0f}, {0, 0}, {320, 50},
                               {0.15f, 0.15f, 0.2f, 0.92f});
    Caption("Label", strip, {0.5f, 0.5f}, {0, 0}, {310, 44}, "Advertisement", 16);
    // Recorded before the report, so a listener that destroys the ad finds the strip to remove.
    m_Banners[ad.get()] = strip->gameObject();
    ad->ReportImpression();
}

void PlaceholderAdsBackend::Show(const std::shared_ptr<AdObject>& ad)
{
    // Banners appear when loaded and never get a panel.
    if (ad->format() == AdFormat::Banner) return;
    EnsureTicker();
    const bool rewards = ad->format() == AdFormat::Rewarded || ad->format() == AdFormat::RewardedInterstitial;
    RectTransform* panel = Box(rewards ? "AdRewardedPanel" : "AdInterstitialPanel", MobileAds::OverlayCanvas(),
                               {0.5f, 0.5f}, {0, 0}, {420, 240}, {0.1f, 0.1f, 0.14f, 0.96f});
    Caption("Title", panel, {0.5f, 0.5f}, {0, 60}, {400, 40}, "Advertisement", 22);
    Panel entry;
    entry.ad = ad;
    entry.root = panel->gameObject();
    entry.rewards = rewards;
    entry.remaining = rewards ? RewardedSeconds : InterstitialSeconds;
    // Interstitials leave the countdown reference empty, and Tick then skips the text.
    if (rewards) entry.countdown = Caption("Countdown", panel, {0.5f, 0.5f}, {0, 10}, {400, 40}, Countdown(entry.remaining), 18);
    RectTransform* buttonRt = Box("Button", panel, {0.5f, 0.5f}, {0, -70}, {140, 44}, {0.3f, 0.3f, 0.36f, 1.0f});
    Caption("Label", buttonRt, {0.5f, 0.5f}, {0, 0}, {130, 40}, rewards ? "Skip" : "Close", 18);
    auto* button = buttonRt->gameObject()->AddComponent<Button>();
    std::weak_ptr<PlaceholderAdsBackend> self = weak_from_this();
    Ref<GameObject> root = panel->gameObject();
    button->onClick.AddListener([self, root] {
        auto backend = self.lock();
        // ClosePanel always takes the last entry, so a press counts only when this button's panel
        // is the top one; otherwise the wrong ad would be closed.
        if (!backend || backend->m_Panels.empty() || backend->m_Panels.back().root.Get() != root.Get()) return;
        backend->ClosePanel(false);
    });
    // Pushed before reporting, so a listener that destroys the ad from OnAdOpening finds its
    // panel.
    m_Panels.push_back(entry);
    ad->ReportOpening();
    ad->ReportImpression();
}

void PlaceholderAdsBackend::Destroy(AdObject& ad)
{
    auto banner = m_Banners.find(&ad);
    if (banner != m_Banners.end()) {
        if (GameObject* go = banner->second.Get()) Engine::Destroy(go);
        m_Banners.erase(banner);
    }
    // Also sweeps out panels whose ads have expired without being destroyed explicitly.
    for (auto it = m_Panels.begin(); it != m_Panels.end();) {
        std::shared_ptr<AdObject> shown = it->ad.lock();
        if (!shown || shown.get() == &ad) {
            if (GameObject* go = it->root.Get()) Engine::Destroy(go);
            it = m_Panels.erase(it);
        } else {
            ++it;
        }
    }
}

void PlaceholderAdsBackend::OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed)
{
    // There is no inspector without a network service.
    if (onClosed) {
        // Queued rather than called directly, so the callback does not run inside the caller's own
        // call.
        MobileAdsEventExecutor::ExecuteInUpdate(
            [onClosed] { onClosed(AdError{"The ad inspector is not available in this build"}); });
    }
}

GameObject* PlaceholderAdsBackend::BannerStrip() const
{
    // The map is ordered by ad address, so with several banners the strip returned is not
    // necessarily the oldest.
    for (const auto& [ad, strip] : m_Banners) {
        if (GameObject* go = strip.Get()) return go;
    }
    return nullptr;
}

GameObject* PlaceholderAdsBackend::OpenPanel() const
{
    return m_Panels.empty() ? nullptr : m_Panels.back().root.Get();
}

void PlaceholderAdsBackend::PressPanelButton()
{
    if (!m_Panels.empty()) ClosePanel(false);
}

// Needs at least one panel; the callers check. Only a run-out timer passes completed as true, and
// the button passes false, so skipping earns nothing.
void PlaceholderAdsBackend::ClosePanel(bool completed)
{
    // Copied and popped before any report, because listeners may show or destroy ads and so change
    // m_Panels.
    Panel panel = m_Panels.back();
    m_Panels.pop_back();
    if (GameObject* go = panel.root.Get()) Engine::Destroy(go);
    std::shared_ptr<AdObject> ad = panel.ad.lock();
    if (!ad) return;
    if (completed && panel.rewards) {
        auto it = m_Rewards.find(ad->unitId());
        AdReward reward;
        // The two structs order their fields differently, hence the swap. A unit without a setting
        // reports amount 0 and an empty type.
        if (it != m_Rewards.end()) reward = {it->second.amount, it->second.type};
        ad->ReportEarnedReward(reward);
    }
    ad->ReportClosed();
}

void PlaceholderAdsBackend::Tick(float realSeconds)
{
    // Panels whose objects went with a shutdown are forgotten.
    for (auto it = m_Panels.begin(); it != m_Panels.end();) {
        if (!it->root.Get()) it = m_Panels.erase(it);
        else ++it;
    }
    if (m_Panels.empty()) return;
    // Only the top panel loses time; those beneath resume when it closes. With 3 seconds left and
    // ticks of 0.5, the sixth tick closes it.
    Panel& top = m_Panels.back();
    top.remaining -= realSeconds;
    if (Text* t = top.countdown.Get()) t->text = Countdown(top.remaining);
    // Must stay last, since ClosePanel removes the entry that top refers to.
    if (top.remaining <= 0.0f) ClosePanel(true);
}

void PlaceholderAdsBackend::EnsureTicker()
{
    if (m_Ticker.Get()) return;
    RectTransform* overlay = MobileAds::OverlayCanvas();
    // The overlay outlives a back-end, so a ticker left by an earlier one is reused and pointed at
    // this one. Adding another would leave two components ticking.
    auto* ticker = overlay->gameObject()->GetComponent<AdsOverlayTicker>();
    if (ticker == nullptr) ticker = overlay->gameObject()->AddComponent<AdsOverlayTicker>();
    std::weak_ptr<PlaceholderAdsBackend> self = weak_from_this();
    ticker->tick = [self](float dt) {
        if (auto backend = self.lock()) backend->Tick(dt);
    };
    m_Ticker = ticker;
}

} // namespace Engine
