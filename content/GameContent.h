#pragma once

#include <string>

namespace Content {

inline constexpr const char* LoadingScreenTemplatePath = "UI/LoadingScreen";
inline constexpr const char* RespawnWindowTemplatePath = "UI/RespawnWindow";

// The character and world the stand-in menu plays.
inline constexpr const char* StandInCharacterName = "Survivor";
inline constexpr const char* StandInOccupation = "Farmer";

// Registers scenes 0 to 3 and the templates they use.
void RegisterGameContent();
// The run's persistent services ("GameManager"): the loader, the gameplay manager and the ads
// service. Made once, by whichever scene is built first.
void EnsureGameManager();
// Writes the scene hand-over for the stand-in character and, when its world has no record yet,
// the world's first record.
void PrepareStandInWorld();
// Starts the run at a build index: the game scene goes through the loader with its map.
void LoadStartScene(int buildIndex);

} // namespace Content
