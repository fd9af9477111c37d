/*
 * Stores templates and assets by path and creates them on demand. Registration puts a builder, a
 * factory or a finished asset into the path's Entry; a load finds the entry, runs the builder or
 * factory if nothing is cached, and keeps the result for the next load.
 */
#include "engine/core/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <map>

namespace Engine {

namespace detail {
extern int g_TemplateBuildDepth;
}

namespace {

// Templates and assets use separate fields, so one path can hold both.
struct Entry {
    Resources::TemplateBuilder templateBuilder;
    // A handle, not ownership: once the template is destroyed it reads as null and the next load
    // builds it again.
    Ref<GameObject> templateObject;
    bool building = false;
    std::shared_ptr<ScriptableObject> asset;
    Resources::AssetFactory assetFactory;
};

std::map<std::string, Entry, std::less<>>& Entries()
{
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

} // namespace

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder)
{
    Entry& e = Entries()[std::move(path)];
    e.templateBuilder = std::move(builder);
    // Makes the next load run the new builder. A template built earlier is forgotten here, not
    // destroyed.
    e.templateObject.Reset();
}

void Resources::RegisterAsset(std::string path, std::shared_ptr<ScriptableObject> asset)
{
    Entries()[std::move(path)].asset = std::move(asset);
}

void Resources::RegisterAssetFactory(std::string path, AssetFactory factory)
{
    Entry& e = Entries()[std::move(path)];
    e.assetFactory = std::move(factory);
    e.asset.reset();
}

bool Resources::Exists(std::string_view path) { return Entries().find(path) != Entries().end(); }

void Resources::Unregister(std::string_view path)
{
    auto it = Entries().find(path);
    if (it != Entries().end()) Entries().erase(it);
}

GameObject* Resources::LoadTemplate(std::string_view path)
{
    auto it = Entries().find(path);
    if (it == Entries().end() || !it->second.templateBuilder) {
        Log::Warning("Resources: no template at '" + std::string(path) + "'");
        return nullptr;
    }
    // Map nodes do not move, so this reference survives a builder that registers or loads other
    // paths.
    Entry& e = it->second;
    if (GameObject* existing = e.templateObject.Get()) return existing;
    // Without this check, a builder that loads its own path would recurse endlessly.
    if (e.building) {
        Log::Error("Resources: template '" + std::string(path) + "' loads itself while it is being built");
        return nullptr;
    }
    e.building = true;
    ++detail::g_TemplateBuildDepth;
    GameObject* built = nullptr;
    try {
        built = e.templateBuilder();
    } catch (const std::exception& ex) {
        Log::Error("Resources: building template '" + std::string(path) + "' failed: " + ex.what());
    }
    // Also reached after a caught std::exception, so the depth and the flag are restored when a
    // build fails.
    --detail::g_TemplateBuildDepth;
    e.building = false;
    if (built && !built->IsTemplate()) {
        Log::Error("Resources: the builder of '" + std::string(path) + "' returned a scene object");
        built = nullptr;
    }
    // A failed build stores null, so the next load tries again.
    e.templateObject = built;
    return built;
}

std::shared_ptr<ScriptableObject> Resources::LoadAssetObject(std::string_view path)
{
    auto it = Entries().find(path);
    if (it == Entries().end() || (!it->second.asset && !it->second.assetFactory)) {
        Log::Warning("Resources: no asset at '" + std::string(path) + "'");
        return nullptr;
    }
    Entry& e = it->second;
    if (!e.asset && e.assetFactory) e.asset = e.assetFactory();
    return e.asset;
}

std::vector<std::string> Resources::PathsIn(std::string_view folder)
{
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> paths;
    // Keys are sorted, so a folder is one contiguous run. "Zombies" becomes "Zombies/", which
    // leaves out "ZombiesPrefab/..."; an empty folder matches every path.
    for (auto it = Entries().lower_bound(prefix); it != Entries().end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        paths.push_back(it->first);
    }
    return paths;
}

void Resources::Clear() { Entries().clear(); }

} // namespace Engine
