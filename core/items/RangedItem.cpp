/*
 * Sets up and copies ranged weapons in two forms, one given a ray range and the other a projectile
 * template. Init and CreateInstance each have an overload per form, told apart by whether a float
 * or an ItemTemplate follows attackType. The projectile Init runs the ray one first, so the shared
 * fields are assigned in a single place.
 */
#include "core/items/RangedItem.h"


#include <utility>

// Leaves projectile alone, so an item set up again through this form keeps the template it already
// had.
void RangedItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, int damage, int ammoID, AttackType attackType, float rayCastRange,
    float ExplosionRange, float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon,
    int currentAmount, int indexOnInventory, std::string metadata)
{
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    // Must come after IItem::Init, which resets the class type to the base value.
    classType = ClassType::RangedItem;
    this->damage = damage;
    this->ammoID = ammoID;
    this->attackType = attackType;
    this->rayCastRange = rayCastRange;
    // This parameter differs from the field in its first letter, so it does not hide it and needs
    // no this->.
    explosionRange = ExplosionRange;
}

// No parameter is called rayCastRange here, so the name in the call below means the field. Being a
// float, it selects the ray overload, which writes the field's current value back to itself.
void RangedItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, int damage, int ammoID, AttackType attackType, ItemTemplate projectile,
    float ExplosionRange, float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon,
    int currentAmount, int indexOnInventory, std::string metadata)
{
    // The projectile form leaves the ray range as it is.
    Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight, addAmount,
         maxStack, isStackable, isEquippable, type, animType, damage, ammoID, attackType, rayCastRange,
         ExplosionRange, durability, animSpeed, std::move(prefab), std::move(icon), currentAmount,
         indexOnInventory, std::move(metadata));
    // The ray overload does not set the projectile, so it is stored here. The parameter hides the
    // field, hence this->.
    this->projectile = std::move(projectile);
}

std::shared_ptr<RangedItem> RangedItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, int damage, int ammoID,
    AttackType attackType, float rayCastRange, float ExplosionRange, float durability, float animSpeed,
    ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory, std::string metadata)
{
    auto item = Engine::CreateInstance<RangedItem>();
    // The float rayCastRange selects the ray overload of Init. The description goes through
    // unchanged, whereas the melee, plant and material factories add a sentence to it.
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, damage, ammoID, attackType,
               rayCastRange, ExplosionRange, durability, animSpeed, std::move(prefab), std::move(icon),
               currentAmount, indexOnInventory, std::move(metadata));
    return item;
}

std::shared_ptr<RangedItem> RangedItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, int damage, int ammoID,
    AttackType attackType, ItemTemplate projectile, float ExplosionRange, float durability, float animSpeed,
    ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory, std::string metadata)
{
    auto item = Engine::CreateInstance<RangedItem>();
    // Passing an ItemTemplate after attackType selects the projectile overload. The object is new,
    // so its ray range stays at the value it was constructed with.
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, damage, ammoID, attackType,
               std::move(projectile), ExplosionRange, durability, animSpeed, std::move(prefab), std::move(icon),
               currentAmount, indexOnInventory, std::move(metadata));
    return item;
}

void RangedItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    // CanCopyTo has matched the exact classes, which makes this cast valid.
    auto& target = static_cast<RangedItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
    // The ranged fields are all definition data, so a run-time copy carries the base fields and
    // nothing more.
    if (IncludeVariatingAtRuntimeOnly) return;
    target.damage = damage;
    target.ammoID = ammoID;
    target.attackType = attackType;
    // The ray range and the projectile are both copied, whichever form set the item up, so the
    // target keeps neither from its earlier contents.
    target.rayCastRange = rayCastRange;
    target.projectile = projectile;
    target.explosionRange = explosionRange;
}
