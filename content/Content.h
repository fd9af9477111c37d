#pragma once

namespace Content {

// Registers every scene (by build index) and template (by resource path) the game has.
// Safe to call more than once.
void RegisterAll();

} // namespace Content
