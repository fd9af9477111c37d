/*
 * Sets up melee weapons, copies them and gives the stamina change of a use. CreateInstance extends
 * the description and scales the range by weapon size, then Init stores what it receives. A range
 * read back from an existing weapon is therefore already scaled, and passing it through
 * CreateInstance again would scale it twice.
 */
#include "core/items/MeleeItem.h"

#include "core/items/ItemReports.h"
#include "engine/platform/Text.h"

#include <utility>

void MeleeItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, int damage, float rangeMultiplier,
    Global::Types::DamageType::MeleeType meleeType,
    std::vector<Global::Types::HealthType::SubHealthTypes> damageMultiplierType, float durability,
    float animSpeed, ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory,
    std::string metadata)
{
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    // Set after IItem::Init, which would otherwise leave the base class type in place.
    classType = ClassType::MeleeItem;
    // The parameter hides the field of the same name, so without this-> the assignment would only
    // write the parameter to itself.
    this->damage = damage;
    range = rangeMultiplier;
    this->meleeType = meleeType;
    this->damageMultiplierType = std::move(damageMultiplierType);
}

std::shared_ptr<MeleeItem> MeleeItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, int damage, float rangeMultiplier,
    Global::Types::DamageType::MeleeType meleeType,
    std::vector<Global::Types::HealthType::SubHealthTypes> damageMultiplierType, float durability,
    float animSpeed, ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory,
    std::string metadata)
{
    description += "\nMelee weapon for close-ranged combat.";
    using Global::Types::DamageType;
    // Large doubles the range, Medium multiplies it by 1.5, and other sizes keep it. A multiplier
    // of 2 is stored as 4 for Large, 3 for Medium and 2 for Small.
    if (meleeType == DamageType::MeleeType::Large)
        rangeMultiplier *= 2.0f;
    else if (meleeType == DamageType::MeleeType::Medium)
        rangeMultiplier *= 1.5f;
    auto item = Engine::CreateInstance<MeleeItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, damage, rangeMultiplier,
               meleeType, std::move(damageMultiplierType), durability, animSpeed, std::move(prefab),
               std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    return item;
}

void MeleeItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    auto& target = static_cast<MeleeItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
    // The melee fields are all part of the weapon's definition, so a run-time copy ends with the
    // base fields.
    if (IncludeVariatingAtRuntimeOnly) return;
    target.damage = damage;
    target.range = range;
    target.damageMultiplierType = damageMultiplierType;
    target.meleeType = meleeType;
}

int MeleeItem::GetStaminaUsage()
{
    using Global::Types::DamageType;
    // Every case returns, so the code after the switch runs only for a value outside the three
    // sizes. With no default label, a compiler that checks enum switches can warn when a size is
    // added.
    switch (meleeType) {
    case DamageType::MeleeType::Small: return -1;
    case DamageType::MeleeType::Medium: return -2;
    case DamageType::MeleeType::Large: return -3;
    }
    ItemReports::Error("Cannot get stamin usage of item",
                       Engine::Text::Format("An error has occured while getting stamina usage of [{0}].\nMelee "
                                            "Type: [{1}] is not handled",
                                            itemName, Global::Types::EnumText(meleeType)),
                       "GetStaminaUsage");
    return 0;
}

