#pragma once

#include "engine/ads/Ads.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {

// A back-end for tests: every callback comes one frame after its call, through the main-thread
// executor (or, when asked, posted from another thread). Loads succeed unless the unit id was
// told to fail; a shown full-screen ad opens, records an impression, pays, grants its unit's
// reward (rewarded formats) and closes, all in that one later frame.
class ScriptedAdsBackend : public AdsBackend, public std::enable_shared_from_this<ScriptedAdsBackend> {
public:
    struct LoadRecord {
        AdFormat format;
        std::string unitId;
        AdRequest request;
    };

    void FailLoads(const std::string& unitId, const std::string& message) { m_FailLoads[unitId] = message; }
    void FailShows(const std::string& unitId, const std::string& message) { m_FailShows[unitId] = message; }
    // Show throws at once, as a broken platform layer would.
    void ThrowOnShow(const std::string& unitId, const std::string& message) { m_ThrowShows[unitId] = message; }
    void SetRewardType(const std::string& unitId, const std::string& type, double amount = 1.0)
    {
        m_Rewards[unitId] = {amount, type};
    }
    // Shown ads stay open until Close; off by default.
    void HoldShownAds(bool hold) { m_Hold = hold; }
    // Callbacks are posted from a worker thread instead of the calling one.
    void PostFromOtherThread(bool other) { m_OtherThread = other; }
    // Finishes a held ad: the reward (rewarded formats) when earned, then closed.
    void Close(const std::shared_ptr<AdObject>& ad, bool earned);

    void Initialize(std::function<void()> onComplete) override;
    void Load(const std::shared_ptr<AdObject>& ad, const AdRequest& request) override;
    void Show(const std::shared_ptr<AdObject>& ad) override;
    void Destroy(AdObject& ad) override;
    void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) override;

    const std::vector<LoadRecord>& loads() const { return m_Loads; }
    int LoadCount(AdFormat format) const;
    int ShowCount(AdFormat format) const;
    int initializeCalls() const { return m_Initialized; }
    int inspectorOpened() const { return m_Inspector; }
    // Ads created and not destroyed, of one format, as the back-end knows them.
    int LiveCount(AdFormat format) const;
    std::vector<std::shared_ptr<AdObject>> Held() const;

    // Runs action through the executor, from a worker thread when asked.
    void Post(std::function<void()> action);

private:
    void Finish(const std::shared_ptr<AdObject>& ad, bool earned);

    std::map<std::string, std::string> m_FailLoads;
    std::map<std::string, std::string> m_FailShows;
    std::map<std::string, std::string> m_ThrowShows;
    std::map<std::string, AdReward> m_Rewards;
    std::vector<LoadRecord> m_Loads;
    std::map<AdFormat, int> m_Shows;
    std::set<const AdObject*> m_Live;
    std::map<const AdObject*, AdFormat> m_LiveFormat;
    std::vector<std::weak_ptr<AdObject>> m_Held;
    int m_Initialized = 0;
    int m_Inspector = 0;
    bool m_Hold = false;
    bool m_OtherThread = false;
};

} // namespace Engine
