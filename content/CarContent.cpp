#include "content/CarContent.h"

#include "combat/noise/NoiseSource.h"
#include "content/InventoryContent.h"
#include "content/Shapes.h"
#include "core/storage/CarStorageItemDatabase.h"
#include "core/types/Common.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "world/building/InteractListener.h"
#include "world/vehicles/CarControlListener.h"
#include "world/vehicles/RadioPlayer.h"
#include "world/vehicles/RadioStation.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace Content {

namespace {

using Engine::GameObject;
using Engine::Vector3;

constexpr int ClipRate = 8000;
constexpr int TrunkSlots = 20;

GameObject* Child(GameObject* parent, const std::string& name, const Vector3& localPosition = {})
{
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(localPosition);
    return child;
}

Engine::AudioSource* Source(GameObject* car, const std::string& name, bool loop)
{
    auto* source = Child(car, name)->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    source->SetLoop(loop);
    source->SetSpatialBlend(1.0f);
    return source;
}

// An effect template: a particle emitter in one colour.
GameObject* Effect(const std::string& name, const Engine::Color& colour, float rate, float speed, float size)
{
    GameObject* effect = GameObject::CreateTemplate(name);
    auto* particles = effect->AddComponent<Engine::ParticleSystem>();
    particles->startColor = colour;
    particles->rateOverTime = rate;
    particles->startSpeed = speed;
    particles->startSize = size;
    particles->startLifetime = 2.0f;
    particles->simulationSpace = Engine::ParticleSystemSimulationSpace::World;
    // Without a renderer the particles live but are never drawn.
    auto material = std::make_shared<Engine::Material>();
    material->SetColor(colour);
    effect->AddComponent<Engine::ParticleSystemRenderer>()->SetSharedMaterial(material);
    return effect;
}

} // namespace

std::shared_ptr<Engine::AudioClip> SynthClip(const std::string& name, float seconds, float frequency, float volume)
{
    const int samples = std::max(1, static_cast<int>(seconds * static_cast<float>(ClipRate)));
    auto clip = Engine::AudioClip::Create(name, samples, 1, ClipRate);
    std::vector<float> data(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(ClipRate);
        data[static_cast<std::size_t>(i)] = volume * std::sin(2.0f * std::numbers::pi_v<float> * frequency * t);
    }
    clip->SetData(data, 0);
    return clip;
}

GameObject* BuildDrivableCar(const std::string& name, int seatCount, const Engine::Color& paint)
{
    GameObject* root = GameObject::Create(name);
    root->tag = std::string(Global::Constants::Common::Tags::VehicleTag);
    auto* body = root->AddComponent<Engine::Rigidbody>();
    body->SetMass(1200.0f);

    // The seats' parent is the car's first child; seat 0 is the driver's.
    GameObject* seats = Child(root, "Seats");
    for (int i = 0; i < seatCount; ++i)
        Child(seats, "Seat_" + std::to_string(i), {i % 2 == 0 ? -0.4f : 0.4f, 0.6f, i < 2 ? 0.3f : -0.6f});
    // The body's shape comes before every other shape: its renderer is the one the wreck blackens.
    AddShape(root, Engine::PrimitiveType::Cube, {1.8f, 1.2f, 4.2f}, paint, {0.0f, 0.9f, 0.0f});
    GameObject* steering = Child(root, "SteeringWheel", {-0.4f, 1.0f, 0.7f});
    AddShape(steering, Engine::PrimitiveType::Cylinder, {0.35f, 0.03f, 0.35f}, Engine::Color(0.1f, 0.1f, 0.1f));

    auto* car = root->AddComponent<CarControlListener>();
    car->Speed = 4800.0f;
    car->MaxBrakeSpeed = 6000.0f;
    car->TopSpeed = 10.0f;

    GameObject* colliders = Child(root, "Colliders");
    GameObject* chassis = Child(colliders, "Chassis", {0.0f, 0.75f, 0.0f});
    chassis->tag = root->tag;
    chassis->AddComponent<Engine::BoxCollider>()->SetSize({1.8f, 0.6f, 4.2f});
    GameObject* cabin = Child(colliders, "Cabin", {0.0f, 1.3f, 0.0f});
    cabin->tag = root->tag;
    cabin->AddComponent<Engine::BoxCollider>()->SetSize({1.8f, 0.5f, 4.2f});
    car->CarCollidersParent = colliders->transform();

    const Vector3 places[4] = {{-0.85f, 0.45f, 1.35f}, {0.85f, 0.45f, 1.35f}, {-0.85f, 0.45f, -1.35f}, {0.85f, 0.45f, -1.35f}};
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject* wheelObject = Child(root, "Wheel_" + std::to_string(i), places[i]);
        auto* wheel = wheelObject->AddComponent<Engine::WheelCollider>();
        wheel->radius = 0.4f;
        wheel->suspensionDistance = 0.3f;
        wheel->forwardFriction.stiffness = 1.5f;
        wheel->sidewaysFriction.stiffness = 1.5f;
        // Engine off, the wheels are held as a driver leaving the car holds them: a car set up by
        // a spawn or by the reload of a save stays where it was parked, also on a slope.
        wheel->SetBrakeTorque(CarControlListener::_handBrakeTorque);
        // The model is the wheel's first child; the car copies the wheel's pose onto it.
        GameObject* model = Child(wheelObject, "WheelModel");
        AddShape(model, Engine::PrimitiveType::Cylinder, {0.8f, 0.25f, 0.8f}, Engine::Color(0.08f, 0.08f, 0.08f));
        car->WheelColliders[i] = wheel;
    }

    for (float x : {-0.6f, 0.6f}) {
        GameObject* head = Child(root, x < 0 ? "HeadLight_L" : "HeadLight_R", {x, 0.8f, 2.15f});
        auto* light = head->AddComponent<Engine::Light>();
        light->type = Engine::LightType::Spot;
        light->range = 25.0f;
        head->SetActive(false);
        car->CarLights.emplace_back(head);
    }
    GameObject* back = Child(root, "BackLight", {0.0f, 0.8f, -2.15f});
    AddShape(back, Engine::PrimitiveType::Cube, {1.4f, 0.1f, 0.05f}, Engine::Color(0.9f, 0.05f, 0.05f));
    back->SetActive(false);
    car->BackLight = back;

    car->smokePosition = Child(root, "SmokePosition", {0.0f, 1.0f, 1.7f})->transform();
    car->carSmokePrefab1 = Effect("CarSmoke1", Engine::Color(0.6f, 0.6f, 0.6f, 0.6f), 6.0f, 1.0f, 0.6f);
    car->carSmokePrefab2 = Effect("CarSmoke2", Engine::Color(0.2f, 0.2f, 0.2f, 0.8f), 12.0f, 1.5f, 0.9f);
    car->carFirePrefab = Effect("CarFire", Engine::Color(1.0f, 0.45f, 0.05f, 0.9f), 25.0f, 2.0f, 0.7f);
    car->carExplosionPrefab = Effect("CarExplosion", Engine::Color(1.0f, 0.7f, 0.2f, 1.0f), 0.0f, 8.0f, 1.5f);
    car->carExplosionPrefab->GetComponent<Engine::ParticleSystem>()->loop = false;
    car->carExplosionPrefab->GetComponent<Engine::ParticleSystem>()->bursts.push_back({0.0f, 80});

    car->EngineStart = SynthClip("car_engine_start", 1.2f, 90.0f);
    car->EngineIdle = SynthClip("car_engine_idle", 1.0f, 60.0f);
    car->BrakeSound = SynthClip("car_brake", 0.4f, 900.0f, 0.15f);
    car->HonkSound = SynthClip("car_honk", 0.8f, 420.0f);
    car->crashSound = SynthClip("car_crash", 0.3f, 140.0f, 0.6f);
    car->AudioSources[0] = Source(root, "Audio_Engine", true);
    car->AudioSources[1] = Source(root, "Audio_StartBrake", false);
    car->AudioSources[2] = Source(root, "Audio_Horn", true);
    car->AudioSources[3] = Source(root, "Audio_Crash", false);

    auto* noise = root->AddComponent<NoiseSource>();
    noise->range = 25;
    // The engine noise runs only while the engine does: the car starts and stops the loop.
    noise->playOnStart = false;
    noise->loop = true;
    car->noiseSource = noise;

    // The trunk is its own untagged collider at the back, so the interaction ray tells it from
    // the car's doors; it stands a little proud of the body to be hit first from behind.
    GameObject* trunk = Child(root, "Trunk", {0.0f, 0.95f, -2.05f});
    trunk->AddComponent<Engine::BoxCollider>()->SetSize({1.4f, 0.6f, 0.2f});
    trunk->AddComponent<InteractListener>(InteractListener::ListenerType::Storage);
    auto* storage = trunk->AddComponent<CarStorageItemDatabase>();
    storage->StorageSpace = TrunkSlots;
    car->Storage = storage;
    AddStorageScreen(trunk);

    auto* radio = root->AddComponent<RadioPlayer>();
    GameObject* speaker = GameObject::CreateTemplate("RadioSpeaker");
    auto* speakerSource = speaker->AddComponent<Engine::AudioSource>();
    speakerSource->playOnAwake = false;
    speakerSource->SetSpatialBlend(1.0f);
    radio->RadioSpeakerPrefab = speaker;
    car->RadioPlayer = radio;
    // Every car can be entered, the ones a save or a car point rebuilds as well.
    root->AddComponent<InteractListener>()->_listenerType = InteractListener::ListenerType::VehicleLand;
    return root;
}

GameObject* BuildRadioStation()
{
    GameObject* root = GameObject::Create("RadioStation");
    auto* station = root->AddComponent<RadioStation>();
    station->NoSignalClip = SynthClip("radio_no_signal", 2.5f, 3000.0f, 0.05f);
    station->Tracks = {SynthClip("night_drive", 6.0f, 330.0f, 0.2f), SynthClip("dust_road", 5.0f, 262.0f, 0.2f),
                       SynthClip("last_signal", 7.0f, 392.0f, 0.2f)};
    return root;
}

} // namespace Content
