#pragma once

#include "engine/math/Color.h"

#include <memory>
#include <string>

namespace Engine {
class AudioClip;
class GameObject;
}

namespace Content {

// A drivable car: body, four wheel colliders with their models, seats, four audio sources,
// lights, smoke and fire effects, engine noise, radio. Tuned to reach its top speed on flat ground.
Engine::GameObject* BuildDrivableCar(const std::string& name, int seatCount, const Engine::Color& paint);

// A short synthesised tone, so every clip has a real length.
std::shared_ptr<Engine::AudioClip> SynthClip(const std::string& name, float seconds, float frequency, float volume = 0.3f);

// The scene's radio station with three synthesised tracks.
Engine::GameObject* BuildRadioStation();

} // namespace Content
