/*
 * Declares the social panel, whose public handlers take no arguments and share two private
 * helpers, one for prompts and one for pages with two addresses.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>

// The menu's social panel: like and rate prompts and the game's pages. Empty addresses take
// data/links.json's.
class LikeRateManager : public Engine::MonoBehaviour {
    QV_COMPONENT(LikeRateManager)

public:
    // The names with App hold the address tried first, their partners the web page that follows
    // it.
    std::string likeUrl, likeUrlFbApp, twitterUrl, twitterUrlTwitterApp, discordUrl;
    Engine::Ref<Engine::GameObject> likeGameScreen;
    Engine::Ref<Engine::GameObject> rateGameScreen;

    void Awake() override;

    void toLikeRequest();
    void toRateRequest();
    void likeGameGranted();
    void toLike();
    void OpenTwitter();
    void OpenDiscord();
    void rateGameGranted();
    void toRate();
    void moreGamesGranted();
    void toMoreGames();
    // Has an empty body, so calling it changes nothing.
    void twitterGameGranted() {}
    void OpenPlaylist1();
    void OpenPlaylist2();

private:
    void Prompt(const Engine::GameObject* prefab);
    Engine::Routine AppThenWeb(std::string appUrl, std::string webUrl);
};
