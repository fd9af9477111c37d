/*
 * Declares the close-combat item: the base record plus damage, range, size and a list of health
 * types. Weapons are normally made with CreateInstance, which adjusts the range before it calls
 * Init.
 */
#pragma once

#include "core/items/IItem.h"
#include "core/types/DamageType.h"
#include "core/types/HealthType.h"

#include <memory>
#include <string>
#include <vector>

// A melee weapon.
class MeleeItem : public IItem {
    QV_ASSET(MeleeItem)

public:
    // Replaces the base default, so a record made without Init still reports the right class.
    MeleeItem() { classType = ClassType::MeleeItem; }

    int damage = 0;
    // The range after scaling by CreateInstance, not the multiplier passed to it.
    float range = 0.0f;
    std::vector<Global::Types::HealthType::SubHealthTypes> damageMultiplierType;
    Global::Types::DamageType::MeleeType meleeType{};

    // Hides IItem::Init, which is not virtual. A call through an IItem pointer runs the base
    // version, leaving the melee fields untouched and classType set to IItem.
    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, int damage, float rangeMultiplier,
              Global::Types::DamageType::MeleeType meleeType,
              std::vector<Global::Types::HealthType::SubHealthTypes> damageMultiplierType,
              float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {},
              int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});
    // Hides the base factories, so an empty-slot placeholder has to be requested as
    // IItem::CreateInstance.
    static std::shared_ptr<MeleeItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, int damage,
        float rangeMultiplier, Global::Types::DamageType::MeleeType meleeType,
        std::vector<Global::Types::HealthType::SubHealthTypes> damageMultiplierType, float durability = 100.0f,
        float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
        int indexOnInventory = -1, std::string metadata = {});


    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
    // -1, -2 or -3 by size; an unknown size is reported and costs nothing.
    int GetStaminaUsage() override;
};
