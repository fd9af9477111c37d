#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// Resource path of the bubbles made when the player dives.
inline constexpr const char* BubblesTemplatePath = "Effects/Bubbles";

// The player's locomotion parts on the player template: event bus and animator facade on the
// model, the animator controller and its overrides, the second body collider, the vault probes
// and the movement's sounds and curve.
void AddPlayerLocomotion(Engine::GameObject* player);
void RegisterLocomotionContent();

} // namespace Content
