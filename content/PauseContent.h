#pragma once

#include <string_view>

namespace Engine {
class GameObject;
}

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
// Adds the transition effect to the game canvas.
void AddSceneTransition(Engine::GameObject* gameCanvas);

} // namespace Content
