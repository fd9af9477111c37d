/*
 * Converts a title to capitals through the engine's text functions.
 */
#include "ui/inventory/UpperTitle.h"

#include "engine/platform/Text.h"

std::string UpperTitle(std::string_view text) { return Engine::Text::ToUpper(text); }
