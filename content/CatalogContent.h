#pragma once

namespace Content {

// Registers the templates the spawn, plant and building tables name: zombies, animals, cars,
// plant stages and building parts with their previews. Safe to call more than once.
void RegisterCatalogContent();

} // namespace Content
