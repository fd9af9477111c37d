#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

namespace Content {

// The player's animator controller: every parameter movement, the facade and the equipment
// set, timed stand-in clips and the state behaviours that raise their events.
std::shared_ptr<Engine::AnimatorController> PlayerAnimatorController();
// One override of the player's controller per animation family, in the family order.
std::vector<std::shared_ptr<Engine::RuntimeAnimatorController>> PlayerEquipmentAnimators();
// A short synthesised sound: a decaying noise burst, lower for a lower pitch.
std::shared_ptr<Engine::AudioClip> SynthClip(const std::string& name, float seconds, float pitch, unsigned seed);
// The emote names in "Emote" order.
std::vector<std::string> PlayerEmoteNames();

} // namespace Content
