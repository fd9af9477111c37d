#pragma once

#include "engine/core/Behaviour.h"

#include <filesystem>
#include <string>
#include <vector>

// Editor-time: fills the code-built tables of the database components on its own object in
// their fixed order, and writes them out as the game's stored tables.
class RefreshDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(RefreshDatabase)

public:
    // Initialises every database component on this object: items, building parts, loot, clothing,
    // cars, car sets, zombies, recipes, plants, animals. Filled tables stay as they are.
    void Refresh();
    void DebugDatabases();

    // Writes the code-built tables of the components present into `folder`, one file each;
    // the names of the files written go to `written`. False when a write failed.
    bool WriteTables(const std::filesystem::path& folder, std::vector<std::string>* written = nullptr) const;

    // A database holder as the editor has it before a refresh: the item catalogue loaded from
    // `itemCatalogue`, every other database empty, and this component.
    static Engine::GameObject* CreateEditorHolder(const std::filesystem::path& itemCatalogue);
};
