/*
 * Forwards to whichever loader is live at the call, so it stores no reference.
 */
#pragma once

#include "engine/core/Behaviour.h"

#include <vector>

// Gives buttons the run's loader.
class SceneLoaderCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(SceneLoaderCaller)

public:
    void LoadScene(int SceneIndex, const std::vector<int>& AdditiveScenesIndex);
    void FakeReloadScene();
};
