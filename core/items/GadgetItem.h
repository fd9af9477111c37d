/*
 * Declares an item type that differs from the base by its class tag and adds no fields, so Init
 * and CreateInstance take the common arguments only.
 */
#pragma once

#include "core/items/IItem.h"

#include <memory>
#include <string>
#include <vector>

// A gadget held in hand, such as the map.
class GadgetItem : public IItem {
    QV_ASSET(GadgetItem)

public:
    // Gives the tag to an object even before Init has run.
    GadgetItem() { classType = ClassType::GadgetItem; }

    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {},
              ItemSprite icon = {}, int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});
    static std::shared_ptr<GadgetItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, float durability = 100.0f,
        float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
        int indexOnInventory = -1, std::string metadata = {});

    // A field added to this class would have to be copied in this method too, ahead of a check of
    // the flag if it changes in play and after it if it is fixed.
    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};
