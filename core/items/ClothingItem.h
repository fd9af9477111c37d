#pragma once

#include "core/items/IItem.h"

#include <memory>
#include <string>
#include <vector>

// A garment or a character style piece (hair, eyes, eyebrows, mouth).
class ClothingItem : public IItem {
    QV_ASSET(ClothingItem)

public:
    enum class ClothingSet : std::int32_t {
        Mouth = -4,
        EyeBrows = -3,
        Eyes = -2,
        Hair = -1,
        None = 0,
        Farmer = 1,
        Nerd = 2,
        Police = 3,
        Military = 4,
        Denim = 5,
        Plain_White = 6,
        Plain_Black = 7,
        Plain_Gray = 8,
        Plain_Maroon = 9,
        Plain_Orange = 10,
    };

    enum class GarmentType : std::int32_t {
        None = 0,
        Head = 1,
        Face = 2,
        LowerFace = 3,
        Body = 4,
        Pants = 5,
        Backpack = 6,
        Hair = 7,
        EyeGear = 8,
        Eyes = 9,
        Eyebrows = 10,
    };

    enum class PartsToCover : std::int32_t {
        None = 0,
        TShirt = 1,
        LongSleeves = 2,
        UnderShirt = 3,
        Pants = 4,
        Shorts = 5,
    };

    ClothingItem() { classType = ClassType::ClothingItem; }

    ClothingSet clothingSet = ClothingSet::None;
    ItemTemplate clothingObject;
    GarmentType garmentType = GarmentType::None;
    PartsToCover bodyPartsToCover = PartsToCover::None;
    // Inventory slots added while worn.
    int bagSpace = 0;
    float defense = 0.0f;
    float heatResistance = 0.0f;
    // A fraction: 0.25 is shown as 25%.
    float coldResistance = 0.0f;

    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, ClothingSet clothingSet, ItemTemplate clothingObject, GarmentType garmentType,
              PartsToCover partsToCover, int bagSpace, float defense, float heatResistance,
              float coldResistance, float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {},
              ItemSprite icon = {}, int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});
    static std::shared_ptr<ClothingItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, ClothingSet clothingSet,
        ItemTemplate clothingObject, GarmentType garmentType, PartsToCover partsToCover, int bagSpace,
        float defense, float heatResistance, float coldResistance, float durability = 100.0f,
        float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
        int indexOnInventory = -1, std::string metadata = {});

    // The blank record worn where no garment is: id -1, every other field at its default.
    static std::shared_ptr<ClothingItem> CreateInstance();

    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};
