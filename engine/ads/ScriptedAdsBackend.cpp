/*
 * Plays an ad service from prepared outcomes and records what was asked of it. Load and Show look
 * up the unit id among the scripted failures, then Post the resulting reports, which run when the
 * executor is drained. A held ad stops after opening until Close is called; otherwise Show runs on
 * through Finish.
 */
#include "engine/ads/ScriptedAdsBackend.h"

#include <stdexcept>
#include <thread>

namespace Engine {

// With m_OtherThread set, only the posting happens on a worker; the action itself still waits for
// Drain. Joining at once keeps posts in call order.
void ScriptedAdsBackend::Post(std::function<void()> action)
{
    if (!m_OtherThread) {
        MobileAdsEventExecutor::ExecuteInUpdate(std::move(action));
        return;
    }
    std::thread worker([action = std::move(action)]() mutable { MobileAdsEventExecutor::ExecuteInUpdate(std::move(action)); });
    worker.join();
}

void ScriptedAdsBackend::Initialize(std::function<void()> onComplete)
{
    ++m_Initialized;
    if (onComplete) Post(std::move(onComplete));
}

void ScriptedAdsBackend::Load(const std::shared_ptr<AdObject>& ad, const AdRequest& request)
{
    m_Loads.push_back({ad->format(), ad->unitId(), request});
    // Keyed by address, so loading the same ad again adds a request to m_Loads but does not raise
    // its live count.
    m_Live.insert(ad.get());
    m_LiveFormat[ad.get()] = ad->format();
    std::weak_ptr<AdObject> weak = ad;
    auto fail = m_FailLoads.find(ad->unitId());
    const bool fails = fail != m_FailLoads.end() || ad->unitId().empty();
    // A scripted message wins over the empty-id one when both apply.
    const std::string message = fail != m_FailLoads.end() ? fail->second : std::string("No ad unit id");
    Post([weak, fails, message] {
        auto target = weak.lock();
        if (!target) return;
        if (fails) target->ReportFailedToLoad({message});
        else target->ReportLoaded();
    });
}

void ScriptedAdsBackend::Show(const std::shared_ptr<AdObject>& ad)
{
    auto thrown = m_ThrowShows.find(ad->unitId());
    // Thrown before counting, so this attempt is missing from ShowCount, whereas a scripted
    // failure report below is counted.
    if (thrown != m_ThrowShows.end()) throw std::runtime_error(thrown->second);
    ++m_Shows[ad->format()];
    std::weak_ptr<AdObject> weak = ad;
    auto fail = m_FailShows.find(ad->unitId());
    if (fail != m_FailShows.end()) {
        // Copied because the posted action runs later, when the script may have changed.
        const std::string message = fail->second;
        Post([weak, message] {
            if (auto target = weak.lock()) target->ReportFailedToShow({message});
        });
        return;
    }
    if (m_Hold) {
        m_Held.push_back(weak);
        Post([weak] {
            if (auto target = weak.lock()) target->ReportOpening();
        });
        return;
    }
    std::weak_ptr<ScriptedAdsBackend> self = weak_from_this();
    Post([weak, self] {
        auto target = weak.lock();
        auto backend = self.lock();
        if (!target || !backend) return;
        target->ReportOpening();
        // The local shared_ptr keeps the ad alive through both steps, even if a listener lets go
        // of it.
        backend->Finish(target, true);
    });
}

// Reports in a fixed order: impression, payment, reward if earned, then closed. The reward
// therefore arrives before OnAdClosed. A rewarded unit without a scripted reward gets a default
// one with amount 0.
void ScriptedAdsBackend::Finish(const std::shared_ptr<AdObject>& ad, bool earned)
{
    ad->ReportImpression();
    ad->ReportPaid({"USD", 1});
    const bool rewards = ad->format() == AdFormat::Rewarded || ad->format() == AdFormat::RewardedInterstitial;
    if (rewards && earned) {
        auto it = m_Rewards.find(ad->unitId());
        ad->ReportEarnedReward(it != m_Rewards.end() ? it->second : AdReward{});
    }
    ad->ReportClosed();
}

// Posted like the other answers, so the ad still counts as showing until the next drain.
void ScriptedAdsBackend::Close(const std::shared_ptr<AdObject>& ad, bool earned)
{
    std::weak_ptr<AdObject> weak = ad;
    std::weak_ptr<ScriptedAdsBackend> self = weak_from_this();
    Post([weak, self, earned] {
        auto target = weak.lock();
        auto backend = self.lock();
        if (target && backend) backend->Finish(target, earned);
    });
}

// Only the live records go; load and show counts keep their history.
void ScriptedAdsBackend::Destroy(AdObject& ad)
{
    m_Live.erase(&ad);
    m_LiveFormat.erase(&ad);
}

void ScriptedAdsBackend::OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed)
{
    ++m_Inspector;
    if (onClosed) Post([onClosed] { onClosed(std::nullopt); });
}

int ScriptedAdsBackend::LoadCount(AdFormat format) const
{
    int n = 0;
    for (const auto& load : m_Loads) n += load.format == format ? 1 : 0;
    return n;
}

int ScriptedAdsBackend::ShowCount(AdFormat format) const
{
    auto it = m_Shows.find(format);
    return it == m_Shows.end() ? 0 : it->second;
}

int ScriptedAdsBackend::LiveCount(AdFormat format) const
{
    int n = 0;
    for (const auto& [ad, f] : m_LiveFormat) n += f == format ? 1 : 0;
    return n;
}

std::vector<std::shared_ptr<AdObject>> ScriptedAdsBackend::Held() const
{
    std::vector<std::shared_ptr<AdObject>> out;
    for (const auto& weak : m_Held) {
        if (auto ad = weak.lock()) {
            // Entries stay in m_Held after closing, so the showing flag filters out ads that have
            // finished or been destroyed.
            if (ad->IsShowing()) out.push_back(ad);
        }
    }
    return out;
}

} // namespace Engine
