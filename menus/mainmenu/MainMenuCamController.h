#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

// The menu camera: eases towards the pose of the screen shown.
class MainMenuCamController : public Engine::MonoBehaviour {
    QV_COMPONENT(MainMenuCamController)

public:
    static Engine::Ref<MainMenuCamController> Instance;

    float moveSpeed = 5.0f;
    float rotSpeed = 5.0f;
    Engine::Vector3 targetPos;
    // Euler degrees in [0, 360); each angle is eased on its own, not along the shortest turn.
    Engine::Vector3 targetRot;
    bool goMove = false;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void SetToView(float pos_x, float pos_y, float pos_z, float rot_x, float rot_y, float rot_z);
};
