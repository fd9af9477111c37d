#pragma once

#include "engine/core/Event.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class RectTransform;

// The ads layer the game talks to. Which back-end serves it is chosen at start-up: the
// placeholder (nothing leaves the machine) or a scripted one in tests.

struct RequestConfiguration {
    bool tagForChildDirectedTreatment = false;
    std::vector<std::string> testDeviceIds;
};

struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

struct AdError {
    std::string message;
};

struct AdValue {
    std::string currencyCode;
    std::int64_t value = 0;
};

struct AdReward {
    double amount = 0.0;
    std::string type;
};

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
enum class AdSize { Banner };   // the standard 320 x 50 strip
enum class AdPosition { Top, Bottom };
enum class AppState { Foreground, Background };
enum class ScreenOrientation { Portrait, Landscape };

const char* AppStateName(AppState state);

// One ad of any format. Back-ends report through the Report* calls; a destroyed ad reports
// nothing more. Listeners may be raised on any thread the back-end uses.
class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    AdObject(AdFormat format, std::string unitId);
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdFormat format() const { return m_Format; }
    const std::string& unitId() const { return m_UnitId; }
    // Loaded and not yet shown (a full-screen ad shows once).
    bool CanShowAd() const { return m_Loaded && !m_Destroyed; }
    bool IsDestroyed() const { return m_Destroyed; }
    bool IsShowing() const { return m_Showing; }
    const AdRequest& lastRequest() const { return m_Request; }

    void LoadAd(const AdRequest& request);
    // Full-screen formats; throws std::runtime_error when the back-end cannot present it.
    void Show();
    void Destroy();

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<AdError> OnAdFailedToShow;
    Event<> OnAdClosed;
    Event<> OnAdImpressionRecorded;
    Event<AdValue> OnAdPaid;
    Event<AdReward> OnUserEarnedReward;

    void ReportLoaded();
    void ReportFailedToLoad(const AdError& error);
    void ReportOpening();
    void ReportFailedToShow(const AdError& error);
    void ReportClosed();
    void ReportImpression();
    void ReportPaid(const AdValue& value);
    void ReportEarnedReward(const AdReward& reward);

private:
    AdFormat m_Format;
    std::string m_UnitId;
    AdRequest m_Request;
    bool m_Loaded = false;
    bool m_Showing = false;
    bool m_Destroyed = false;
};

class BannerView : public AdObject {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position)
        : AdObject(AdFormat::Banner, std::move(unitId)), m_Size(size), m_Position(position)
    {
    }
    AdSize size() const { return m_Size; }
    AdPosition position() const { return m_Position; }

private:
    AdSize m_Size;
    AdPosition m_Position;
};

class InterstitialAd : public AdObject {
public:
    explicit InterstitialAd(std::string unitId) : AdObject(AdFormat::Interstitial, std::move(unitId)) {}
};

class RewardedAd : public AdObject {
public:
    explicit RewardedAd(std::string unitId) : AdObject(AdFormat::Rewarded, std::move(unitId)) {}
};

class RewardedInterstitialAd : public AdObject {
public:
    explicit RewardedInterstitialAd(std::string unitId) : AdObject(AdFormat::RewardedInterstitial, std::move(unitId)) {}
};

class AppOpenAd : public AdObject {
public:
    AppOpenAd(std::string unitId, ScreenOrientation orientation)
        : AdObject(AdFormat::AppOpen, std::move(unitId)), m_Orientation(orientation)
    {
    }
    ScreenOrientation orientation() const { return m_Orientation; }

private:
    ScreenOrientation m_Orientation;
};

// What serves the ads.
class AdsBackend {
public:
    virtual ~AdsBackend() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void Load(const std::shared_ptr<AdObject>& ad, const AdRequest& request) = 0;
    virtual void Show(const std::shared_ptr<AdObject>& ad) = 0;
    virtual void Destroy(AdObject& ad) = 0;
    virtual void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) = 0;
};

class MobileAds {
public:
    MobileAds() = delete;

    // Kept for platforms that pause the game under a full-screen ad; the desktop has none.
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool iOSAppPauseOnBackground();
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static const RequestConfiguration& GetRequestConfiguration();
    static void Initialize(std::function<void()> onComplete);
    static bool IsInitialized();
    static void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed);

    // Null goes back to the placeholder.
    static void SetBackend(std::shared_ptr<AdsBackend> backend);
    static AdsBackend& Backend();
    // The canvas the placeholder draws on, above the game's canvases; made on first use and
    // kept across scene loads.
    static RectTransform* OverlayCanvas();
    static void ResetForTesting();
};

// Runs actions on the main thread: any thread may post; the engine drains the queue once per
// frame, before Update. What is posted while draining runs next frame.
class MobileAdsEventExecutor {
public:
    MobileAdsEventExecutor() = delete;
    static void ExecuteInUpdate(std::function<void()> action);
    static void Drain();
    static std::size_t Pending();
    // Hooks the drain into the frame (once).
    static void Install();
    static void Clear();
};

// Foreground and background changes of the application (window focus and minimising).
class AppStateEventNotifier {
public:
    AppStateEventNotifier() = delete;
    static Event<AppState>& AppStateChanged();
    static void Notify(AppState state);
};

// Consent settings of the three mediation networks, kept so they can be read back.
class MediationNetworkA {
public:
    MediationNetworkA() = delete;
    static void SetHasUserConsent(bool consent);
    static void SetDoNotSell(bool doNotSell);
    static std::optional<bool> HasUserConsent();
    static std::optional<bool> DoNotSell();
    static void Reset();
};

class MediationNetworkB {
public:
    MediationNetworkB() = delete;
    static void SetConsent(bool consent);
    static void SetMetaData(const std::string& key, const std::string& value);
    static std::optional<bool> Consent();
    static std::optional<std::string> MetaData(const std::string& key);
    static void Reset();
};

class MediationNetworkC {
public:
    MediationNetworkC() = delete;
    static void SetConsentMetaData(const std::string& key, bool value);
    static std::optional<bool> ConsentMetaData(const std::string& key);
    static void Reset();
};

} // namespace Engine
