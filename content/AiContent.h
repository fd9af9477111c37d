#pragma once

namespace Engine {
class GameObject;
}
class PlayerSetup;

namespace Content {

inline constexpr const char* ExplosionEffectPath = "Effects/Explosion";
inline constexpr const char* ExplosionAreaPath = "Effects/ExplosionArea";
inline constexpr const char* SmokeAreaPath = "Effects/SmokeArea";
inline constexpr const char* FireAreaPath = "Effects/FireArea";
inline constexpr const char* GlobProjectilePath = "Projectiles/Glob";

// Sight spheres (16) and sight triggers (17) meet each other and nothing else.
void RegisterAiLayers();
// The effects and areas explosions, smoke and fire leave, and the creatures' projectiles.
void RegisterAiContent();
// The body, agent, animator, sounds, brain values, attack and sight parts of the creature `kind`
// on a template that already has its health, brain and root (zombies and animals).
void AddAiParts(Engine::GameObject* root, const char* kind);
// The marker collider creatures see and hear the player by.
void AddPlayerSightTrigger(Engine::GameObject* player, PlayerSetup* setup);
// The game scene's noise broadcaster.
void AddAiGameSceneParts();
// Where the field's first zombie point stands.
inline constexpr float AiFieldZombiePoint[3] = {25.0f, 12.5f, 100.0f};
// A field beside the test ground with a baked navigation mesh, zombie points with their
// zombies and a few animals.
void AddAiTestGround();

} // namespace Content
