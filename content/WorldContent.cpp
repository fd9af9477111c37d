#include "content/WorldContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "world/ambient/AmbientManager.h"
#include "world/scenery/Billboard.h"
#include "world/time/DayTimeManager.h"
#include "world/time/SkyConfig.h"
#include "world/time/TemperatureManager.h"
#include "world/time/WeatherManager.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace Content {

namespace {

using namespace Engine;

// A quiet loop made of a few sines and filtered noise, so each ambience sounds different
// without shipping sound files.
std::shared_ptr<AudioClip> SynthLoop(const std::string& name, float baseHz, float noise, float wobbleHz)
{
    constexpr int rate = 22050;
    constexpr int length = rate * 4;
    auto clip = AudioClip::Create(name, length, 1, rate);
    if (!clip) return clip;
    std::vector<float> data(static_cast<std::size_t>(length));
    std::uint32_t seed = 0x9e3779b9u ^ static_cast<std::uint32_t>(baseHz * 1000.0f);
    float low = 0.0f;
    for (int i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / rate;
        seed = seed * 1664525u + 1013904223u;
        const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        low += (white - low) * 0.08f;
        const float tone = std::sin(2.0f * std::numbers::pi_v<float> * baseHz * t) *
                           (0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * wobbleHz * t));
        data[static_cast<std::size_t>(i)] = 0.12f * tone * (1.0f - noise) + 0.25f * low * noise;
    }
    clip->SetData(data, 0);
    return clip;
}

} // namespace

const std::shared_ptr<Material>& GroundMaterial()
{
    static const std::shared_ptr<Material> ground = [] {
        auto m = std::make_shared<Material>("Standard");
        m->SetColor({0.33f, 0.47f, 0.24f, 1.0f});
        m->name = "Ground";
        return m;
    }();
    return ground;
}

void AddWorldServices(GameObject* sun)
{
    if (auto* clock = sun->GetComponent<DayTimeManager>()) clock->SkyConfigs = SkyConfig::LoadPresetFile(SkyConfig::GameTableFile());
    auto* weather = GameObject::Create("WeatherManager")->AddComponent<WeatherManager>();
    weather->TerrainMat = GroundMaterial();
    GameObject::Create("TemperatureManager")->AddComponent<TemperatureManager>();

    GameObject* sound = GameObject::Create("AmbientManager");
    auto* source = sound->AddComponent<AudioSource>();
    source->SetLoop(true);
    source->SetVolume(0.35f);
    auto* ambient = sound->AddComponent<AmbientManager>();
    ambient->DayAmbient = SynthLoop("Ambient_Day", 660.0f, 0.15f, 0.7f);
    ambient->NightAmbient = SynthLoop("Ambient_Night", 2900.0f, 0.1f, 3.0f);
    ambient->RainingAmbient = SynthLoop("Ambient_Rain", 80.0f, 0.95f, 0.1f);
    ambient->SnowAmbient = SynthLoop("Ambient_Snow", 140.0f, 0.6f, 0.05f);
    ambient->SetAmbient();

    GameObject::Create("BillboardsManager")->AddComponent<BillboardsManager>();
}

} // namespace Content
