#pragma once

#include "menus/ads/ScreenAdTrigger.h"

#include <filesystem>
#include <string>
#include <string_view>

class AdManager;

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Content {

namespace AdsPaths {
inline constexpr std::string_view ConsentPopup = "Ads/DataCollectionConsent";
} // namespace AdsPaths

// The ad units as the ads console holds them.
struct AdsConfig {
    std::string appId = "quorvale-placeholder-app";
    std::string bannerId = "quorvale-placeholder-banner";
    std::string interstitialId = "quorvale-placeholder-interstitial";
    std::string supportGiftId = "quorvale-placeholder-rewarded-supportgift";
    std::string supportGiftType = "supportgift";
    std::string militaryId = "quorvale-placeholder-rewarded-military";
    std::string militaryType = "militaryoccupation";
};

// Reads the file; a missing or damaged file, or a missing or empty entry, keeps the default for
// what it lacks and is reported once per call.
AdsConfig LoadAdsConfig(const std::filesystem::path& file);
// data/ads.json, read once per run.
const AdsConfig& GameAdsConfig();

void RegisterAdsContent();
// The service's editor fields, and the placeholder's reward texts for its units.
void ConfigureAdManager(AdManager* ads);
void AddAdTrigger(Engine::GameObject* screen, UIAdTrigger::AdToShow show, UIAdTrigger::AdTriggerType trigger);
// The main menu's support button with the count of gifts beside it.
void AddSupportButton(Engine::Transform* screen);

} // namespace Content
