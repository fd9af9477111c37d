#pragma once

#include "core/data/ItemCraft.h"
#include "core/items/IItem.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The item catalogue as stored in data/items.json: {"items": [records], "itemCraft": [recipes]}.
// A record holds the public fields of its class by name, enumerations as numbers; templates
// and icons are found by the item's name (ItemCatalogueFile::ResolveReferences). A recipe names
// its materials; their ids are filled in from the records.
struct ItemCatalogue {
    std::vector<std::shared_ptr<IItem>> items;
    std::vector<ItemCraft> itemCraft;
    // One line per broken rule, naming the file and the entry.
    std::vector<std::string> errors;

    bool IsValid() const { return errors.empty(); }
};

namespace ItemCatalogueFile {

// Reads and checks the file (bounded size and depth). Never throws.
ItemCatalogue Load(const std::filesystem::path& file);
// Checks a parsed document; `label` names its source in the errors.
ItemCatalogue Parse(const nlohmann::json& document, std::string_view label);
// Points templates, previews and icons at the registered resources of each record's name.
void ResolveReferences(ItemCatalogue& catalogue);

} // namespace ItemCatalogueFile
