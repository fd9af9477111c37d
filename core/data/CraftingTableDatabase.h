#pragma once

#include "core/data/ItemCraft.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class ItemDatabase;

// The ways a recipe is made. Every form finds the product's template ("ItemPrefab/<name>") and
// icon ("ItemIcons/<name>").
namespace ItemCraftRecipe {

// One material.
ItemCraft Create(std::string name, int addAmount, int indexOnDatabase, int requiredAmount, std::string requiredName,
                 std::string requiredNameToShow, std::string nickName);
ItemCraft Create(std::string name, int indexOnDatabase, int requiredAmount, std::string requiredName,
                 std::string requiredNameToShow, std::string nickName);
// Materials as text: ids and amounts split at every single space (a part that is not a number
// is skipped), names split at every "/" (empty parts kept). Lists that end unequal in length are
// reported and cut to the shortest, so a crafting screen never reads past one of them.
ItemCraft FromText(std::string name, int addAmount, std::string_view indexesOnDatabase,
                   std::string_view requiredAmounts, std::string_view requiredNames,
                   std::string_view requiredNamesToShow, std::string nickName);
ItemCraft FromText(std::string name, std::string_view indexesOnDatabase, std::string_view requiredAmounts,
                   std::string_view requiredNames, std::string_view requiredNamesToShow, std::string nickName);
// Named "Null", no materials.
ItemCraft Blank();

// Whether the four material lists have one length.
bool ListsAgree(const ItemCraft& recipe);

} // namespace ItemCraftRecipe

// The recipes of the crafting table, and the crafting-table screen.
class CraftingTableDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(CraftingTableDatabase)

public:
    static Engine::Ref<CraftingTableDatabase> Instance;

    CraftingTableDatabase();
    // An empty path loads nothing.
    explicit CraftingTableDatabase(std::filesystem::path tableFile);

    std::vector<ItemCraft> itemCraft;
    Engine::Ref<Engine::GameObject> CraftingScreenPrefab;

    // Loads the recipes, checked against the item catalogue on the same object (else the
    // published one), as soon as there is one.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Closes the open screen; otherwise opens one under the game canvas (nothing happens
    // without a canvas).
    void OpenCraftingTable();
    // The last recipe for the product; the blank recipe when there is none.
    ItemCraft GetCraftingMaterials(std::string_view name) const;

    // The 34 recipes, when the list is empty. Material ids come from the item catalogue; a
    // material it lacks is reported.
    void Initialize();

    static std::filesystem::path GameTableFile();
    nlohmann::json ToJson() const;
    // Material ids are checked against `database` when given; problems are reported.
    bool LoadTableFile(const std::filesystem::path& file, const ItemDatabase* database);

private:
    // The stored file is read once the item catalogue is there: at once when it is, else when a
    // catalogue wakes or the table is first used.
    void ResolvePendingLoad();
    bool m_LoadPending = false;

    Engine::Ref<ItemDatabase> itemDatabase;
    Engine::Ref<Engine::GameObject> InstantiatedObject;
    std::filesystem::path m_TableFile;
};
