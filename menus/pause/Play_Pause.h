#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// A stand-alone pause toggle on the Escape (back) key, for scenes without the game canvas's hub
// (the hub answers Escape itself; the two never share a scene).
class Play_Pause : public Engine::MonoBehaviour {
    QV_COMPONENT(Play_Pause)

public:
    Engine::Ref<Engine::Transform> Pause_Area;
    Engine::Ref<Engine::GameObject> pauseMenu;

    void Start() override;
    void Update() override;
    void PauseNow();
};
