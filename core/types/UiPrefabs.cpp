/*
 * Loads UI templates by path on first request and keeps a reference to each, so later requests
 * skip the load while that reference still yields an object. The three accessors differ only in
 * path and cache; Cached holds the shared logic.
 */
#include "core/types/UiPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"

#include <string_view>

namespace Global::Constants {

namespace {

Engine::GameObject* Cached(Engine::Ref<Engine::GameObject>& cache, std::string_view path)
{
    if (Engine::GameObject* live = cache.Get()) return live;
    Engine::GameObject* loaded = Engine::Resources::Load<Engine::GameObject>(path);
    cache = loaded;
    return loaded;
}

} // namespace

Engine::GameObject* UiPrefabs::IconContainerPositive()
{
    // The static lives inside the accessor, so each template has its own cache; sharing one would
    // return whichever template was loaded first.
    static Engine::Ref<Engine::GameObject> cache;
    return Cached(cache, "Constants/Prefabs/StatusIcon_PositiveContainer");
}

Engine::GameObject* UiPrefabs::IconContainerNegative()
{
    static Engine::Ref<Engine::GameObject> cache;
    return Cached(cache, "Constants/Prefabs/StatusIcon_NegativeContainer");
}

Engine::GameObject* UiPrefabs::StatusIcon()
{
    static Engine::Ref<Engine::GameObject> cache;
    return Cached(cache, "Constants/Prefabs/StatusIcon");
}

} // namespace Global::Constants
