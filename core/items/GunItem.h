#pragma once

#include "core/items/IItem.h"

#include <memory>
#include <string>
#include <vector>

// A gun with its loaded shots and attachment slots (catalogue ids, -1 for none).
class GunItem : public IItem {
    QV_ASSET(GunItem)

public:
    enum class AmmoType : std::int32_t {
        none = 0,
        light = 1,
        heavy = 2,
        shotgun = 3,
        sniper = 4,
        rocket = 5,
        arrow = 6,
        grenade = 7,
    };

    GunItem() { classType = ClassType::GunItem; }

    int damage = 0;
    // Shots loaded.
    int ammo = 0;
    // Shots per load.
    int maxAmmo = 0;
    float range = 0.0f;
    // Seconds between shots.
    float fireRate = 0.0f;
    float recoil = 0.0f;
    AmmoType ammoType = AmmoType::none;
    // Catalogue id of the part fitted in each slot; -1 for none. A fitted magazine is an ammunition box.
    int magazine = 0;
    int scope = 0;
    int front = 0;
    int suppressor = 0;
    int rest = 0;
    // Catalogue ids that fit each slot; empty when the gun has no such slot.
    std::vector<int> allowedMagazine;
    std::vector<int> allowedScope;
    std::vector<int> allowedFront;
    std::vector<int> allowedSuppressor;
    std::vector<int> allowedRest;

    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, int damage, int ammo, int maxAmmo, float range, float fireRate, float recoil,
              AmmoType ammoType, std::vector<int> allowedMagazine, std::vector<int> allowedScope,
              std::vector<int> allowedFront, std::vector<int> allowedSuppressor, std::vector<int> allowedRest,
              int magazine, int scope, int front, int suppressor, int rest, float durability = 100.0f,
              float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
              int indexOnInventory = -1, std::string metadata = {});
    static std::shared_ptr<GunItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, int damage, int ammo,
        int maxAmmo, float range, float fireRate, float recoil, AmmoType ammoType,
        std::vector<int> allowedMagazine, std::vector<int> allowedScope, std::vector<int> allowedFront,
        std::vector<int> allowedSuppressor, std::vector<int> allowedRest, int magazine, int scope, int front,
        int suppressor, int rest, float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {},
        ItemSprite icon = {}, int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});

    bool HasMagazine() const { return magazine != -1; }
    bool HasScope() const { return scope != -1; }
    bool HasFront() const { return front != -1; }
    bool HasSuppressor() const { return suppressor != -1; }
    bool HasRest() const { return rest != -1; }
    void RemoveMagazine() { magazine = -1; }
    void RemoveScope() { scope = -1; }
    void RemoveFront() { front = -1; }
    void RemoveSuppressor() { suppressor = -1; }
    void RemoveRest() { rest = -1; }
    bool IsMagazineAllowed() const { return !allowedMagazine.empty(); }
    bool IsScopeAllowed() const { return !allowedScope.empty(); }
    bool IsFrontAllowed() const { return !allowedFront.empty(); }
    bool IsSuppressorAllowed() const { return !allowedSuppressor.empty(); }
    bool IsRestAllowed() const { return !allowedRest.empty(); }
    // Every allowed id: the magazine, scope, front, suppressor and rest lists in that order.
    std::vector<int> AllowedAttachmentsList() const;

    // The ammunition sentence that ends a gun's description; empty (with an error report) for
    // a type without one.
    static std::string AmmoDescription(AmmoType type, const std::string& itemName);

    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};

// Member names for messages and descriptions.
namespace Global::Types {

template <>
struct EnumTable<GunItem::AmmoType> {
    using E = GunItem::AmmoType;
    static constexpr std::array members{
        std::pair{E::none, std::string_view("none")},
        std::pair{E::light, std::string_view("light")},
        std::pair{E::heavy, std::string_view("heavy")},
        std::pair{E::shotgun, std::string_view("shotgun")},
        std::pair{E::sniper, std::string_view("sniper")},
        std::pair{E::rocket, std::string_view("rocket")},
        std::pair{E::arrow, std::string_view("arrow")},
        std::pair{E::grenade, std::string_view("grenade")},
    };
};

} // namespace Global::Types
