/*
 * Describes a ranged weapon as an item type: damage, an ammunition id and one of two attack
 * styles, each with its own setting, a ray range or a projectile template. Init and CreateInstance
 * both come in two overloads, told apart by which of those settings they take. The constructor
 * tags the object with its class type, so code that holds just an IItem can choose the matching
 * concrete type. The EnumTable specialisation at the end lists the attack types for generic enum
 * code.
 */
#pragma once

#include "core/items/IItem.h"

#include <memory>
#include <string>
#include <vector>

// A thrown weapon or a bow.
class RangedItem : public IItem {
    QV_ASSET(RangedItem)

public:
    // A member added here also needs a row in the EnumTable below, since code that searches the
    // table finds only the values listed there.
    enum class AttackType : std::int32_t {
        Raycast = 0,
        Projectile = 1,
    };

    RangedItem() { classType = ClassType::RangedItem; }

    int damage = 0;
    // Catalogue id of the ammunition it uses.
    int ammoID = 0;
    AttackType attackType = AttackType::Raycast;
    float rayCastRange = 0.0f;
    ItemTemplate projectile;
    float explosionRange = 0.0f;

    // The sixteenth argument picks the overload: a float range here, an item template in the next
    // one. attackType is passed separately, so the caller has to keep it in step with that choice.
    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, int damage, int ammoID, AttackType attackType, float rayCastRange,
              float ExplosionRange, float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {},
              ItemSprite icon = {}, int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});
    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, int damage, int ammoID, AttackType attackType, ItemTemplate projectile,
              float ExplosionRange, float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {},
              ItemSprite icon = {}, int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});
    // The trailing defaults describe a single unit with index -1, the lowest index the save
    // records accept.
    static std::shared_ptr<RangedItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, int damage, int ammoID,
        AttackType attackType, float rayCastRange, float ExplosionRange, float durability = 100.0f,
        float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
        int indexOnInventory = -1, std::string metadata = {});
    static std::shared_ptr<RangedItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, int damage, int ammoID,
        AttackType attackType, ItemTemplate projectile, float ExplosionRange, float durability = 100.0f,
        float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
        int indexOnInventory = -1, std::string metadata = {});

    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};

// Member names for messages and descriptions.
namespace Global::Types {

// A specialisation has to stand in the namespace of its primary template and be visible before the
// first use of the table for this enum.
template <>
struct EnumTable<RangedItem::AttackType> {
    using E = RangedItem::AttackType;
    // The array size is deduced from the rows, so a new row needs no count. Deduction requires the
    // rows to share one type, here a pair of enum and string_view.
    static constexpr std::array members{
        std::pair{E::Raycast, std::string_view("Raycast")},
        std::pair{E::Projectile, std::string_view("Projectile")},
    };
};

} // namespace Global::Types
