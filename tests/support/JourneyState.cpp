/*
 * Captures the running game as a Snapshot, stores it as JSON, and lists how two snapshots differ.
 * TakeSnapshot reads live singletons and scans the runtime's objects; WriteSnapshot and
 * ReadSnapshot carry the result between processes under the same keys; CompareSnapshots then
 * allows small shifts in positions and the car's heading but wants slots, fuel, days and vitals
 * exact. A new Snapshot field has to be added to these four functions to be checked. The remaining
 * lookups answer single questions about the live game and keep nothing between calls.
 */
#include "support/JourneyState.h"

#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "game/player/PlayerSetup.h"
#include "save/WorldDataWrapper.h"
#include "ui/items/InventoryItemDesc.h"
#include "world/building/BuildingDescription.h"
#include "world/time/DayTimeManager.h"
#include "world/vehicles/CarControlListener.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace JourneySupport {

namespace {

using Engine::Vector3;

nlohmann::json ToJson(const Vector3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Throws on a wrong shape, and the JSON library throws on a value that is not a number;
// ReadSnapshot catches both.
Vector3 FromJson(const nlohmann::json& j)
{
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("a point needs three numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Templates and inactive objects are passed over, so a stored prefab is never taken for a car in
// the world. The comparison is strict, so of two cars equally far the first in the scan wins. Null
// when there is none.
CarControlListener* NearestCarListener(const Vector3& from)
{
    CarControlListener* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Engine::GameObject* go : Engine::Runtime::AllObjects()) {
        if (go->IsTemplate() || !go->activeInHierarchy()) continue;
        auto* car = go->GetComponent<CarControlListener>();
        if (car == nullptr) continue;
        const float d = Vector3::Distance(go->transform()->position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = car;
        }
    }
    return best;
}

// Angles in [0, 360) compared the short way round.
float AngleApart(float a, float b)
{
    // 359 and 2 are 357 apart by subtraction; that is over 180, so the answer is 360 - 357 = 3.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

} // namespace

// Adds up the amounts over the slots, since one item can fill several stacks: stacks of 20 and 5
// give 25. Null slots are passed over, and without an inventory the count is 0.
int InventoryCount(std::string_view item)
{
    int count = 0;
    if (PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get())
        for (const auto& slot : inventory->CurrentItems())
            if (slot && slot->itemName == item) count += slot->currentAmount;
    return count;
}

// Which animal a pen gives is the roll's, so any cooked meat counts.
int CookedCount()
{
    int count = 0;
    if (PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get())
        for (const auto& slot : inventory->CurrentItems())
            if (slot && slot->itemName.ends_with("_Cooked")) count += slot->currentAmount;
    return count;
}

Engine::GameObject* FindItemIcon(std::string_view item)
{
    Engine::GameObject* found = nullptr;
    for (Engine::GameObject* go : Engine::Runtime::AllObjects()) {
        if (go->IsTemplate() || !go->activeInHierarchy()) continue;
        const auto* icon = go->GetComponent<InventoryItemDesc>();
        // The scan goes on after a match, so a later icon of the same item replaces an earlier
        // one.
        if (icon != nullptr && icon->ItemDescription && icon->ItemDescription->itemName == item) found = go;
    }
    return found;
}

std::optional<Vector3> NearestCar(const Vector3& from)
{
    if (CarControlListener* car = NearestCarListener(from)) return car->transform()->position();
    return std::nullopt;
}

// carNear decides which car is recorded, so two snapshots speak of the same car only if their
// points lead to the same nearest one. Without an inventory, clock or health component the
// matching fields keep their defaults of an empty list or 0; only a missing player makes the whole
// call fail.
std::optional<Snapshot> TakeSnapshot(const Vector3& carNear)
{
    PlayerSetup* player = PlayerSetup::Instance.Get();
    if (player == nullptr) return std::nullopt;
    Snapshot s;
    s.player = player->transform()->position();
    // Empty slots are written too, so a position in the list is the slot number that
    // CompareSnapshots reports. A slot also counts as empty when its item has no name, is named
    // "Null" or has an amount of 0.
    if (PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get())
        for (const auto& slot : inventory->CurrentItems())
            s.slots.push_back(slot && !slot->itemName.empty() && slot->itemName != "Null" && slot->currentAmount > 0
                                  ? fmt::format("{} x {}", slot->itemName, slot->currentAmount)
                                  : std::string("-"));
    for (Engine::GameObject* go : Engine::Runtime::AllObjects()) {
        if (go->IsTemplate() || !go->activeInHierarchy()) continue;
        const auto* part = go->GetComponent<BuildingDescription>();
        // Parts still in preview and generated ones are no work of the player's and stay out of
        // the list.
        if (part == nullptr || part->buildingState == BuildingDescription::BuildingState::Generated ||
            part->buildingState == BuildingDescription::BuildingState::Preview)
            continue;
        const Vector3 at = go->transform()->position();
        const std::string item = part->itemDescription ? part->itemDescription->itemName : go->name;
        // One decimal absorbs small float drift after a load: 1.02 and 0.98 both become 1.0.
        s.builtParts.push_back(fmt::format("{} at {:.1f} {:.1f} {:.1f}", item, at.x, at.y, at.z));
    }
    // Scan order may differ between two processes, and CompareSnapshots compares the lists entry
    // by entry, so both need the same sorted order.
    std::sort(s.builtParts.begin(), s.builtParts.end());
    if (CarControlListener* car = NearestCarListener(carNear)) {
        s.hasCar = true;
        s.carPosition = car->transform()->position();
        s.carEuler = car->transform()->eulerAngles();
        s.carFuel = car->carFuel;
    }
    if (DayTimeManager* clock = DayTimeManager::Instance.Get(); clock != nullptr && clock->WorldData)
        s.totalDays = clock->WorldData->TotalDays;
    if (const PlayerHealth* health = player->CharacterHealth.Get()) {
        s.health = health->CurrentHealth();
        s.hunger = health->CurrentHunger();
        s.thirst = health->CurrentThirst();
    }
    return s;
}

bool WriteSnapshot(const std::filesystem::path& file, const Snapshot& s, std::string& error)
{
    nlohmann::json j;
    j["player"] = ToJson(s.player);
    j["slots"] = s.slots;
    j["builtParts"] = s.builtParts;
    j["hasCar"] = s.hasCar;
    j["carPosition"] = ToJson(s.carPosition);
    j["carEuler"] = ToJson(s.carEuler);
    j["carFuel"] = s.carFuel;
    j["totalDays"] = s.totalDays;
    // Stored as a bare array; ReadSnapshot takes the values back by position, so this order must
    // stay health, hunger, thirst.
    j["vitals"] = {s.health, s.hunger, s.thirst};
    return Engine::FileSystem::WriteAllTextAtomic(file, j.dump(2), &error);
}

std::optional<Snapshot> ReadSnapshot(const std::filesystem::path& file, std::string& error)
{
    auto text = Engine::FileSystem::ReadAllText(file, 1u << 20, &error);
    if (!text) return std::nullopt;
    // Bad JSON, a missing key and a wrong type all throw. They end in one message that names the
    // file, and a half-filled snapshot never reaches the caller.
    try {
        const auto j = nlohmann::json::parse(*text);
        Snapshot s;
        s.player = FromJson(j.at("player"));
        s.slots = j.at("slots").get<std::vector<std::string>>();
        s.builtParts = j.at("builtParts").get<std::vector<std::string>>();
        s.hasCar = j.at("hasCar").get<bool>();
        s.carPosition = FromJson(j.at("carPosition"));
        s.carEuler = FromJson(j.at("carEuler"));
        s.carFuel = j.at("carFuel").get<int>();
        s.totalDays = j.at("totalDays").get<int>();
        const auto vitals = j.at("vitals").get<std::vector<int>>();
        // Checked before the indexing below, which has no bounds check of its own.
        if (vitals.size() != 3) throw std::runtime_error("vitals need three numbers");
        s.health = vitals[0];
        s.hunger = vitals[1];
        s.thirst = vitals[2];
        return s;
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

std::vector<std::string> CompareSnapshots(const Snapshot& saved, const Snapshot& now)
{
    std::vector<std::string> out;
    auto point = [](const Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); };
    if (Vector3::Distance(saved.player, now.player) > 0.5f)
        out.push_back("the player stands at " + point(now.player) + ", saved at " + point(saved.player));
    // Runs to the longer list, so a changed slot count shows up: with 20 saved and 18 now, slots
    // 18 and 19 are compared against "(no slot)".
    const std::size_t slots = std::max(saved.slots.size(), now.slots.size());
    for (std::size_t i = 0; i < slots; ++i) {
        const std::string a = i < saved.slots.size() ? saved.slots[i] : "(no slot)";
        const std::string b = i < now.slots.size() ? now.slots[i] : "(no slot)";
        if (a != b) out.push_back(fmt::format("inventory slot {} holds {}, saved with {}", i, b, a));
    }
    // Each entry holds the position as well as the name, so a part that moved is a difference even
    // when the counts agree.
    if (saved.builtParts != now.builtParts)
        out.push_back(fmt::format("{} built part(s) stand, {} were saved", now.builtParts.size(), saved.builtParts.size()));
    // Position, heading and fuel are compared only if both snapshots have a car; otherwise one
    // side would hold mere defaults.
    if (saved.hasCar != now.hasCar) {
        out.push_back(now.hasCar ? "a car appeared" : "the car is gone");
    } else if (saved.hasCar) {
        if (Vector3::Distance(saved.carPosition, now.carPosition) > 0.5f)
            out.push_back("the car stands at " + point(now.carPosition) + ", saved at " + point(saved.carPosition));
        // Only the turn about the vertical axis is checked. Saved at 358 and now at 2 is 4 degrees
        // apart and passes.
        if (AngleApart(saved.carEuler.y, now.carEuler.y) > 5.0f)
            out.push_back(fmt::format("the car faces {:.1f} degrees, saved at {:.1f}", now.carEuler.y, saved.carEuler.y));
        if (saved.carFuel != now.carFuel)
            out.push_back(fmt::format("the car holds {} fuel, saved with {}", now.carFuel, saved.carFuel));
    }
    if (saved.totalDays != now.totalDays)
        out.push_back(fmt::format("day {} after loading, saved on day {}", now.totalDays, saved.totalDays));
    if (saved.health != now.health || saved.hunger != now.hunger || saved.thirst != now.thirst)
        out.push_back(fmt::format("vitals {}/{}/{} (health/hunger/thirst), saved {}/{}/{}", now.health, now.hunger,
                                  now.thirst, saved.health, saved.hunger, saved.thirst));
    return out;
}

} // namespace JourneySupport
