/*
 * Hands the colour of a swatch's image to the character creator when one of the click methods
 * runs.
 */
#include "menus/character/SkinTone_Slot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "menus/character/CharacterCreationManager.h"

using namespace Engine;

void SkinTone_Slot::Start()
{
    // Read once at start; a swatch without an image keeps the default white.
    if (const Image* image = GetComponent<Image>()) myColor = image->color;
}

void SkinTone_Slot::ClickedSkinTone()
{
    if (CharacterCreationManager* creator = CharacterCreationManager::Instance.Get())
        creator->SetNewCharacterSkinTone(myColor);
}

void SkinTone_Slot::ClickedHairColor()
{
    if (CharacterCreationManager* creator = CharacterCreationManager::Instance.Get())
        creator->SetNewCharacterHairColor(myColor);
}
