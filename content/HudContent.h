#pragma once

#include <string_view>

namespace Content {

// The game canvas with its head-up display and services, the notices, message box, progress
// bar, stand-in screens, the touch-layout editor, the click clips and the interface icons.
// Safe to call more than once.
void RegisterHudContent();

namespace HudPaths {
inline constexpr std::string_view GameCanvas = "HUD/GameCanvas";
inline constexpr std::string_view ToolTip = "HUD/ToolTip";
inline constexpr std::string_view ToolTipFixed = "HUD/ToolTipFixed";
inline constexpr std::string_view ToolTipInteract = "HUD/ToolTipInteract";
inline constexpr std::string_view LevelUpNotification = "HUD/LevelUpNotification";
inline constexpr std::string_view Toast = "HUD/Toast";
inline constexpr std::string_view ProgressBar = "HUD/ProgressBar";
inline constexpr std::string_view AmmoIndicator = "HUD/AmmoIndicator";
inline constexpr std::string_view FrontAttachmentButton = "HUD/FrontAttachmentButton";
inline constexpr std::string_view PauseScreen = "HUD/Screens/Pause";
inline constexpr std::string_view SettingsScreen = "HUD/Screens/Settings";
inline constexpr std::string_view InstructionsScreen = "HUD/Screens/Instructions";
inline constexpr std::string_view CookingScreen = "HUD/Screens/Cooking";
inline constexpr std::string_view PlayerStatsScreen = "HUD/Screens/PlayerStats";
inline constexpr std::string_view LayoutEditor = "HUD/LayoutEditor";
inline constexpr std::string_view LayoutEditorButtons = "HUD/LayoutEditorButtons";
inline constexpr std::string_view ClickSounds = "HUD/Sounds/";   // + Click, Open, Close, Info, Error
inline constexpr std::string_view ButtonSounds = "HUD/Sounds/Button";   // + 0, 1
inline constexpr std::string_view InventoryClip = "HUD/Sounds/Inventory";
} // namespace HudPaths

} // namespace Content
