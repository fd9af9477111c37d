#pragma once

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Progress of an asynchronous scene load. Await it in a routine, or poll isDone.
class AsyncOperation {
public:
    float progress() const { return m_Progress; }
    bool isDone() const { return m_IsDone; }
    // While false the load holds at 0.9 and the scene is not activated.
    bool allowSceneActivation = true;
    Event<> completed;

    bool await_ready() const noexcept { return m_IsDone; }
    template <class H>
    void await_suspend(H h);
    void await_resume() const noexcept {}

private:
    friend class SceneManager;
    float m_Progress = 0.0f;
    bool m_IsDone = false;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void RegisterScene(int buildIndex, std::string name, Builder builder);
    static bool HasScene(int buildIndex);
    static int sceneCountInBuildSettings();

    // Takes effect at the end of the frame. An unknown index is reported and ignored.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Progresses one step per frame; a pending load holds at 0.9 until activation is allowed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);
    // Builds a scene now (engine start-up and tests).
    static Scene LoadSceneImmediate(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene GetActiveScene();
    static bool SetActiveScene(const Scene& scene);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static Scene GetSceneByName(std::string_view name);
    static Scene DontDestroyOnLoadScene();
    static bool IsSceneLoaded(int handle);

    static Event<Scene, LoadSceneMode> sceneLoaded;
    static Event<Scene> sceneUnloaded;
    static Event<Scene, Scene> activeSceneChanged;

    // Engine internals.
    static int TargetSceneHandle();
    static void ProcessPendingLoads();
    static void Reset(bool keepRegistrations = true);
};

} // namespace Engine

#include "engine/core/Routine.h"

template <class H>
void Engine::AsyncOperation::await_suspend(H h)
{
    detail::RoutineTask* task = h.promise().task;
    task->predicate = [this] { return m_IsDone; };
    detail::SuspendOn(task, detail::WaitKind::Until);
}
