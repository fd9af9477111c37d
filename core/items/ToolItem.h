/*
 * Declares an item with a charge that is spent up to a per-tool maximum, next to settings for
 * power, reach and time per use. Init and CreateInstance take the maximum but no current charge,
 * because a new tool starts full. The class type set in the constructor lets code that holds an
 * IItem pick the right concrete type.
 */
#pragma once

#include "core/items/IItem.h"

#include <memory>
#include <string>
#include <vector>

// A tool whose uses draw on a charge (a fuel can, a repair kit).
class ToolItem : public IItem {
    QV_ASSET(ToolItem)

public:
    ToolItem() { classType = ClassType::ToolItem; }

    // What one use delivers, e.g. fuel for a car.
    int toolPower = 0;
    // The charge left. This is the one tool field that save records store;
    // ToolItemSerializer::KeepInRange limits it to the range 0 to toolMaxValue.
    int toolCurrentValue = 0;
    int toolMaxValue = 0;
    float toolRange = 0.0f;
    // Seconds of one use.
    float toolShootDelay = 0.0f;

    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, int toolPower, int toolMaxValue, float toolRange, float toolShootDelay,
              float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {},
              int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});
    static std::shared_ptr<ToolItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, int toolPower, int toolMaxValue,
        float toolRange, float toolShootDelay, float durability = 100.0f, float animSpeed = 1.0f,
        ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1, int indexOnInventory = -1,
        std::string metadata = {});

    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};
