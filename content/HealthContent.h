#pragma once

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

class PlayerSetup;

namespace Content {

inline constexpr const char* RagdollTemplatePath = "Ragdolls/Creature";
inline constexpr const char* TreeTemplatePath = "Vegetation/Tree";
inline constexpr const char* CactusTemplatePath = "Vegetation/Cactus";

// Status icons and frames, the status icon template, the stand-in ragdoll and the tree and
// cactus stand-ins.
void RegisterHealthContent();
// The scene's status definitions, read from data/statuses.json.
void AddStatusDatabase(Engine::GameObject* holder);
// The head-up vitals: six bars, three overlays and the status icon row.
void AddStatusDisplay(Engine::Transform* canvas);
// The player's two status handlers, wired into the hub.
void AddPlayerStatusParts(Engine::GameObject* root, PlayerSetup* setup);
// A creature's health and root on a creature template.
void AddCreatureHealth(Engine::GameObject* root, bool zombie, const char* kind);
// A built part's health.
void AddPartHealth(Engine::GameObject* root, bool storage, int maxHealth);

} // namespace Content
