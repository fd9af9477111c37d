/*
 * Loads the ad unit ids and reward types from a JSON file, hands them to the ad manager, and
 * builds the consent popup and the components that trigger ads. LoadAdsConfig starts from the
 * defaults in AdsConfig and overwrites just the entries it can use, so callers get a filled config
 * even when the file is unreadable. GameAdsConfig keeps one such result for the run, and
 * ConfigureAdManager copies it into the manager's fields after making sure the popup's template is
 * registered. AddAdTrigger and AddSupportButton do not touch the config; they attach components to
 * a screen and set which ad they ask for.
 */
#include "content/AdsContent.h"

#include "content/UiParts.h"
#include "engine/ads/Ads.h"
#include "engine/ads/PlaceholderAdsBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/ads/AdGDPRConsent.h"
#include "menus/ads/AdManager.h"
#include "menus/ads/SupportGiftAd.h"
#include "menus/ads/ButtonAdTrigger.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Content {

using namespace Engine;

namespace {

GameObject* BuildConsentPopup()
{
    RectTransform* root = UiObject("DataCollectionConsent", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(root);
    // Blocks the screen behind it until answered.
    root->gameObject()->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
    RectTransform* panel = UiObject("Panel", root, {0.5f, 0.5f}, {0, 0}, {720, 360});
    panel->gameObject()->AddComponent<Image>()->color = {0.1f, 0.11f, 0.14f, 0.97f};
    Label(UiObject("Title", panel, {0.5f, 1.0f}, {0, -45}, {680, 50}), "Data collection", 32, TextAnchor::MiddleCenter);
    Label(UiObject("Body", panel, {0.5f, 0.5f}, {0, 30}, {660, 150}),
          "Ads help keep Quorvale free. May the ads use data about you to show ads that suit you? "
          "Declining still shows ads, without personal data.",
          22, TextAnchor::MiddleCenter);
    auto* consent = root->gameObject()->AddComponent<AdGDPRConsent>();
    // Both buttons hang from the panel's bottom edge, 150 to either side of its middle; at 240
    // wide that leaves a gap of 60 between them.
    consent->AcceptButton = CreateButton("AcceptButton", panel, {0.5f, 0.0f}, {-150, 60}, {240, 64}, "Accept");
    consent->DeclineButton = CreateButton("DeclineButton", panel, {0.5f, 0.0f}, {150, 60}, {240, 64}, "Decline");
    return root->gameObject();
}

// Overwrites field only with a non-empty string. An absent key, another JSON type or "" leaves the
// default in field and adds where + key to missing, so where must bring its own trailing dot:
// "rewarded.SupportGift." and "unitId" give "rewarded.SupportGift.unitId".
void Take(const nlohmann::json& obj, const char* key, std::string& field, std::vector<std::string>& missing,
          const std::string& where)
{
    auto it = obj.find(key);
    if (it != obj.end() && it->is_string() && !it->get<std::string>().empty()) {
        field = it->get<std::string>();
        return;
    }
    missing.push_back(where + key);
}

} // namespace

AdsConfig LoadAdsConfig(const std::filesystem::path& file)
{
    AdsConfig config;
    nlohmann::json root;
    std::string error;
    // A file can be valid JSON and still fail here, for example when its top level is an array;
    // the error text may then be empty, which is why the message has its own wording for it.
    if (!Json::ParseFile(file, root, &error) || !root.is_object()) {
        Log::Errorf("{}: cannot read the ad units ({}); the built-in units are used.", file.string(),
                    error.empty() ? "not an object" : error);
        return config;
    }
    std::vector<std::string> missing;
    Take(root, "appId", config.appId, missing, "");
    Take(root, "bannerId", config.bannerId, missing, "");
    Take(root, "interstitialId", config.interstitialId, missing, "");
    // Stands in for a missing section. It is a named local because rewarded and entry hand out
    // references to it, which must stay valid until the last Take.
    const nlohmann::json empty = nlohmann::json::object();
    auto rewardedIt = root.find("rewarded");
    const nlohmann::json& rewarded = rewardedIt != root.end() && rewardedIt->is_object() ? *rewardedIt : empty;
    // An absent or non-object unit yields the empty object, so its keys are reported as missing
    // like any others instead of needing a separate check.
    auto entry = [&](const char* name) -> const nlohmann::json& {
        auto it = rewarded.find(name);
        return it != rewarded.end() && it->is_object() ? *it : empty;
    };
    Take(entry("SupportGift"), "unitId", config.supportGiftId, missing, "rewarded.SupportGift.");
    Take(entry("SupportGift"), "rewardType", config.supportGiftType, missing, "rewarded.SupportGift.");
    Take(entry("MilitaryOccupation"), "unitId", config.militaryId, missing, "rewarded.MilitaryOccupation.");
    Take(entry("MilitaryOccupation"), "rewardType", config.militaryType, missing, "rewarded.MilitaryOccupation.");
    if (!missing.empty()) {
        std::string list;
        for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
        Log::Errorf("{}: missing or empty entries ({}); their built-in values are used.", file.string(), list);
    }
    return config;
}

const AdsConfig& GameAdsConfig()
{
    // Read on the first call; edits to the file after that show up in the next run.
    static const AdsConfig config = LoadAdsConfig(std::filesystem::path(QUORVALE_GAME_DATA_DIR) / "ads.json");
    return config;
}

void RegisterAdsContent()
{
    Resources::RegisterTemplate(std::string(AdsPaths::ConsentPopup), [] { return BuildConsentPopup(); });
}

void ConfigureAdManager(AdManager* ads)
{
    if (ads == nullptr) return;
    // Registers on demand, so this also works when RegisterAdsContent has not been called before.
    if (!Resources::Exists(AdsPaths::ConsentPopup)) RegisterAdsContent();
    ads->DataCollectionConsentPrefab = Resources::Load<GameObject>(AdsPaths::ConsentPopup);
    const AdsConfig& config = GameAdsConfig();
    ads->release_appID = config.appId;
    ads->release_bannerID = config.bannerId;
    ads->release_interstitialId = config.interstitialId;
    ads->release_rewardedID_SupportGift = config.supportGiftId;
    ads->release_rewardedID_MilitaryOccupation = config.militaryId;
    // The placeholder stands in for the ads console, where each unit's reward text is set.
    if (auto* placeholder = dynamic_cast<PlaceholderAdsBackend*>(&MobileAds::Backend())) {
        // Keyed by the same unit ids the manager received above. With another backend the cast
        // gives null and the reward types go unused here.
        placeholder->SetRewardType(config.supportGiftId, config.supportGiftType);
        placeholder->SetRewardType(config.militaryId, config.militaryType);
    }
}

void AddAdTrigger(GameObject* screen, UIAdTrigger::AdToShow show, UIAdTrigger::AdTriggerType trigger)
{
    if (screen == nullptr) return;
    auto* adTrigger = screen->AddComponent<UIAdTrigger>();
    adTrigger->ShowType = show;
    adTrigger->AdTrigger = trigger;
}

void AddSupportButton(Transform* screen)
{
    Button* support = CreateButton("SupportButton", screen, {0.0f, 1.0f}, {170.0f, -60.0f}, {300.0f, 64.0f},
                                   "Support us (ad)");
    auto* trigger = support->gameObject()->AddComponent<UiAdTrigger>();
    trigger->AdTriggerType = UiAdTrigger::AdType::Rewarded;
    trigger->RewardType = RewardType::Reward::SupportGift;
    trigger->AdName = "Support gift";
    // Placed under screen and not under the button, so hiding the button alone leaves the count
    // visible.
    RectTransform* counter = UiObject("SupportGiftCount", screen, {0.0f, 1.0f}, {370.0f, -60.0f}, {80.0f, 64.0f});
    Text* text = Label(counter, "0", 28, TextAnchor::MiddleCenter);
    counter->gameObject()->AddComponent<SupportGiftAd>()->SupportGiftCounter = text;
}

} // namespace Content
