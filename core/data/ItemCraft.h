#pragma once

#include "core/items/IItem.h"

#include <string>
#include <vector>

// A recipe: the product's catalogue name and amount, and the materials as parallel lists.
struct ItemCraft {
    std::string itemName = "Null";
    // Units one craft gives; 0 means the catalogue amount.
    int addAmount = 0;
    std::vector<int> IndexOnDatabase;
    std::vector<int> RequiredAmount;
    std::vector<std::string> RequiredNames;
    std::vector<std::string> RequiredNamesToShow;
    ItemTemplate itemPrefab;
    ItemSprite itemIcon;
    std::string itemNickName = "Null";
};
