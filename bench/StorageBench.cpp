/*
 * Times a pseudo-random stream of inventory changes on a small hand-made catalogue. The fixture
 * builds the whole world in its constructor and shuts the runtime down in its destructor, so its
 * pointers are good only while it lives. The benchmark draws item ids, amounts and slot numbers
 * from one generator, applies a block of operations, then steps the engine once. The inventory is
 * not reset between iterations, so each one continues from the contents the previous one left.
 */
#include "core/data/ItemDatabase.h"
#include "core/items/FillerItem.h"
#include "core/items/GunItem.h"
#include "core/items/MaterialItem.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"
#include "ui/storage/InventoryManager.h"
#include "ui/tooltips/ToolTipManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

namespace {

using IT = IItem::ItemType;
using AT = IItem::AnimType;

// A game-like inventory: 40 slots, a weight listener, the inventory screen, the hotkey bar and
// the tooltip service, so every change pays the weight sum and the redraw.
struct InventoryWorld {
    ItemDatabase* catalogue = nullptr;
    PlayerItemsDatabase* inventory = nullptr;

    InventoryWorld()
    {
        // Removes whatever an earlier benchmark in this process left, so only the objects made
        // below exist.
        Engine::Runtime::Shutdown();
        catalogue = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>(std::filesystem::path{});
        // The ids 0 to 4 equal the positions in this list, and the benchmark draws them with
        // next(5). An item added here is never picked until that bound grows too. Id 2, the light
        // ammo, is also named directly by the filler operation.
        catalogue->items = {
            MaterialItem::CreateInstance(0, "Wood", "Wood", "", 3, 0.5f, 1, 10, true, false, IT::Material, AT::None),
            MaterialItem::CreateInstance(1, "Nails", "Nails", "", 3, 0.05f, 5, 50, true, false, IT::Material, AT::None),
            FillerItem::CreateInstance(2, "Ammunition_Light", "Light Ammo", "", 3, 0.4f, 1, 1, false, false, IT::Filler,
                                       AT::None, 30, 30, false),
            GunItem::CreateInstance(3, "Pistol_10mm", "10mm Pistol", "", 3, 1.2f, 1, 1, false, true, IT::Weapon_Gun,
                                    AT::Ranged_Handgun, 25, 7, 12, 80.0f, 0.25f, 1.5f, GunItem::AmmoType::light, {2},
                                    {}, {}, {}, {}, -1, -1, -1, -1, -1),
            MaterialItem::CreateInstance(4, "Stone", "Stone", "", 3, 1.0f, 1, 5, true, false, IT::Material, AT::None),
        };
        // The tooltips, the screen and the hotkey bar are created before the inventory, so they
        // already exist when its slots are set up.
        Engine::GameObject::Create("Canvas")->AddComponent<ToolTipManager>();
        Engine::GameObject::Create("InventoryScreen")->AddComponent<InventoryManager>();
        auto* bar = Engine::GameObject::Create("Hotkeys")->AddComponent<InventoryHotKeysManager>();
        for (int i = 0; i < bar->HotKeysCount; ++i) {
            auto* slot = Engine::GameObject::Create("Hotkey")->AddComponent<ItemSlot_Hotkey>();
            slot->ContainerId = i;
            bar->RegisterHotkey(slot);
        }
        inventory = Engine::GameObject::Create("Player")->AddComponent<PlayerItemsDatabase>();
        // Set before the placeholders are made. The benchmark indexes CurrentItems() with next(40)
        // and no range check, so the list must hold at least 40 entries.
        inventory->StorageSpace = 40;
        inventory->InitializeItemPlaceholders();
        inventory->WeightCap = 60.0f;
        inventory->OnOverEncumbered.AddListener([](const auto& args) { benchmark::DoNotOptimize(args.Weight); });
    }
    ~InventoryWorld() { Engine::Runtime::Shutdown(); }
};

void BM_InventoryMixedOperations(benchmark::State& state)
{
    InventoryWorld world;
    PlayerItemsDatabase& inventory = *world.inventory;
    const int operations = static_cast<int>(state.range(0));
    // Fixed, so every call of this function starts from the same point of the sequence.
    std::uint32_t seed = 12345;
    // The multiplication wraps at 32 bits, which is well defined for unsigned values. The shift
    // drops the lowest bits, which repeat after very few steps in this kind of generator; next(8)
    // would otherwise depend on just three of them. From 12345 the seed becomes 87628868, shifted
    // 342300, and 342300 % 8 = 4, so the first operation is case 4.
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % below);
    };
    for (auto _ : state) {
        for (int op = 0; op < operations; ++op) {
            // Adding has two of the eight cases, so it comes up about twice as often as any other
            // operation. The default is reached by 7 alone.
            switch (next(8)) {
            case 0:
            case 1: inventory.AddItem(next(5), 1 + next(12)); break;
            case 2: inventory.ChangeIndex(next(40), next(40)); break;
            case 3: inventory.RemoveItem(next(5), 1 + next(8)); break;
            case 4: {
                const auto& record = inventory.CurrentItems()[static_cast<std::size_t>(next(40))];
                // The copied pointer keeps the item alive during the call, while record is only a
                // reference into the list that the call changes.
                if (!record->IsNull()) inventory.RemoveItem(std::shared_ptr<IItem>(record), 1, true);
                break;
            }
            case 5: benchmark::DoNotOptimize(inventory.GetAndRemoveFillerUsedSpace(2, 1 + next(12), false)); break;
            case 6: benchmark::DoNotOptimize(inventory.CheckIfItemOwned(next(5))); break;
            default: inventory.RemoveItemOnIndex(next(40)); break;
            }
        }
        // The frame that ends the replaced tooltips.
        Engine::Runtime::Step(0.016f);
    }
    // Reports the rate per single operation, with 10,000 of them in an iteration.
    state.SetItemsProcessed(state.iterations() * operations);
    state.counters["slots"] = static_cast<double>(inventory.CurrentItems().size());
}
BENCHMARK(BM_InventoryMixedOperations)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
