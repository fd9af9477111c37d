#pragma once

#include <string_view>

namespace Engine {
class GameObject;
class Transform;
}
class PlayerInteract;
class PlayerAction;
class PlayerClothing;
class PlayerSetup;

namespace Content {

namespace PlayerLifePaths {
inline constexpr std::string_view SleepScreen = "HUD/Screens/Sleep";
inline constexpr std::string_view SkillRow = "HUD/Screens/SkillRow";
} // namespace PlayerLifePaths

// The sleep screen and the skills screen's row.
void RegisterPlayerLifeContent();
// The player's interaction sounds and its sleep screen.
void AddPlayerLifeParts(PlayerInteract* interact, PlayerAction* action);
// The stand-in body meshes per gender for dressing, and the first-person hide list.
void AddPlayerClothingParts(PlayerClothing* clothing, PlayerSetup* setup);
// The worn-object templates of the catalogue's garments and hair styles.
void RegisterClothingContent();
// On the test ground: ten Wood lying as loot, a crate, a door, a bed, a crafting table and a car.
void AddPlayerLifeProps();
// The progression of the loaded character, one per game scene.
void AddPlayerStats();
// The skills part of the player-stats screen, under its window.
void AddSkillsScreen(Engine::GameObject* screen);

} // namespace Content
