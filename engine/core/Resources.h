/*
 * Declares the static registry that maps paths to templates and assets. Load chooses its route
 * from T at compile time: GameObject gives the template, a component type gives that component on
 * the template, and other types go to the assets. LoadAll repeats this for a folder.
 */
#pragma once

#include "engine/core/ScriptableObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class GameObject;
class Component;

// Templates and assets by resource path ("ZombiesPrefab/Zombie_Common"). Templates are
// built on first load; a missing path gives null with a log line.
class Resources {
public:
    using TemplateBuilder = std::function<GameObject*()>;
    using AssetFactory = std::function<std::shared_ptr<ScriptableObject>()>;

    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static void RegisterAsset(std::string path, std::shared_ptr<ScriptableObject> asset);
    static void RegisterAssetFactory(std::string path, AssetFactory factory);
    static bool Exists(std::string_view path);
    static void Unregister(std::string_view path);

    static GameObject* LoadTemplate(std::string_view path);
    static std::shared_ptr<ScriptableObject> LoadAssetObject(std::string_view path);

    // The return type follows the branch: GameObject*, T* or std::shared_ptr<T>.
    template <class T>
    static auto Load(std::string_view path)
    {
        if constexpr (std::is_same_v<T, GameObject>) {
            return LoadTemplate(path);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            GameObject* go = LoadTemplate(path);
            return go ? ComponentOf<T>(go) : static_cast<T*>(nullptr);
        } else {
            // Null too when the asset exists but is not a T.
            return std::dynamic_pointer_cast<T>(LoadAssetObject(path));
        }
    }

    // Every entry whose path starts with folder + "/", in path order.
    static std::vector<std::string> PathsIn(std::string_view folder);

    template <class T>
    static auto LoadAll(std::string_view folder)
    {
        using Item = decltype(Load<T>(std::string_view{}));
        std::vector<Item> result;
        for (const auto& p : PathsIn(folder)) {
            auto item = Load<T>(p);
            // Entries without a matching T are left out. Loading builds templates not built yet,
            // so a first call can be costly.
            if (item) result.push_back(item);
        }
        return result;
    }

    static void Clear();

private:
    template <class T>
    static T* ComponentOf(GameObject* go);
};

} // namespace Engine

#include "engine/core/GameObject.h"

// Defined after GameObject.h is included, because it calls a member. It searches the template's
// root only, not its children.
template <class T>
T* Engine::Resources::ComponentOf(GameObject* go) { return go->GetComponent<T>(); }
