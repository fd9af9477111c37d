#pragma once

#include <filesystem>
#include <string>

// The game's link addresses from data/links.json, empty by default. A missing or damaged file
// is reported once and gives empty addresses.
struct LinkSettings {
    std::string likeUrl, likeUrlFbApp, twitterUrl, twitterUrlTwitterApp, discordUrl;
    std::string storeDetailsUrl, applicationId, moreGamesUrl, playlistUrl1, playlistUrl2;

    static const LinkSettings& Game();
    static LinkSettings Read(const std::filesystem::path& file);
};
