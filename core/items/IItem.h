#pragma once

#include "core/types/EnumText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptableObject.h"
#include "engine/render/Texture2D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Icons are sprites; until the UI toolkit has its sprite type, an icon is the asset registered
// under "ItemIcons/<name>". Clones share it.
using ItemSprite = std::shared_ptr<Engine::Sprite>;
using ItemTemplate = Engine::Ref<Engine::GameObject>;

// The item record: every thing the player can pick up, carry, wear, hold, build or store.
// Records are data assets held by std::shared_ptr; a clone (Engine::InstantiateAsset) keeps its
// own class, copies values and lists, and shares templates and icons.
class IItem : public Engine::ScriptableObject {
    QV_ASSET(IItem)

public:
    // Saved as numbers.
    enum class ClassType : std::int32_t {
        IItem = 0,
        AttachmentItem = 1,
        BuildingItem = 2,
        ClothingItem = 3,
        ConsumableItem = 4,
        FillerItem = 5,
        GadgetItem = 6,
        GunItem = 7,
        MaterialItem = 8,
        MeleeItem = 9,
        PlantItem = 10,
        RangedItem = 11,
        ToolItem = 12,
    };

    enum class ItemType : std::int32_t {
        None = 0,
        Weapon_Gloves = 1,
        Weapon_Melee = 2,
        Weapon_Gun = 3,
        Weapon_Throw = 4,
        Weapon_Bow = 5,
        Consumable = 6,
        Building = 7,
        Clothing = 8,
        Plant = 9,
        Tool = 10,
        Attachment = 11,
        Filler = 12,
        Material = 13,
        Gadget = 14,
    };

    // Animation family while held, in bands of 100.
    enum class AnimType : std::int32_t {
        None = 0,
        Melee_Punch = 100,
        Melee_Small = 101,
        Melee_Medium = 102,
        Melee_Large = 103,
        Melee_PointForward = 104,
        Ranged_Handgun = 200,
        Ranged_Auto = 201,
        Ranged_Shotgun = 202,
        Ranged_Sniper = 203,
        Ranged_Throw = 204,
        Ranged_Bow = 205,
        Consumable_Food = 300,
        Consumable_Drink = 301,
        Consumable_Bandage = 303,
        Clothing_Shirt = 304,
        Clothing_Pants = 305,
        Gadget_Map = 400,
        Tool_SpotAiming = 500,
    };

    IItem() = default;
    ~IItem() override = default;

    ClassType classType = ClassType::IItem;
    int itemID = 0;
    std::string itemName;
    std::string itemNickName;
    std::string itemDesc;
    std::string metadata;
    ItemTemplate itemPrefab;
    ItemType itemType = ItemType::None;
    ItemSprite itemIcon;
    int addAmount = 0;
    int maxStack = 0;
    bool isStackable = false;
    bool isEquippable = false;
    int currentAmount = 0;
    float durability = 0.0f;
    float durabilityReduct = 0.0f;
    float weight = 0.0f;
    int indexOnInventory = -1;
    float anim_Speed = 0.0f;
    AnimType animType = AnimType::None;

    // The empty-slot placeholder for the given slot.
    static std::shared_ptr<IItem> CreateInstance(int indexOnInventory = -1);
    static std::shared_ptr<IItem> CreateInstance(int id, std::string name, std::string nickName,
                                                 std::string description, float durability,
                                                 float durabilityReduct, float weight, int addAmount,
                                                 int maxStack, bool isStackable, bool isEquippable,
                                                 ItemType type, AnimType animType, float animSpeed = 1.0f,
                                                 ItemTemplate prefab = {}, ItemSprite icon = {},
                                                 int currentAmount = 1, int indexOnInventory = -1,
                                                 std::string metadata = {});

    // Stores every parameter; an absent template or icon is taken from "ItemPrefab/<name>" and
    // "ItemIcons/<name>" when those resources exist.
    void Init(int id, std::string name, std::string nickName, std::string description, float durability,
              float durabilityReduct, float weight, int addAmount, int maxStack, bool isStackable,
              bool isEquippable, ItemType type, AnimType animType, float animSpeed = 1.0f,
              ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
              int indexOnInventory = -1, std::string metadata = {});

    bool IsTypeOf(ClassType type) const { return classType == type; }
    // The placeholder test: id -1, the exact name "Null", or a blank name.
    bool IsNull() const;
    void RemoveFromInventory() { indexOnInventory = -1; }

    // Copies this record's fields into `item`, which must be of the same class (otherwise an
    // error is reported and nothing is copied). With IncludeVariatingAtRuntimeOnly only the
    // fields that change in play are copied (amount, durability, slot, metadata and each
    // class's run-time state); otherwise every field.
    virtual void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly);
    // Stamina change of one use.
    virtual int GetStaminaUsage();


protected:
    // Reports and answers false when `item` is missing or of another class than this one.
    bool CanCopyTo(const IItem* item) const;
    void CopyBaseTo(IItem& item, bool IncludeVariatingAtRuntimeOnly) const;
};

// Blank when absent, empty or only white space.
bool IsBlankText(std::string_view text);

// Member names for messages and descriptions.
namespace Global::Types {

template <>
struct EnumTable<IItem::ClassType> {
    using E = IItem::ClassType;
    static constexpr std::array members{
        std::pair{E::IItem, std::string_view("IItem")},
        std::pair{E::AttachmentItem, std::string_view("AttachmentItem")},
        std::pair{E::BuildingItem, std::string_view("BuildingItem")},
        std::pair{E::ClothingItem, std::string_view("ClothingItem")},
        std::pair{E::ConsumableItem, std::string_view("ConsumableItem")},
        std::pair{E::FillerItem, std::string_view("FillerItem")},
        std::pair{E::GadgetItem, std::string_view("GadgetItem")},
        std::pair{E::GunItem, std::string_view("GunItem")},
        std::pair{E::MaterialItem, std::string_view("MaterialItem")},
        std::pair{E::MeleeItem, std::string_view("MeleeItem")},
        std::pair{E::PlantItem, std::string_view("PlantItem")},
        std::pair{E::RangedItem, std::string_view("RangedItem")},
        std::pair{E::ToolItem, std::string_view("ToolItem")},
    };
};

template <>
struct EnumTable<IItem::ItemType> {
    using E = IItem::ItemType;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Weapon_Gloves, std::string_view("Weapon_Gloves")},
        std::pair{E::Weapon_Melee, std::string_view("Weapon_Melee")},
        std::pair{E::Weapon_Gun, std::string_view("Weapon_Gun")},
        std::pair{E::Weapon_Throw, std::string_view("Weapon_Throw")},
        std::pair{E::Weapon_Bow, std::string_view("Weapon_Bow")},
        std::pair{E::Consumable, std::string_view("Consumable")},
        std::pair{E::Building, std::string_view("Building")},
        std::pair{E::Clothing, std::string_view("Clothing")},
        std::pair{E::Plant, std::string_view("Plant")},
        std::pair{E::Tool, std::string_view("Tool")},
        std::pair{E::Attachment, std::string_view("Attachment")},
        std::pair{E::Filler, std::string_view("Filler")},
        std::pair{E::Material, std::string_view("Material")},
        std::pair{E::Gadget, std::string_view("Gadget")},
    };
};

template <>
struct EnumTable<IItem::AnimType> {
    using E = IItem::AnimType;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Melee_Punch, std::string_view("Melee_Punch")},
        std::pair{E::Melee_Small, std::string_view("Melee_Small")},
        std::pair{E::Melee_Medium, std::string_view("Melee_Medium")},
        std::pair{E::Melee_Large, std::string_view("Melee_Large")},
        std::pair{E::Melee_PointForward, std::string_view("Melee_PointForward")},
        std::pair{E::Ranged_Handgun, std::string_view("Ranged_Handgun")},
        std::pair{E::Ranged_Auto, std::string_view("Ranged_Auto")},
        std::pair{E::Ranged_Shotgun, std::string_view("Ranged_Shotgun")},
        std::pair{E::Ranged_Sniper, std::string_view("Ranged_Sniper")},
        std::pair{E::Ranged_Throw, std::string_view("Ranged_Throw")},
        std::pair{E::Ranged_Bow, std::string_view("Ranged_Bow")},
        std::pair{E::Consumable_Food, std::string_view("Consumable_Food")},
        std::pair{E::Consumable_Drink, std::string_view("Consumable_Drink")},
        std::pair{E::Consumable_Bandage, std::string_view("Consumable_Bandage")},
        std::pair{E::Clothing_Shirt, std::string_view("Clothing_Shirt")},
        std::pair{E::Clothing_Pants, std::string_view("Clothing_Pants")},
        std::pair{E::Gadget_Map, std::string_view("Gadget_Map")},
        std::pair{E::Tool_SpotAiming, std::string_view("Tool_SpotAiming")},
    };
};

} // namespace Global::Types
