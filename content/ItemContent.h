#pragma once

#include <filesystem>
#include <string>

namespace Content {

// data/icons/<name>.png: the icon quorvale-tools render-icons made for the item.
std::filesystem::path ItemIconFile(const std::string& itemName);

// Registers the world template "ItemPrefab/<name>" and the icon "ItemIcons/<name>" of every
// item in the game's catalogue. Safe to call more than once.
void RegisterItemContent();

} // namespace Content
