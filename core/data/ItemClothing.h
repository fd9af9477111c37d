#pragma once

#include "core/data/CatalogueTables.h"

#include <cstdint>
#include <string>

// The older garment record; kept for its data, used by no code.
struct ItemClothing {
    enum class GarmentType : std::int32_t {
        Head = 0,
        Face = 1,
        LowerFace = 2,
        Body = 3,
        Pants = 4,
        Backpack = 5,
        Hair = 6,
        Eyes = 7,
    };

    enum class PartsToCover : std::int32_t {
        Null = 0,
        TShirt = 1,
        LongSleeves = 2,
        UnderShirt = 3,
        Pants = 4,
        Shorts = 5,
    };

    std::string itemName = "Null";
    std::string itemSet = "Null";
    int bagSpace = 0;
    // The name of a GarmentType member.
    std::string garmentType = "Null";
    CatalogueTables::TemplateRef itemObject;
    float itemDefense = 0.0f;
    // The name of a PartsToCover member.
    std::string bodyPartsToCover = "Null";

    ItemClothing() = default;
    // The template is "ItemHairPrefabs/<name>" for the "Hair" set, else "ItemClothingPrefabs/<name>".
    ItemClothing(std::string name, std::string setName, GarmentType _garmentType, PartsToCover _clothingType,
                 int bagspace, float defense);
};
