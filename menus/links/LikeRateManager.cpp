/*
 * Shows the like and rate prompts and opens the game's outside pages. Awake first fills the
 * component's empty addresses from LinkSettings; the handlers then open a page directly through
 * UiUrlRedirect::Open or start AppThenWeb where there is an app address as well.
 */
#include "menus/links/LikeRateManager.h"

#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "menus/links/LinkSettings.h"
#include "menus/links/UiUrlRedirect.h"

void LikeRateManager::Awake()
{
    const LinkSettings& links = LinkSettings::Game();
    // Pairs each field with its fallback by pointer, so the assignment writes to the component
    // itself. An address already set on the component wins.
    for (auto [field, fallback] : {std::pair{&likeUrl, &links.likeUrl}, std::pair{&likeUrlFbApp, &links.likeUrlFbApp},
                                   std::pair{&twitterUrl, &links.twitterUrl},
                                   std::pair{&twitterUrlTwitterApp, &links.twitterUrlTwitterApp},
                                   std::pair{&discordUrl, &links.discordUrl}})
        if (field->empty()) *field = *fallback;
}

void LikeRateManager::Prompt(const Engine::GameObject* prefab)
{
    if (prefab == nullptr) return;
    Engine::GameObject* prompt = Engine::Instantiate(prefab, transform());
    // Resets scale and position relative to this transform, whatever values the prefab carries.
    prompt->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    prompt->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void LikeRateManager::toLikeRequest() { Prompt(likeGameScreen.Get()); }
void LikeRateManager::toRateRequest() { Prompt(rateGameScreen.Get()); }
void LikeRateManager::likeGameGranted() { StartCoroutine(AppThenWeb(likeUrlFbApp, likeUrl)); }
void LikeRateManager::toLike() { StartCoroutine(AppThenWeb(likeUrlFbApp, likeUrl)); }
void LikeRateManager::OpenTwitter() { StartCoroutine(AppThenWeb(twitterUrlTwitterApp, twitterUrl)); }
void LikeRateManager::OpenDiscord() { UiUrlRedirect::Open(discordUrl); }

void LikeRateManager::rateGameGranted() { toRate(); }

void LikeRateManager::toRate()
{
    const LinkSettings& links = LinkSettings::Game();
    // The application id is appended to the store address; without this test an empty address
    // would leave the bare id to be opened as a link.
    if (!links.storeDetailsUrl.empty()) UiUrlRedirect::Open(links.storeDetailsUrl + links.applicationId);
}

void LikeRateManager::moreGamesGranted() { toMoreGames(); }
void LikeRateManager::toMoreGames() { UiUrlRedirect::Open(LinkSettings::Game().moreGamesUrl); }
void LikeRateManager::OpenPlaylist1() { UiUrlRedirect::Open(LinkSettings::Game().playlistUrl1); }
void LikeRateManager::OpenPlaylist2() { UiUrlRedirect::Open(LinkSettings::Game().playlistUrl2); }

// Takes the strings by value because the coroutine goes on after its caller has returned; a
// reference could dangle across the wait.
Engine::Routine LikeRateManager::AppThenWeb(std::string appUrl, std::string webUrl)
{
    if (!appUrl.empty()) Engine::Application::OpenURL(appUrl);
    // Whether the app link answers would take a web request; the game makes none, so the check
    // counts as failed and the web page follows.
    co_await Engine::NextFrame();
    UiUrlRedirect::Open(webUrl);
}
