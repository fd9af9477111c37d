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
// The frost overlay's own transparency, which its fade multiplies: the middle of the view stays
// clear within FrostClearRadius (of the half screen) and the edges frost over.
inline constexpr float FrostCentreAlpha = 0.1f;
inline constexpr float FrostEdgeAlpha = 0.85f;
inline constexpr float FrostClearRadius = 0.35f;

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
