/*
 * Passes scene requests from a component to the live SceneLoader, looked up afresh on each call.
 * The loader's true or false answer is dropped here, since a refusal is already reported by the
 * loader.
 */
#include "game/startup/SceneLoaderCaller.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "game/startup/SceneLoader.h"

namespace {

// Returns null after printing an error under the caller's object name.
SceneLoader* Loader(const Engine::Component* caller)
{
    SceneLoader* loader = SceneLoader::Instance.Get();
    if (loader == nullptr)
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Scene loader", "No scene loader to call", {},
                                 caller->gameObject()->name);
    return loader;
}

} // namespace

void SceneLoaderCaller::LoadScene(int SceneIndex, const std::vector<int>& AdditiveScenesIndex)
{
    if (SceneLoader* loader = Loader(this)) loader->LoadScene(SceneIndex, AdditiveScenesIndex);
}

void SceneLoaderCaller::FakeReloadScene()
{
    if (SceneLoader* loader = Loader(this)) loader->RespawnLoadingScreenTrigger();
}
