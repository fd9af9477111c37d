#pragma once

#include <cstdint>

// The kind of a grid, slot or icon; CanvasUIManager::ItemSlotType names it.
enum class CanvasItemSlotType : std::int32_t {
    None = 0,
    Inventory = 1,
    Storage = 2,
    Hotkey = 3,
    Clothing = 4,
    Trash = 5,
};
