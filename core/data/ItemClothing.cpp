/*
 * Builds a garment record from typed enumerators: the two helpers turn them into the text the
 * record stores, and the constructor then looks up the template from the finished name and set.
 */
#include "core/data/ItemClothing.h"

#include <utility>

namespace {

const char* GarmentName(ItemClothing::GarmentType type)
{
    using G = ItemClothing::GarmentType;
    switch (type) {
    case G::Head: return "Head";
    case G::Face: return "Face";
    case G::LowerFace: return "LowerFace";
    case G::Body: return "Body";
    case G::Pants: return "Pants";
    case G::Backpack: return "Backpack";
    case G::Hair: return "Hair";
    case G::Eyes: return "Eyes";
    }
    // Reached when the value matches no enumerator, for instance an unknown number cast to the
    // type.
    return "Null";
}

const char* PartsName(ItemClothing::PartsToCover parts)
{
    using P = ItemClothing::PartsToCover;
    switch (parts) {
    case P::Null: return "Null";
    case P::TShirt: return "TShirt";
    case P::LongSleeves: return "LongSleeves";
    case P::UnderShirt: return "UnderShirt";
    case P::Pants: return "Pants";
    case P::Shorts: return "Shorts";
    }
    return "Null";
}

} // namespace

ItemClothing::ItemClothing(std::string name, std::string setName, GarmentType _garmentType, PartsToCover _clothingType,
                           int bagspace, float defense)
    : itemName(std::move(name)), itemSet(std::move(setName)), bagSpace(bagspace), garmentType(GarmentName(_garmentType)),
      itemDefense(defense), bodyPartsToCover(PartsName(_clothingType))
{
    // Reads the members, because the parameters were moved from above. Set "Hair" with name "Bun"
    // asks for "ItemHairPrefabs/Bun".
    itemObject = CatalogueTables::LoadTemplate((itemSet == "Hair" ? "ItemHairPrefabs/" : "ItemClothingPrefabs/") + itemName);
}
