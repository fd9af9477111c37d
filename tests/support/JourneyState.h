#pragma once

#include "engine/math/Vector3.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace JourneySupport {

// What a saved game must bring back: taken when the first run saves, checked once the second
// run has loaded the character again.
struct Snapshot {
    Engine::Vector3 player;
    // "name x amount" per inventory slot, "-" for an empty one.
    std::vector<std::string> slots;
    // "template at x y z" per part the player built.
    std::vector<std::string> builtParts;
    bool hasCar = false;
    Engine::Vector3 carPosition;
    Engine::Vector3 carEuler;
    int carFuel = 0;
    int totalDays = 0;
    int health = 0;
    int hunger = 0;
    int thirst = 0;
};

// The running game's state; nullopt without a player.
std::optional<Snapshot> TakeSnapshot(const Engine::Vector3& carNear);
bool WriteSnapshot(const std::filesystem::path& file, const Snapshot& snapshot, std::string& error);
std::optional<Snapshot> ReadSnapshot(const std::filesystem::path& file, std::string& error);
// One line per difference; empty when the game holds what was saved.
std::vector<std::string> CompareSnapshots(const Snapshot& saved, const Snapshot& now);

// Units of the named item in the player's inventory.
int InventoryCount(std::string_view item);
// The inventory screen's icon of the named item, the last one shown; null when none is shown.
Engine::GameObject* FindItemIcon(std::string_view item);

// Units of cooked foods of any kind ("X_Cooked") in the player's inventory.
int CookedCount();

// The driven car nearest to the point, as its position; nullopt without cars.
std::optional<Engine::Vector3> NearestCar(const Engine::Vector3& from);

} // namespace JourneySupport
