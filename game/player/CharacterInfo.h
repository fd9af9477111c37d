#pragma once

#include "core/items/ClothingItem.h"
#include "engine/math/Color.h"

#include <string>

// A character's look and occupation, and the item ids of the six garments worn (-1 none).
class CharacterInfo {
public:
    std::string Name;
    int Gender = 0;
    std::string HairStyle;
    std::string EyesStyle;
    std::string EyebrowsStyle;
    // Six hexadecimal digits RRGGBB without "#".
    std::string HairColor;
    std::string SkinColor;
    std::string Occupation;
    int Clothing_Bag = -1;
    int Clothing_Head = -1;
    int Clothing_Shirt = -1;
    int Clothing_Pants = -1;
    int Clothing_Eyes = -1;
    int Clothing_LowerFace = -1;

    CharacterInfo() = default;
    CharacterInfo(std::string name, int gender, std::string hairStyle, std::string eyesStyle, std::string eyebrowsStyle,
                  std::string hairColor, std::string skinColor, std::string occupation, int ClothingBag,
                  int ClothingHead, int ClothingShirt, int ClothingPants, int ClothingEyes, int ClothingLowerFace);

    // Only six hex digits parse; anything else gives opaque white.
    Engine::Color GetHairColor() const;
    Engine::Color GetSkinColor() const;
    // "Male" for 0, "Female" for any other value.
    std::string GetGender() const;
    // -1 for the hair (stored by name) and, with an error report, for types that are no garment.
    int GetClothingIDByGarmentType(ClothingItem::GarmentType garmentType) const;

    static Engine::Color ParseColor(const std::string& sixHexDigits);
};
