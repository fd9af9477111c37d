/*
 * Writes the selected recipe's text to the description field, if one is set.
 */
#include "world/crafting/CraftingScreen.h"

#include "engine/ui/Text.h"

void CraftingScreen::ShowDescription(const std::string& text)
{
    if (Engine::Text* desc = craftDescText.Get()) desc->text = text;
}
