#pragma once

#include <string_view>

class IItem;
class PlayerSetup;

namespace Engine {
class GameObject;
class RectTransform;
}

namespace Content {

inline constexpr std::string_view CraftingTableScreenPath = "UI/CraftingTableScreen";
inline constexpr std::string_view CookingScreenPath = "UI/CookingScreen";

// The crafting-table and cooking screens.
void RegisterCraftingContent();
Engine::GameObject* BuildCraftingTableScreen();
Engine::GameObject* BuildCookingScreen();
// The head-up radio panel's toggle and track carousel, on the hub's radio panel.
void AddRadioPanel(Engine::RectTransform* panel);
// On the test ground: a drivable car, a crafting table, a campfire under a cooking spot, a farm
// plot, a wall to crash into and the radio station. `ground` is the ground's top.
void AddCarsAndCraftingProps(float ground);
// A seed's in-hand parts: its planting handler with the plant kind of data/plants.json named
// like the seed before its "_" (a kind not listed leaves the blank kind, which refuses to plant).
void AddSeedInHandParts(Engine::GameObject* root, const IItem& seed);
// The player's cooking and planting parts, on the player template's root, bound to its hub.
void AddPlayerCampParts(Engine::GameObject* root, PlayerSetup* setup);

} // namespace Content
