#pragma once

#include "engine/ads/Ads.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Text;

// Ticks the placeholder's panels in real time, so they run on while the game is paused.
class AdsOverlayTicker : public MonoBehaviour {
    QV_COMPONENT(AdsOverlayTicker)
public:
    std::function<void(float)> tick;
    void Update() override;
};

// Serves ads without any network: a load succeeds one frame after its request (an empty unit
// id fails with "No ad unit id"); a banner is a strip at the top of the overlay canvas; an
// interstitial is a centred panel that closes on its button or after a few seconds; a rewarded
// ad counts down, then reports its unit's reward type and closes, while its skip button closes
// it without a reward. Every timer runs in real time.
class PlaceholderAdsBackend : public AdsBackend, public std::enable_shared_from_this<PlaceholderAdsBackend> {
public:
    static constexpr float InterstitialSeconds = 3.0f;
    static constexpr float RewardedSeconds = 3.0f;

    // The reward type the placeholder reports for a unit (its ad console setting).
    void SetRewardType(const std::string& unitId, const std::string& type, double amount = 1.0);

    void Initialize(std::function<void()> onComplete) override;
    void Load(const std::shared_ptr<AdObject>& ad, const AdRequest& request) override;
    void Show(const std::shared_ptr<AdObject>& ad) override;
    void Destroy(AdObject& ad) override;
    void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) override;

    // What is on screen, for tests and screenshots.
    GameObject* BannerStrip() const;
    GameObject* OpenPanel() const;
    // Presses the open panel's button (close or skip), as a player would.
    void PressPanelButton();
    void Tick(float realSeconds);

private:
    struct Panel {
        std::weak_ptr<AdObject> ad;
        Ref<GameObject> root;
        Ref<Text> countdown;
        float remaining = 0.0f;
        bool rewards = false;
    };
    struct RewardSetting {
        std::string type;
        double amount = 1.0;
    };

    void EnsureTicker();
    void ShowBannerStrip(const std::shared_ptr<AdObject>& ad);
    void ClosePanel(bool completed);

    std::map<std::string, RewardSetting> m_Rewards;
    std::map<const AdObject*, Ref<GameObject>> m_Banners;
    std::vector<Panel> m_Panels;   // the last one is on top
    Ref<AdsOverlayTicker> m_Ticker;
};

} // namespace Engine
