/*
 * Declares the wearable item, which adds clothing data to what IItem holds. Three scoped enums
 * classify a piece by set, by place and by body parts covered, and the tables at the end pair
 * their values with texts. A filled item comes from the long CreateInstance, a blank one from the
 * overload without arguments, and CopyTo carries data between two existing objects. A new enum
 * member needs an entry in its table as well, or it has no text there.
 */
#pragma once

#include "core/items/IItem.h"

#include <memory>
#include <string>
#include <vector>

// A garment or a character style piece (hair, eyes, eyebrows, mouth).
class ClothingItem : public IItem {
    QV_ASSET(ClothingItem)

public:
    // Style pieces hold the negative values and outfits the positive ones, with None at 0 between
    // them, so the sign alone tells the two apart: Hair is -1, Farmer is 1. The values are written
    // out, so inserting a member does not renumber the others.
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

    // Hair and Eyes occur in ClothingSet too, but with other numbers (Hair is 7 here and -1
    // there), so a raw integer must not be carried from one enum to the other. Being scoped, the
    // enums do not convert to each other implicitly.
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

    // Separate from GarmentType although both have a Pants member: it is 4 here and 5 there.
    enum class PartsToCover : std::int32_t {
        None = 0,
        TShirt = 1,
        LongSleeves = 2,
        UnderShirt = 3,
        Pants = 4,
        Shorts = 5,
    };

    // The tag is set here as well as in Init because the CreateInstance without arguments does not
    // run Init.
    ClothingItem() { classType = ClassType::ClothingItem; }

    ClothingSet clothingSet = ClothingSet::None;
    ItemTemplate clothingObject;
    GarmentType garmentType = GarmentType::None;
    // Init fills this from its partsToCover parameter, the one clothing value whose parameter and
    // field names differ.
    PartsToCover bodyPartsToCover = PartsToCover::None;
    // Inventory slots added while worn.
    int bagSpace = 0;
    float defense = 0.0f;
    float heatResistance = 0.0f;
    // A fraction: 0.25 is shown as 25%.
    float coldResistance = 0.0f;

    // The default values stand only in the declarations; the definitions do not repeat them. To
    // set a late argument such as currentAmount, a caller must also pass the ones before it, from
    // durability through icon.
    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, ClothingSet clothingSet, ItemTemplate clothingObject, GarmentType garmentType,
              PartsToCover partsToCover, int bagSpace, float defense, float heatResistance,
              float coldResistance, float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {},
              ItemSprite icon = {}, int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});
    // Takes the arguments of Init in the same order, so a change to one list has to be made in the
    // other and in both definitions.
    static std::shared_ptr<ClothingItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, ClothingSet clothingSet,
        ItemTemplate clothingObject, GarmentType garmentType, PartsToCover partsToCover, int bagSpace,
        float defense, float heatResistance, float coldResistance, float durability = 100.0f,
        float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
        int indexOnInventory = -1, std::string metadata = {});

    // The blank record worn where no garment is: id -1, every other field at its default.
    static std::shared_ptr<ClothingItem> CreateInstance();

    // With the flag true, the target keeps its own clothing fields and only the base part is
    // copied.
    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};

// Member names for messages and descriptions.
namespace Global::Types {

// An explicit specialization must be declared before the first use that would instantiate
// EnumTable for this enum, so it belongs in the same header as the enum.
template <>
struct EnumTable<ClothingItem::ClothingSet> {
    using E = ClothingItem::ClothingSet;
    // The array's size and element type are deduced from the list, so the entries must share one
    // pair type. The explicit string_view ensures that; a single entry with a bare literal would
    // form a different pair and fail to compile.
    static constexpr std::array members{
        std::pair{E::Mouth, std::string_view("Mouth")},
        std::pair{E::EyeBrows, std::string_view("EyeBrows")},
        std::pair{E::Eyes, std::string_view("Eyes")},
        std::pair{E::Hair, std::string_view("Hair")},
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Farmer, std::string_view("Farmer")},
        std::pair{E::Nerd, std::string_view("Nerd")},
        std::pair{E::Police, std::string_view("Police")},
        std::pair{E::Military, std::string_view("Military")},
        std::pair{E::Denim, std::string_view("Denim")},
        std::pair{E::Plain_White, std::string_view("Plain_White")},
        std::pair{E::Plain_Black, std::string_view("Plain_Black")},
        std::pair{E::Plain_Gray, std::string_view("Plain_Gray")},
        std::pair{E::Plain_Maroon, std::string_view("Plain_Maroon")},
        std::pair{E::Plain_Orange, std::string_view("Plain_Orange")},
    };
};

template <>
struct EnumTable<ClothingItem::GarmentType> {
    using E = ClothingItem::GarmentType;
    // Each text copies its member's spelling: Eyebrows has a small b here, unlike EyeBrows in
    // ClothingSet, so the two texts do not compare equal.
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Head, std::string_view("Head")},
        std::pair{E::Face, std::string_view("Face")},
        std::pair{E::LowerFace, std::string_view("LowerFace")},
        std::pair{E::Body, std::string_view("Body")},
        std::pair{E::Pants, std::string_view("Pants")},
        std::pair{E::Backpack, std::string_view("Backpack")},
        std::pair{E::Hair, std::string_view("Hair")},
        std::pair{E::EyeGear, std::string_view("EyeGear")},
        std::pair{E::Eyes, std::string_view("Eyes")},
        std::pair{E::Eyebrows, std::string_view("Eyebrows")},
    };
};

template <>
struct EnumTable<ClothingItem::PartsToCover> {
    using E = ClothingItem::PartsToCover;
    // Listed in value order, 0 to 5, like the enum. Leaving a member out would still compile, so
    // the list has to be kept in step by hand.
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::TShirt, std::string_view("TShirt")},
        std::pair{E::LongSleeves, std::string_view("LongSleeves")},
        std::pair{E::UnderShirt, std::string_view("UnderShirt")},
        std::pair{E::Pants, std::string_view("Pants")},
        std::pair{E::Shorts, std::string_view("Shorts")},
    };
};

} // namespace Global::Types
