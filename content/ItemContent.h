#pragma once

namespace Content {

// Registers the world template "ItemPrefab/<name>" and the icon "ItemIcons/<name>" of every
// item in the game's catalogue. Safe to call more than once.
void RegisterItemContent();

} // namespace Content
