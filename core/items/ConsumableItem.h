/*
 * Declares the item type whose use changes health, hunger and thirst and ends chosen statuses.
 * IItem holds the common data and the fields here hold the effects, which Init fills in, directly
 * or through CreateInstance, and CopyTo passes on only in a full copy.
 */
#pragma once

#include "core/items/IItem.h"
#include "core/types/CharStatusTypes.h"

#include <memory>
#include <string>
#include <vector>

// Food, drink and medicine.
class ConsumableItem : public IItem {
    QV_ASSET(ConsumableItem)

public:
    // An object that has not been through Init still carries the right tag, with zero effects and
    // an empty status list.
    ConsumableItem() { classType = ClassType::ConsumableItem; }

    // Each may be negative.
    int addHealth = 0;
    // An amount above 0 here or in addThirst puts a matching sentence into the description that
    // CreateInstance builds; Init alone adds none.
    int addHunger = 0;
    int addThirst = 0;
    // The statuses that using the item ends.
    std::vector<Global::Types::CharStatusTypes::CharStatusType> removeCharStatusTypes;

    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, int addHealth, int addHunger, int addThirst,
              std::vector<Global::Types::CharStatusTypes::CharStatusType> removeCharStatusTypes,
              float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {},
              int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});
    // The status list has no default, so an item that ends no status passes an empty one.
    static std::shared_ptr<ConsumableItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, int addHealth, int addHunger,
        int addThirst, std::vector<Global::Types::CharStatusTypes::CharStatusType> removeCharStatusTypes,
        float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {},
        int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});

    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};
