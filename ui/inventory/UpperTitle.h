#pragma once

#include <string>
#include <string_view>

// Titles of the information page in capitals, letters beyond ASCII included. A unit of its own:
// the engine's text formatting and the UI text component share the name Engine::Text.
std::string UpperTitle(std::string_view text);
