/*
 * Loads the game's link addresses from a JSON file into a plain struct. Read does the work for any
 * path, while Game applies it to links.json in the game data folder and hands every caller the
 * same object.
 */
#include "menus/links/LinkSettings.h"

#include "core/common/Debugging.h"
#include "core/data/CatalogueTables.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonFields.h"

#include <nlohmann/json.hpp>

LinkSettings LinkSettings::Read(const std::filesystem::path& file)
{
    LinkSettings links;
    std::string error;
    nlohmann::json root;
    auto text = Engine::FileSystem::ReadAllText(file, 1 << 16, &error);
    // The order matters: text is dereferenced only after the read succeeded, and root is examined
    // only after the parse. A file holding just [] parses but is no object, hence the fallback
    // wording when error is empty.
    if (!text || !Engine::Json::Parse(*text, root, &error) || !root.is_object()) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Links",
                                 file.string() + " cannot be read: " + (error.empty() ? "not a JSON object" : error),
                                 {}, "LinkSettings");
        return links;
    }
    // Each JSON key is paired with the address of its field; a new link needs an entry here too.
    for (auto [key, field] : {std::pair{"likeUrl", &links.likeUrl}, std::pair{"likeUrlFbApp", &links.likeUrlFbApp},
                              std::pair{"twitterUrl", &links.twitterUrl},
                              std::pair{"twitterUrlTwitterApp", &links.twitterUrlTwitterApp},
                              std::pair{"discordUrl", &links.discordUrl},
                              std::pair{"storeDetailsUrl", &links.storeDetailsUrl},
                              std::pair{"applicationId", &links.applicationId},
                              std::pair{"moreGamesUrl", &links.moreGamesUrl},
                              std::pair{"playlistUrl1", &links.playlistUrl1},
                              std::pair{"playlistUrl2", &links.playlistUrl2}})
        Engine::Json::Read(root, key, *field);
    return links;
}

const LinkSettings& LinkSettings::Game()
{
    // Built on the first call and kept until the program ends, so a changed file, or one that
    // failed to load, is not read again before a restart.
    static const LinkSettings links = Read(CatalogueTables::GameDataFolder() / "links.json");
    return links;
}
