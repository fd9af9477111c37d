/*
 * Declares an item that holds a number of units up to a capacity, on top of the common IItem data.
 * The type keeps the numbers but has no method to add or take units, so other code does that
 * through the public fields.
 */
#pragma once

#include "core/items/IItem.h"

#include <memory>
#include <string>
#include <vector>

// A box of units, such as an ammunition box (its cartridges are in usedSpace).
class FillerItem : public IItem {
    QV_ASSET(FillerItem)

public:
    FillerItem() { classType = ClassType::FillerItem; }

    // Written by CopyTo in both modes, while maxSpace and deleteIfEmpty follow only in a full
    // copy.
    int usedSpace = 0;
    int maxSpace = 0;
    // The box leaves the storage when emptied.
    bool deleteIfEmpty = false;

    // usedSpace comes before maxSpace; both are int, so a swapped pair compiles unnoticed.
    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, int usedSpace, int maxSpace, bool deleteIfEmpty, float durability = 100.0f,
              float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
              int indexOnInventory = -1, std::string metadata = {});
    static std::shared_ptr<FillerItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, int usedSpace, int maxSpace,
        bool deleteIfEmpty, float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {},
        ItemSprite icon = {}, int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});

    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};
