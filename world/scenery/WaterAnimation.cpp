/*
 * Adds up frame time, turns it into a back-and-forth offset and applies that to both axes of the
 * main texture on the renderer found in Start.
 */
#include "world/scenery/WaterAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <cmath>

float WaterAnimation::OffsetAt(float seconds)
{
    const float u = seconds * 0.01f;
    // At 40 s, u is 0.4, so the result is 0.25 - 0.15 = 0.1, on the way back to 0.
    return 0.25f - std::abs(std::fmod(u, 0.5f) - 0.25f);
}

void WaterAnimation::Start() { myMesh = GetComponent<Engine::MeshRenderer>(); }

void WaterAnimation::Update()
{
    _elapsed += Engine::Time::deltaTime();
    pingPong = OffsetAt(_elapsed);
    Engine::MeshRenderer* renderer = myMesh.Get();
    if (renderer == nullptr) return;
    if (const auto material = renderer->material()) material->SetMainTextureOffset({pingPong, pingPong});
}
