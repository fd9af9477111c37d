/*
 * Fits an existing camera node with its effects and hands the player camera pointers to them.
 * AddCameraRig puts the shake, culling and listener components on the node itself, while each fog
 * or particle effect gets a child object of its own. Those children start inactive and are stored
 * in the camera's fields, so an effect is shown by activating its object. Motion is plain data:
 * three keyframe lists per movement, one for each axis, built into a shared curve.
 */
#include "content/CameraContent.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LayerCulling.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CamControlExtension.h"
#include "game/camera/CameraFogEffect.h"
#include "game/camera/PlayerCamera.h"

#include <memory>
#include <string>

namespace Content {

namespace {

using namespace Engine;

// Degrees over curve time, one list of (time, value) per axis.
std::shared_ptr<AnimationCurve3> Curve(std::initializer_list<Keyframe> x, std::initializer_list<Keyframe> y,
                                       std::initializer_list<Keyframe> z)
{
    auto curve = std::make_shared<AnimationCurve3>();
    curve->X = AnimationCurve(x);
    curve->Y = AnimationCurve(y);
    curve->Z = AnimationCurve(z);
    return curve;
}

// Passing false to SetParent keeps the local transform, so the new object sits at the camera's
// origin and follows it. It is already inactive when the caller adds a component, and nothing here
// turns it on.
GameObject* EffectObject(const std::string& name, Transform* cameraNode)
{
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(cameraNode, false);
    go->SetActive(false);
    return go;
}

GameObject* Fog(const std::string& name, Transform* cameraNode, const Color& color, float density)
{
    GameObject* go = EffectObject(name, cameraNode);
    auto* fog = go->AddComponent<CameraFogEffect>();
    fog->fogColor = color;
    fog->fogDensity = density;
    return go;
}

GameObject* Particles(const std::string& name, Transform* cameraNode, const Color& color, float speed, float size,
                      float rate)
{
    GameObject* go = EffectObject(name, cameraNode);
    // Falls from a box above the camera.
    go->transform()->SetLocalPosition({0.0f, 6.0f, 3.0f});
    // The 90 degree pitch points the emitter's forward axis down. The box, only 0.5 deep along
    // that axis, becomes a flat 16 by 16 sheet overhead.
    go->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->shapeType = ParticleSystemShapeType::Box;
    particles->shapeBoxSize = {16.0f, 16.0f, 0.5f};
    particles->startColor = color;
    particles->startSpeed = speed;
    particles->startSize = size;
    particles->startLifetime = 1.6f;
    particles->rateOverTime = rate;
    // With a lifetime of 1.6 seconds, 300 particles a second keep about 480 alive and 200 keep
    // about 320, so neither effect reaches this cap.
    particles->maxParticles = 800;
    // In world space, particles already emitted stay on their own course when the camera turns; in
    // local space they would swing along with the view.
    particles->simulationSpace = ParticleSystemSimulationSpace::World;
    return go;
}

} // namespace

void AddCameraRig(PlayerCamera* camera, Transform* cameraNode)
{
    GameObject* node = cameraNode->gameObject();
    auto* effects = node->AddComponent<CamControlExtension>();
    // A short jolt: pitch up, a little yaw and roll, back to rest.
    effects->ShakeCurve = Curve({{0.0f, 0.0f}, {0.1f, -1.6f}, {0.25f, 0.9f}, {0.4f, 0.0f}},
                                {{0.0f, 0.0f}, {0.15f, 0.8f}, {0.3f, -0.5f}, {0.4f, 0.0f}},
                                {{0.0f, 0.0f}, {0.2f, 0.6f}, {0.4f, 0.0f}});
    auto* culling = node->AddComponent<LayerCulling>();
    culling->defaultCullDistance = 500.0f;
    node->AddComponent<AudioListener>();

    camera->CamControlExtension = effects;
    camera->cameraCulling = culling;
    // Walking sways gently each step; sprinting harder and faster.
    camera->WalkCamAnim = Curve({{0.0f, 0.0f}, {0.25f, 0.35f}, {0.5f, 0.0f}, {0.75f, 0.35f}, {1.0f, 0.0f}},
                                {{0.0f, 0.0f}, {0.5f, 0.3f}, {1.0f, 0.0f}}, {{0.0f, 0.0f}, {0.5f, -0.25f}, {1.0f, 0.0f}});
    // The sprint curves last 0.67 against 1.0 for walking, and pitch peaks at 0.9 against 0.35. In
    // both sets pitch peaks twice while yaw and roll peak once, halfway through.
    camera->SprintCamAnim = Curve({{0.0f, 0.0f}, {0.17f, 0.9f}, {0.33f, 0.0f}, {0.5f, 0.9f}, {0.67f, 0.0f}},
                                  {{0.0f, 0.0f}, {0.33f, 0.7f}, {0.67f, 0.0f}}, {{0.0f, 0.0f}, {0.33f, -0.6f}, {0.67f, 0.0f}});
    camera->ReloadCamAnim = Curve({{0.0f, 0.0f}, {0.3f, 2.0f}, {0.8f, 1.0f}, {1.2f, 0.0f}}, {{0.0f, 0.0f}},
                                  {{0.0f, 0.0f}, {0.4f, -1.5f}, {1.2f, 0.0f}});
    // Landing dips the view and brings it back.
    camera->BobCamAnim = Curve({{0.0f, 0.0f}, {0.08f, 3.5f}, {0.35f, 0.0f}}, {{0.0f, 0.0f}}, {{0.0f, 0.0f}});
    camera->UnstableCamAnim = Curve({{0.0f, 0.0f}, {0.6f, 0.4f}, {1.3f, -0.3f}, {2.0f, 0.0f}},
                                    {{0.0f, 0.0f}, {0.9f, -0.45f}, {1.6f, 0.3f}, {2.0f, 0.0f}}, {{0.0f, 0.0f}});

    camera->fog_UnderWater = Fog("Fog_UnderWater", cameraNode, {0.12f, 0.32f, 0.40f, 1.0f}, 0.12f);
    camera->fog_Rain = Fog("Fog_Rain", cameraNode, {0.52f, 0.56f, 0.60f, 1.0f}, 0.03f);
    camera->particle_Rain = Particles("Particle_Rain", cameraNode, {0.7f, 0.75f, 0.85f, 0.6f}, 14.0f, 0.05f, 300.0f);
    camera->fog_Snow = Fog("Fog_Snow", cameraNode, {0.86f, 0.88f, 0.92f, 1.0f}, 0.035f);
    camera->particle_Snow = Particles("Particle_Snow", cameraNode, {1.0f, 1.0f, 1.0f, 0.9f}, 2.0f, 0.08f, 200.0f);
}

} // namespace Content
