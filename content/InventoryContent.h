#pragma once

#include <string_view>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Content {

// The inventory and container screens, their slot and icon templates, the hotkey bar and the
// player information page. Safe to call more than once.
void RegisterInventoryContent();
// The hotkey bar on the head-up display; hotkeys 0 and 1 take weapons only.
Engine::GameObject* AddHotkeyBar(Engine::Transform* canvasRoot);
// Puts the player information page beside the skills on the player-stats screen, one tab each.
void AddPlayerInfoTab(Engine::GameObject* screen);
// Lets the player's interaction open and close the container screen of a storage object.
void AddStorageScreen(Engine::GameObject* storageObject);

namespace InventoryPaths {
inline constexpr std::string_view InventoryScreen = "Inventory/Screens/Inventory";
inline constexpr std::string_view ContainerScreen = "Inventory/Screens/Container";
inline constexpr std::string_view PlayerInfoPage = "Inventory/Screens/PlayerInfo";
inline constexpr std::string_view InventorySlot = "Inventory/InventorySlot";
inline constexpr std::string_view StorageSlot = "Inventory/StorageSlot";
inline constexpr std::string_view ItemIcon = "Inventory/ItemIcon";
inline constexpr std::string_view HotkeyIcon = "Inventory/HotkeyIcon";
inline constexpr std::string_view InfoText = "Inventory/Info/Text";
inline constexpr std::string_view InfoMeter = "Inventory/Info/Meter";
inline constexpr std::string_view InfoTemperature = "Inventory/Info/Temperature";
inline constexpr std::string_view InfoStatus = "Inventory/Info/Status";
inline constexpr std::string_view InfoNoStatus = "Inventory/Info/NoStatus";
} // namespace InventoryPaths

} // namespace Content
