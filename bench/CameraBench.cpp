/*
 * Times one look movement plus a full engine frame for a player camera set among many colliders.
 * The engine, physics and resources are global state, so they are reset before the scene is built
 * and again at the end, which keeps one benchmark from feeding the next. Settings and content are
 * registered before the player template is loaded, and the player is initialized before its camera
 * is fetched. Warm-up frames run outside the timed loop.
 */
#include "content/Content.h"
#include "content/PlayerContent.h"
#include "core/common/EngineSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/camera/CamControlExtension.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Engine;

namespace {

// 2,000 boxes on the camera-blocking default layer around the player, on a ground slab.
void MakeBlockingField()
{
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(220, 1, 220));
    for (int i = 0; i < 2000; ++i) {
        GameObject* box = GameObject::Create("Static");
        // Fifty boxes to a row, 4 apart in x and 5 in z. For i = 137: column 37 gives x 48, row 2
        // gives z -90, and 137 % 3 = 2 gives height 2.5.
        const float x = static_cast<float>(i % 50) * 4.0f - 100.0f;
        const float z = static_cast<float>(i / 50) * 5.0f - 100.0f;
        box->transform()->SetPosition(Vector3(x, 0.5f + static_cast<float>(i % 3), z));
        box->AddComponent<BoxCollider>();
    }
}

// One camera frame: the look update with follow and the blocking ray, the under-water and
// roof tests, and five running motions summed into the camera's rotation.
void BM_PlayerCameraFrameAmong2000Boxes(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    Resources::Clear();
    Global::RegisterEngineSettings();
    Content::RegisterAll();
    MakeBlockingField();
    GameObject* copy = Instantiate(Resources::Load<GameObject>(Content::PlayerTemplatePath));
    copy->transform()->SetPosition({2.0f, 20.0f, 2.5f});
    auto* body = copy->GetComponent<Rigidbody>();
    // Kinematic, so gravity does not pull the player down from y 20 while frames are measured.
    if (body != nullptr) body->SetIsKinematic(true);
    auto* player = copy->GetComponent<PlayerSetup>();
    player->Initialize();
    PlayerCamera* camera = player->CharacterCam.Get();
    camera->SetCameraParent();
    camera->ChangeCameraView();
    CamControlExtension* effects = camera->CamControlExtension.Get();
    for (int i = 0; i < 5; ++i) {
        auto curve = std::make_shared<AnimationCurve3>();
        // A bump that rises from 0 to 1 at the middle and returns to 0, the same on all three
        // axes.
        curve->X = AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.0f)});
        curve->Y = curve->X;
        curve->Z = curve->X;
        effects->StartCameraControl(curve, 1.0f, 1.0f, -1.0f, i % 2 == 0, true);
    }
    for (int i = 0; i < 30; ++i) Runtime::Step(1.0f / 60.0f);
    for (auto _ : state) {
        camera->MoveCameraHolder(0.3f, 0.05f, false);
        Runtime::Step(1.0f / 60.0f);
    }
    // Read after the timed frames: a figure below 5 means that some motions ended and the frames
    // summed fewer of them.
    state.counters["motions"] = static_cast<double>(effects->Controllers().size());
    Runtime::Shutdown();
    Physics::Reset();
    Resources::Clear();
}
BENCHMARK(BM_PlayerCameraFrameAmong2000Boxes)->Unit(benchmark::kMicrosecond);

} // namespace
