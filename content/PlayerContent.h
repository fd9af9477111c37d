#pragma once

namespace Content {

// Resource path of the player character's template.
inline constexpr const char* PlayerTemplatePath = "PlayerPrefab/Player";
// Names the player's physics layers and which of them meet.
void RegisterPlayerLayers();
// Registers the player character's template.
void RegisterPlayerContent();

} // namespace Content
