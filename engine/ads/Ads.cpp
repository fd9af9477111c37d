/*
 * Passes ad requests from game code to the installed back-end and turns the back-end's reports
 * into events. An AdObject keeps the loaded, showing and destroyed flags; its calls go out through
 * MobileAds::Backend() and answers return through the Report methods, which do nothing once the ad
 * is destroyed. Settings, the back-end and the overlay reference live in function-local statics.
 * Callbacks posted to the executor wait in a locked queue until the runtime's UI event step drains
 * it.
 */
#include "engine/ads/Ads.h"

#include "engine/ads/PlaceholderAdsBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <deque>
#include <mutex>
#include <stdexcept>

namespace Engine {

const char* AppStateName(AppState state)
{
    return state == AppState::Foreground ? "Foreground" : "Background";
}

AdObject::AdObject(AdFormat format, std::string unitId) : m_Format(format), m_UnitId(std::move(unitId)) {}

// The ad must be owned by a shared_ptr, since shared_from_this throws otherwise. The loaded flag
// is cleared before the back-end is called, so a back-end that reports from inside Load does not
// have its result overwritten.
void AdObject::LoadAd(const AdRequest& request)
{
    if (m_Destroyed) return;
    m_Request = request;
    m_Loaded = false;
    MobileAds::Backend().Load(shared_from_this(), request);
}

// Uses up the load: a second Show throws until another LoadAd has ended in ReportLoaded. Both
// flags change before the back-end runs, so reports made from inside its Show act on the new
// state.
void AdObject::Show()
{
    if (m_Destroyed) throw std::runtime_error("the ad was destroyed");
    if (!m_Loaded) throw std::runtime_error("the ad is not loaded");
    m_Loaded = false;
    m_Showing = true;
    MobileAds::Backend().Show(shared_from_this());
}

void AdObject::Destroy()
{
    if (m_Destroyed) return;
    // Set before the back-end is told, so anything it reports while cleaning up is dropped and a
    // nested Destroy returns early.
    m_Destroyed = true;
    m_Loaded = false;
    m_Showing = false;
    MobileAds::Backend().Destroy(*this);
}

void AdObject::ReportLoaded()
{
    if (m_Destroyed) return;
    // Set before raising, so a listener can call Show straight away.
    m_Loaded = true;
    OnAdLoaded.Raise();
}

void AdObject::ReportFailedToLoad(const AdError& error)
{
    if (m_Destroyed) return;
    m_Loaded = false;
    OnAdFailedToLoad.Raise(error);
}

void AdObject::ReportOpening()
{
    if (m_Destroyed) return;
    OnAdOpening.Raise();
}

// Ends the showing state but does not bring the load back; the ad needs another LoadAd before it
// can be shown again.
void AdObject::ReportFailedToShow(const AdError& error)
{
    if (m_Destroyed) return;
    m_Showing = false;
    OnAdFailedToShow.Raise(error);
}

void AdObject::ReportClosed()
{
    if (m_Destroyed) return;
    m_Showing = false;
    OnAdClosed.Raise();
}

void AdObject::ReportImpression()
{
    if (!m_Destroyed) OnAdImpressionRecorded.Raise();
}

void AdObject::ReportPaid(const AdValue& value)
{
    if (!m_Destroyed) OnAdPaid.Raise(value);
}

void AdObject::ReportEarnedReward(const AdReward& reward)
{
    if (!m_Destroyed) OnUserEarnedReward.Raise(reward);
}

namespace {

struct AdsState {
    bool pauseOnBackground = false;
    bool initialized = false;
    RequestConfiguration configuration;
    std::shared_ptr<AdsBackend> backend;
    Ref<RectTransform> overlay;
};

// Built on first call, so code running during static initialisation can already use it.
AdsState& State()
{
    static AdsState state;
    return state;
}

// The mutex guards both the actions and the installed flag.
struct ExecutorQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
    bool installed = false;
};

ExecutorQueue& Queue()
{
    static ExecutorQueue queue;
    return queue;
}

} // namespace

void MobileAds::SetiOSAppPauseOnBackground(bool pause) { State().pauseOnBackground = pause; }
bool MobileAds::iOSAppPauseOnBackground() { return State().pauseOnBackground; }
void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration)
{
    State().configuration = configuration;
}
const RequestConfiguration& MobileAds::GetRequestConfiguration() { return State().configuration; }

// IsInitialized turns true here, before the back-end is asked to start, so it does not tell
// whether onComplete has run.
void MobileAds::Initialize(std::function<void()> onComplete)
{
    MobileAdsEventExecutor::Install();
    State().initialized = true;
    Backend().Initialize(std::move(onComplete));
}

bool MobileAds::IsInitialized() { return State().initialized; }

void MobileAds::OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed)
{
    Backend().OpenAdInspector(std::move(onClosed));
}

// Ads look up the back-end on every call, so an ad loaded through the previous one sends its later
// Show or Destroy to the new one. References obtained from Backend() do not keep the old one
// alive.
void MobileAds::SetBackend(std::shared_ptr<AdsBackend> backend)
{
    MobileAdsEventExecutor::Install();
    State().backend = std::move(backend);
}

AdsBackend& MobileAds::Backend()
{
    AdsState& state = State();
    if (!state.backend) {
        // Hooked here as well, because an ad can be loaded without Initialize or SetBackend having
        // run, and the placeholder answers through the queue.
        MobileAdsEventExecutor::Install();
        state.backend = std::make_shared<PlaceholderAdsBackend>();
    }
    return *state.backend;
}

RectTransform* MobileAds::OverlayCanvas()
{
    AdsState& state = State();
    // The Ref gives null once the canvas is gone, and a new one is then built.
    if (RectTransform* rt = state.overlay.Get()) return rt;
    GameObject* go = GameObject::Create("AdsOverlayCanvas");
    auto* rt = go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    // Above every canvas of the game, message boxes included.
    canvas->sortingOrder = 1000;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280.0f, 720.0f};
    scaler->matchWidthOrHeight = 0.5f;
    DontDestroyOnLoad(go);
    state.overlay = rt;
    return rt;
}

// The executor stays installed: its listener is still registered, and clearing the flag would add
// a second one at the next Install.
void MobileAds::ResetForTesting()
{
    AdsState& state = State();
    state.pauseOnBackground = false;
    state.initialized = false;
    state.configuration = {};
    state.backend.reset();
    state.overlay.Reset();
    MobileAdsEventExecutor::Clear();
    MediationNetworkA::Reset();
    MediationNetworkB::Reset();
    MediationNetworkC::Reset();
}

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action)
{
    // An empty std::function would throw when called, so it is not queued.
    if (!action) return;
    ExecutorQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.actions.push_back(std::move(action));
}

// Takes the whole batch under the lock and runs it after unlocking. An action that posts would
// otherwise lock the same non-recursive mutex twice. With three actions queued and the second
// posting another, three run now and Pending() then gives 1.
void MobileAdsEventExecutor::Drain()
{
    ExecutorQueue& queue = Queue();
    std::deque<std::function<void()>> now;
    {
        std::lock_guard lock(queue.mutex);
        if (queue.actions.empty()) return;
        now.swap(queue.actions);
    }
    for (auto& action : now) {
        // Caught per action, so one failing callback does not cost the rest of the batch.
        try {
            action();
        } catch (const std::exception& e) {
            Log::Errorf("An ads callback failed: {}", e.what());
        } catch (...) {
            Log::Error("An ads callback failed.");
        }
    }
}

std::size_t MobileAdsEventExecutor::Pending()
{
    ExecutorQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    return queue.actions.size();
}

// The flag is tested and set under one lock, so two threads arriving together register a single
// listener.
void MobileAdsEventExecutor::Install()
{
    ExecutorQueue& queue = Queue();
    {
        std::lock_guard lock(queue.mutex);
        if (queue.installed) return;
        queue.installed = true;
    }
    Runtime::onUiEvents.AddListener([] { Drain(); });
}

// Drops only what is still queued; a batch Drain has already taken runs to its end.
void MobileAdsEventExecutor::Clear()
{
    ExecutorQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.actions.clear();
}

Event<AppState>& AppStateEventNotifier::AppStateChanged()
{
    static Event<AppState> changed;
    return changed;
}

// Raises directly on the calling thread, without passing through the executor queue.
void AppStateEventNotifier::Notify(AppState state) { AppStateChanged().Raise(state); }

namespace {

struct NetworkA {
    // An empty optional means the choice was never set, which differs from a stored false.
    std::optional<bool> consent;
    std::optional<bool> doNotSell;
};
struct NetworkB {
    std::optional<bool> consent;
    std::map<std::string, std::string> metaData;
};

NetworkA& A()
{
    static NetworkA a;
    return a;
}
NetworkB& B()
{
    static NetworkB b;
    return b;
}
std::map<std::string, bool>& C()
{
    static std::map<std::string, bool> c;
    return c;
}

} // namespace

void MediationNetworkA::SetHasUserConsent(bool consent) { A().consent = consent; }
void MediationNetworkA::SetDoNotSell(bool doNotSell) { A().doNotSell = doNotSell; }
std::optional<bool> MediationNetworkA::HasUserConsent() { return A().consent; }
std::optional<bool> MediationNetworkA::DoNotSell() { return A().doNotSell; }
void MediationNetworkA::Reset() { A() = {}; }

void MediationNetworkB::SetConsent(bool consent) { B().consent = consent; }
void MediationNetworkB::SetMetaData(const std::string& key, const std::string& value) { B().metaData[key] = value; }
std::optional<bool> MediationNetworkB::Consent() { return B().consent; }
std::optional<std::string> MediationNetworkB::MetaData(const std::string& key)
{
    // Uses find because operator[] would insert an empty entry for a key that was only asked
    // about.
    auto it = B().metaData.find(key);
    if (it == B().metaData.end()) return std::nullopt;
    return it->second;
}
void MediationNetworkB::Reset() { B() = {}; }

void MediationNetworkC::SetConsentMetaData(const std::string& key, bool value) { C()[key] = value; }
std::optional<bool> MediationNetworkC::ConsentMetaData(const std::string& key)
{
    auto it = C().find(key);
    if (it == C().end()) return std::nullopt;
    return it->second;
}
void MediationNetworkC::Reset() { C().clear(); }

} // namespace Engine
