/*
 * Holds the choices that make up a character's look and answers questions about them: colours
 * parsed from stored text, a gender label and the item id worn in a garment slot. Nothing is
 * checked on construction; unusable values are met when read, with white for a bad colour and -1
 * for a garment type without an id.
 */
#include "game/player/CharacterInfo.h"

#include "core/common/Debugging.h"
#include "core/types/EnumText.h"
#include "engine/math/ColorUtility.h"

#include <cctype>
#include <utility>

CharacterInfo::CharacterInfo(std::string name, int gender, std::string hairStyle, std::string eyesStyle,
                             std::string eyebrowsStyle, std::string hairColor, std::string skinColor,
                             std::string occupation, int ClothingBag, int ClothingHead, int ClothingShirt,
                             int ClothingPants, int ClothingEyes, int ClothingLowerFace)
    : Name(std::move(name)), Gender(gender), HairStyle(std::move(hairStyle)), EyesStyle(std::move(eyesStyle)),
      EyebrowsStyle(std::move(eyebrowsStyle)), HairColor(std::move(hairColor)), SkinColor(std::move(skinColor)),
      Occupation(std::move(occupation)), Clothing_Bag(ClothingBag), Clothing_Head(ClothingHead),
      Clothing_Shirt(ClothingShirt), Clothing_Pants(ClothingPants), Clothing_Eyes(ClothingEyes),
      Clothing_LowerFace(ClothingLowerFace)
{
}

Engine::Color CharacterInfo::ParseColor(const std::string& sixHexDigits)
{
    const Engine::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    if (sixHexDigits.size() != 6) return white;
    // The cast matters: isxdigit is undefined for negative values other than EOF, which a plain
    // char can hold.
    for (char c : sixHexDigits)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return white;
    Engine::Color parsed = white;
    // The parser wants the leading "#" that the stored text leaves out, so "FF8000" goes in as
    // "#FF8000".
    return Engine::ColorUtility::TryParseHtmlString("#" + sixHexDigits, parsed) ? parsed : white;
}

Engine::Color CharacterInfo::GetHairColor() const { return ParseColor(HairColor); }

Engine::Color CharacterInfo::GetSkinColor() const { return ParseColor(SkinColor); }

std::string CharacterInfo::GetGender() const { return Gender == 0 ? "Male" : "Female"; }

int CharacterInfo::GetClothingIDByGarmentType(ClothingItem::GarmentType garmentType) const
{
    using G = ClothingItem::GarmentType;
    switch (garmentType) {
    case G::Head: return Clothing_Head;
    case G::LowerFace: return Clothing_LowerFace;
    case G::Body: return Clothing_Shirt;
    case G::Pants: return Clothing_Pants;
    case G::Backpack: return Clothing_Bag;
    case G::EyeGear: return Clothing_Eyes;
    // Listed on its own so that asking for hair skips the error report below.
    case G::Hair: return -1;
    default: break;
    }
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Cannot get clothing ID by garment type",
                             "Garment type [" + std::to_string(static_cast<int>(garmentType)) + "] not handled");
    return -1;
}
