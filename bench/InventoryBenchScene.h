#pragma once

// The container screen with a 40-slot player grid, a 40-slot crate grid and the hotkey bar, in
// a unit of its own: the storage model and the UI text cannot meet in one source.
namespace InventoryBench {

// Needs the head-up content registered and the game canvas made.
void Build();
// One drag step of a pressed inventory icon.
void Drag(float t);
// Drops an item from the inventory onto the crate, or back: both grids are rebuilt.
void Drop();

} // namespace InventoryBench
