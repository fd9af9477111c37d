#pragma once

#include <string_view>

class SettingsManager;

namespace Engine {
class GameObject;
class RectTransform;
class Button;
} // namespace Engine

namespace Content {

namespace PausePaths {
inline constexpr std::string_view LeaveQuestion = "HUD/Screens/LeaveQuestion";
inline constexpr std::string_view TransitionImage = "HUD/TransitionImage";
} // namespace PausePaths

// The pause screen with its buttons, the leave-to-menu question, the instructions screen and
// the transition image laid over the game canvas after a load.
void RegisterPauseTemplates();
Engine::GameObject* BuildPauseScreen();
Engine::GameObject* BuildInstructionsScreen();
// The settings model's switches, auto-save text and Defaults button on `panel`, shown by
// `model` (on `panel` or above it) and bound to it whenever the panel (or a copy of it) wakes.
void AddSettingsControls(Engine::RectTransform* panel, SettingsManager* model);
// The in-game settings screen the canvas hub opens from the pause screen: the settings with
// Save and Back.
Engine::GameObject* BuildGameSettingsScreen();
// Adds the transition effect to the game canvas.
void AddSceneTransition(Engine::GameObject* gameCanvas);

} // namespace Content
