/*
 * Eases the camera towards a target pose in LateUpdate while goMove is set, and clears the flag on
 * arrival.
 */
#include "menus/mainmenu/MainMenuCamController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

using namespace Engine;

Ref<MainMenuCamController> MainMenuCamController::Instance;

void MainMenuCamController::Awake() { Instance = this; }

void MainMenuCamController::OnDestroy()
{
    if (Instance.Get() == this) Instance = nullptr;
}

void MainMenuCamController::SetToView(float pos_x, float pos_y, float pos_z, float rot_x, float rot_y, float rot_z)
{
    targetPos = {pos_x, pos_y, pos_z};
    targetRot = {rot_x, rot_y, rot_z};
    goMove = true;
}

void MainMenuCamController::LateUpdate()
{
    if (!goMove) return;
    Transform* t = transform();
    const float dt = Time::deltaTime();
    // With speed 5 and a 0.02 s frame, one tenth of the remaining way is covered; the clamp keeps
    // a long frame from overshooting.
    t->SetPosition(Vector3::Lerp(t->position(), targetPos, Mathf::Clamp01(moveSpeed * dt)));
    t->SetEulerAngles(Vector3::Lerp(t->eulerAngles(), targetRot, Mathf::Clamp01(rotSpeed * dt)));
    // Position and angles must both be close; the last small gap is left as it is.
    if (Vector3::Distance(t->position(), targetPos) < 0.05f && Vector3::Distance(t->eulerAngles(), targetRot) < 0.05f)
        goMove = false;
}
