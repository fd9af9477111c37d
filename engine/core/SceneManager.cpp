/*
 * Keeps a registry of scene builders and the list of loaded scenes, and turns load and unload
 * requests into work done later. LoadScene, LoadSceneAsync and UnloadSceneAsync just queue a
 * request; ProcessPendingLoads takes them in order and runs PerformLoad or PerformUnload, which
 * destroy objects, update the list and raise the events. While a builder runs, g_Target holds its
 * scene and TargetSceneHandle answers with that, otherwise with the active scene. A scene must be
 * registered before it is requested, since an unknown index is refused before it is queued.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <deque>
#include <map>

namespace Engine {

Event<Scene, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene> SceneManager::sceneUnloaded;
Event<Scene, Scene> SceneManager::activeSceneChanged;

namespace {

// Handles given out start at 1, so 0 stays free for this scene. It is never put in g_Loaded, which
// is why UnloadSceneAsync returns null for it.
constexpr int DontDestroyHandle = 0;

struct BuildEntry {
    std::string name;
    SceneManager::Builder builder;
};

struct PendingLoad {
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> operation;  // null for a plain load
    bool unload = false;
    int unloadHandle = -1;
};

std::map<int, BuildEntry>& Builds()
{
    static std::map<int, BuildEntry> builds;
    return builds;
}

std::vector<Scene> g_Loaded;
int g_Active = -1;
int g_Target = -1;
// Reset leaves this alone, so a Scene value kept from before a Reset cannot match a newer scene.
int g_NextHandle = 1;
std::deque<PendingLoad> g_Pending;

// Objects made before any scene is loaded go into an unnamed scene.
void EnsureDefaultScene()
{
    if (!g_Loaded.empty()) return;
    Scene s;
    s.handle = g_NextHandle++;
    s.buildIndex = -1;
    s.name = "";
    g_Loaded.push_back(s);
    g_Active = s.handle;
}

Scene FindLoaded(int handle)
{
    for (const auto& s : g_Loaded) {
        if (s.handle == handle) return s;
    }
    return {};
}

Scene PerformLoad(int buildIndex, LoadSceneMode mode)
{
    auto it = Builds().find(buildIndex);
    if (it == Builds().end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return {};
    }
    if (mode == LoadSceneMode::Single) {
        // The copy outlives the clear below, so listeners hear of each old scene after its objects
        // were destroyed and the list was emptied.
        auto old = g_Loaded;
        Runtime::DestroyObjectsNotIn(DontDestroyHandle);
        g_Loaded.clear();
        g_Active = -1;
        for (const auto& s : old) SceneManager::sceneUnloaded.Raise(s);
    }
    Scene scene;
    scene.handle = g_NextHandle++;
    scene.buildIndex = buildIndex;
    scene.name = it->second.name;
    g_Loaded.push_back(scene);
    if (mode == LoadSceneMode::Single || g_Active < 0) g_Active = scene.handle;

    // Saved and put back so that a builder which calls LoadSceneImmediate has its own scene as
    // target again afterwards.
    const int previousTarget = g_Target;
    g_Target = scene.handle;
    // A std::exception from the builder is logged and goes no further: the scene stays in the list
    // with whatever was built, the target is restored and sceneLoaded is still raised.
    try {
        if (it->second.builder) it->second.builder();
    } catch (const std::exception& e) {
        Log::Error("Building scene '" + scene.name + "' failed: " + e.what());
    }
    g_Target = previousTarget;
    SceneManager::sceneLoaded.Raise(scene, mode);
    return scene;
}

void PerformUnload(int handle)
{
    Scene scene = FindLoaded(handle);
    if (!scene.IsValid()) return;
    Runtime::DestroySceneObjects(handle);
    std::erase_if(g_Loaded, [handle](const Scene& s) { return s.handle == handle; });
    // If the active scene goes, the first one left in the list takes over: with 3, 5 and 7 loaded
    // and 3 active, unloading 3 makes 5 active. With none left, -1 stands until the next load or
    // until GetActiveScene creates the unnamed scene.
    if (g_Active == handle) g_Active = g_Loaded.empty() ? -1 : g_Loaded.front().handle;
    SceneManager::sceneUnloaded.Raise(scene);
}

} // namespace

bool Scene::isLoaded() const { return SceneManager::IsSceneLoaded(handle); }

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder)
{
    Builds()[buildIndex] = BuildEntry{std::move(name), std::move(builder)};
}

bool SceneManager::HasScene(int buildIndex) { return Builds().count(buildIndex) != 0; }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Builds().size()); }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode)
{
    if (!HasScene(buildIndex)) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    g_Pending.push_back(PendingLoad{buildIndex, mode, nullptr});
}

void SceneManager::LoadScene(std::string_view sceneName, LoadSceneMode mode)
{
    // The map is ordered by index, so of two scenes with the same name the one with the lower
    // index is loaded.
    for (const auto& [index, entry] : Builds()) {
        if (entry.name == sceneName) {
            LoadScene(index, mode);
            return;
        }
    }
    Log::Error("LoadScene: no scene named '" + std::string(sceneName) + "'");
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode)
{
    if (!HasScene(buildIndex)) {
        Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    g_Pending.push_back(PendingLoad{buildIndex, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene)
{
    if (!IsSceneLoaded(scene.handle)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    PendingLoad p;
    p.operation = op;
    p.unload = true;
    p.unloadHandle = scene.handle;
    g_Pending.push_back(p);
    return op;
}

Scene SceneManager::LoadSceneImmediate(int buildIndex, LoadSceneMode mode) { return PerformLoad(buildIndex, mode); }

void SceneManager::ProcessPendingLoads()
{
    // Plain loads happen now; asynchronous ones step one stage per frame, in order.
    std::size_t guard = g_Pending.size();
    // The count is taken on entry, so a plain load queued by a builder or listener during this
    // loop cannot keep it running without end.
    while (!g_Pending.empty() && guard-- > 0) {
        PendingLoad& front = g_Pending.front();
        if (!front.operation) {
            const PendingLoad load = front;
            g_Pending.pop_front();
            PerformLoad(load.buildIndex, load.mode);
            continue;
        }
        AsyncOperation& op = *front.operation;
        // Progress goes 0, 0.3, 0.6, 0.9 over three calls, and the fourth does the work if
        // activation is allowed. The break keeps requests behind this one waiting, plain ones too.
        if (op.m_Progress < 0.9f) {
            op.m_Progress = std::min(0.9f, op.m_Progress + 0.3f);
            break;
        }
        if (!front.unload && !op.allowSceneActivation) break;
        // The copy holds a share of the operation, so op stays valid after the pop even if the
        // caller kept no pointer.
        const PendingLoad load = front;
        g_Pending.pop_front();
        // If the scene has gone in the meantime this does nothing, yet the operation still
        // completes.
        if (load.unload) PerformUnload(load.unloadHandle);
        else PerformLoad(load.buildIndex, load.mode);
        op.m_Progress = 1.0f;
        op.m_IsDone = true;
        op.completed.Raise();
        break;
    }
}

int SceneManager::TargetSceneHandle()
{
    if (g_Target >= 0) return g_Target;
    EnsureDefaultScene();
    return g_Active;
}

Scene SceneManager::GetActiveScene()
{
    EnsureDefaultScene();
    return FindLoaded(g_Active);
}

bool SceneManager::SetActiveScene(const Scene& scene)
{
    if (!IsSceneLoaded(scene.handle)) return false;
    Scene previous = FindLoaded(g_Active);
    g_Active = scene.handle;
    activeSceneChanged.Raise(previous, scene);
    return true;
}

int SceneManager::sceneCount() { return static_cast<int>(g_Loaded.size()); }

Scene SceneManager::GetSceneAt(int index)
{
    if (index < 0 || index >= static_cast<int>(g_Loaded.size())) return {};
    return g_Loaded[static_cast<std::size_t>(index)];
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex)
{
    for (const auto& s : g_Loaded) {
        if (s.buildIndex == buildIndex) return s;
    }
    return {};
}

Scene SceneManager::GetSceneByName(std::string_view sceneName)
{
    for (const auto& s : g_Loaded) {
        if (s.name == sceneName) return s;
    }
    return {};
}

Scene SceneManager::DontDestroyOnLoadScene()
{
    Scene s;
    s.handle = DontDestroyHandle;
    s.buildIndex = -1;
    s.name = "DontDestroyOnLoad";
    return s;
}

bool SceneManager::IsSceneLoaded(int handle)
{
    return std::any_of(g_Loaded.begin(), g_Loaded.end(), [handle](const Scene& s) { return s.handle == handle; });
}

void SceneManager::Reset(bool keepRegistrations)
{
    g_Loaded.clear();
    g_Pending.clear();
    g_Active = -1;
    g_Target = -1;
    if (!keepRegistrations) Builds().clear();
    sceneLoaded.RemoveAllListeners();
    sceneUnloaded.RemoveAllListeners();
    activeSceneChanged.RemoveAllListeners();
}

} // namespace Engine
