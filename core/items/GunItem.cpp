/*
 * Builds guns with their ammunition and attachment data, and copies one onto another.
 * CreateInstance first gets the ammunition sentence from AmmoDescription, joins it to the
 * description, then makes the object and passes the arguments to Init. CopyTo splits the fields
 * into state that changes in play and fixed data. The allowed lists can also be read as one joined
 * list.
 */
#include "core/items/GunItem.h"

#include "core/items/ItemReports.h"

#include <utility>

void GunItem::Init(int id, std::string name, std::string nickName, std::string description,
    float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable,
    ItemType type, AnimType animType, int damage, int ammo, int maxAmmo, float range, float fireRate,
    float recoil, AmmoType ammoType, std::vector<int> allowedMagazine, std::vector<int> allowedScope,
    std::vector<int> allowedFront, std::vector<int> allowedSuppressor, std::vector<int> allowedRest,
    int magazine, int scope, int front, int suppressor, int rest, float durability, float animSpeed,
    ItemTemplate prefab, ItemSprite icon, int currentAmount, int indexOnInventory, std::string metadata)
{
    // The base wants durability before durabilityReduct, though here it arrives after the fitted
    // parts.
    IItem::Init(id, std::move(name), std::move(nickName), std::move(description), durability, durabilityReduct,
                weight, addAmount, maxStack, isStackable, isEquippable, type, animType, animSpeed,
                std::move(prefab), std::move(icon), currentAmount, indexOnInventory, std::move(metadata));
    classType = ClassType::GunItem;
    this->damage = damage;
    this->ammo = ammo;
    this->maxAmmo = maxAmmo;
    this->range = range;
    this->fireRate = fireRate;
    this->recoil = recoil;
    this->ammoType = ammoType;
    // Lists and fitted ids follow one slot order: magazine, scope, front, suppressor, rest. Within
    // each group the types are the same, so a swapped pair would compile and put parts in the
    // wrong slot.
    this->allowedMagazine = std::move(allowedMagazine);
    this->allowedScope = std::move(allowedScope);
    this->allowedFront = std::move(allowedFront);
    this->allowedSuppressor = std::move(allowedSuppressor);
    this->allowedRest = std::move(allowedRest);
    this->magazine = magazine;
    this->scope = scope;
    this->front = front;
    this->suppressor = suppressor;
    this->rest = rest;
}

std::shared_ptr<GunItem> GunItem::CreateInstance(int id, std::string name, std::string nickName,
    std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
    bool isStackable, bool isEquippable, ItemType type, AnimType animType, int damage, int ammo, int maxAmmo,
    float range, float fireRate, float recoil, AmmoType ammoType, std::vector<int> allowedMagazine,
    std::vector<int> allowedScope, std::vector<int> allowedFront, std::vector<int> allowedSuppressor,
    std::vector<int> allowedRest, int magazine, int scope, int front, int suppressor, int rest,
    float durability, float animSpeed, ItemTemplate prefab, ItemSprite icon, int currentAmount,
    int indexOnInventory, std::string metadata)
{
    // Must run before name is moved into Init below, because AmmoDescription needs the name for
    // its error report.
    const std::string ammoLine = AmmoDescription(ammoType, name);
    // A blank description is replaced, so the text does not open with an empty line. With type
    // none, a blank one becomes just the no-ammo sentence, while "Old rifle." is kept and the
    // sentence follows on a new line.
    description = IsBlankText(description) ? ammoLine : description + "\n" + ammoLine;
    auto item = Engine::CreateInstance<GunItem>();
    item->Init(id, std::move(name), std::move(nickName), std::move(description), durabilityReduct, weight,
               addAmount, maxStack, isStackable, isEquippable, type, animType, damage, ammo, maxAmmo, range,
               fireRate, recoil, ammoType, std::move(allowedMagazine), std::move(allowedScope),
               std::move(allowedFront), std::move(allowedSuppressor), std::move(allowedRest), magazine, scope,
               front, suppressor, rest, durability, animSpeed, std::move(prefab), std::move(icon),
               currentAmount, indexOnInventory, std::move(metadata));
    return item;
}

void GunItem::CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly)
{
    if (!CanCopyTo(item)) return;
    // Must stay behind the CanCopyTo test, since the cast itself verifies nothing.
    auto& target = static_cast<GunItem&>(*item);
    CopyBaseTo(target, IncludeVariatingAtRuntimeOnly);
    // Loaded shots and fitted parts change in play, so they are written in both modes and belong
    // above the early return. A runtime-only copy from a gun with 7 shots and scope 31 gives the
    // target those two values but leaves its damage and allowed lists alone.
    target.ammo = ammo;
    target.magazine = magazine;
    target.scope = scope;
    target.front = front;
    target.suppressor = suppressor;
    target.rest = rest;
    if (IncludeVariatingAtRuntimeOnly) return;
    target.damage = damage;
    target.maxAmmo = maxAmmo;
    target.range = range;
    target.fireRate = fireRate;
    target.recoil = recoil;
    target.ammoType = ammoType;
    target.allowedMagazine = allowedMagazine;
    target.allowedScope = allowedScope;
    target.allowedFront = allowedFront;
    target.allowedSuppressor = allowedSuppressor;
    target.allowedRest = allowedRest;
}

std::vector<int> GunItem::AllowedAttachmentsList() const
{
    std::vector<int> all;
    // Looping over pointers avoids copying the vectors into the braced list. Empty lists add
    // nothing and duplicates stay: {3, 4}, {}, {9}, {}, {3} gives 3, 4, 9, 3.
    for (const auto* list : {&allowedMagazine, &allowedScope, &allowedFront, &allowedSuppressor, &allowedRest})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

std::string GunItem::AmmoDescription(AmmoType type, const std::string& itemName)
{
    // Types with a sentence return from inside the switch. rocket, arrow and grenade have no case,
    // so they go through default to the error report below.
    switch (type) {
    case AmmoType::none: return "This does not use any type of ammo.";
    case AmmoType::light:
        return "Good for medium ranged combat. \nThis uses <i>" + Global::Types::EnumText(type) + "</i> ammo.";
    case AmmoType::heavy:
        return "Good for medium to long ranged combat. \nThis uses <i>" + Global::Types::EnumText(type) + "</i> ammo.";
    case AmmoType::shotgun:
        return "Good for medium-ranged combat. \nThis uses <i>" + Global::Types::EnumText(type) + "</i> ammo.";
    case AmmoType::sniper:
        return "Good for very long-ranged combat. \nThis uses <i>" + Global::Types::EnumText(type) + "</i> ammo.";
    default: break;
    }
    // itemName is used only for this report. The empty string returned after it does not stop
    // CreateInstance, which still builds the gun.
    ItemReports::Error("Error adding " + itemName + " to database.", itemName + " not handled.", "CreateInstance");
    return {};
}
