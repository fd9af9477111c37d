/*
 * Holds the crafting recipes and toggles the crafting screen. Recipes come either from the stored
 * table, which Awake loads once an item catalogue can be found, or from the list built in
 * Initialize, which asks the catalogue for material ids by name. Each recipe keeps its materials
 * in four parallel lists, where one index means one material, so both routes must end with lists
 * of equal length. Templates and icons are derived from the product name and are not stored.
 */
#include "core/data/CraftingTableDatabase.h"

#include "core/data/CatalogueTables.h"
#include "core/data/ItemDatabase.h"
#include "engine/core/Transform.h"
#include "ui/canvas/CanvasUIManager.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <charconv>
#include <utility>

Engine::Ref<CraftingTableDatabase> CraftingTableDatabase::Instance;

namespace {

using Level = Global::Debugging::MessageLevel;

// Both paths are built from itemName, so the name must be set before this is called. A product
// without a template or icon gets an empty reference and no report.
void FindResources(ItemCraft& recipe)
{
    recipe.itemPrefab = CatalogueTables::LoadTemplate("ItemPrefab/" + recipe.itemName);
    const std::string icon = "ItemIcons/" + recipe.itemName;
    recipe.itemIcon = Engine::Resources::Exists(icon) ? Engine::Resources::Load<Engine::Sprite>(icon) : ItemSprite{};
}

// The parts are views into `text`, which must outlive them. There is at least one part: empty text
// gives one empty part, and "a//b" gives "a", "" and "b".
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        // After a trailing separator this equals the text's length, which substr accepts, so "a/"
        // ends with an empty part.
        start = end + 1;
    }
    return parts;
}

// "10 5 4" gives 10, 5, 4. A double space makes an empty part, which is dropped without shifting
// the numbers around it.
std::vector<int> ParseNumbers(std::string_view text)
{
    std::vector<int> numbers;
    for (std::string_view part : Split(text, ' ')) {
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part has to be used up: "5x" parses as 5 but stops before the x, so it is
        // dropped, as is a number too large for an int. A minus sign is accepted, so an id of -1
        // survives.
        if (error == std::errc() && end == part.data() + part.size() && !part.empty()) numbers.push_back(value);
    }
    return numbers;
}

std::vector<std::string> ParseNames(std::string_view text)
{
    std::vector<std::string> names;
    for (std::string_view part : Split(text, '/')) names.emplace_back(part);
    return names;
}

} // namespace

namespace ItemCraftRecipe {

// Fills each list with exactly one element, so ListsAgree holds without a check. The id is stored
// as given, even when it is -1.
ItemCraft Create(std::string name, int addAmount, int indexOnDatabase, int requiredAmount, std::string requiredName,
                 std::string requiredNameToShow, std::string nickName)
{
    ItemCraft recipe;
    recipe.itemName = std::move(name);
    recipe.addAmount = addAmount;
    recipe.IndexOnDatabase = {indexOnDatabase};
    recipe.RequiredAmount = {requiredAmount};
    recipe.RequiredNames = {std::move(requiredName)};
    recipe.RequiredNamesToShow = {std::move(requiredNameToShow)};
    recipe.itemNickName = std::move(nickName);
    FindResources(recipe);
    return recipe;
}

ItemCraft Create(std::string name, int indexOnDatabase, int requiredAmount, std::string requiredName,
                 std::string requiredNameToShow, std::string nickName)
{
    // The form without an amount makes one product per craft.
    return Create(std::move(name), 1, indexOnDatabase, requiredAmount, std::move(requiredName),
                  std::move(requiredNameToShow), std::move(nickName));
}

ItemCraft FromText(std::string name, int addAmount, std::string_view indexesOnDatabase,
                   std::string_view requiredAmounts, std::string_view requiredNames,
                   std::string_view requiredNamesToShow, std::string nickName)
{
    ItemCraft recipe;
    recipe.itemName = std::move(name);
    recipe.addAmount = addAmount;
    recipe.IndexOnDatabase = ParseNumbers(indexesOnDatabase);
    recipe.RequiredAmount = ParseNumbers(requiredAmounts);
    recipe.RequiredNames = ParseNames(requiredNames);
    recipe.RequiredNamesToShow = ParseNames(requiredNamesToShow);
    recipe.itemNickName = std::move(nickName);
    if (!ListsAgree(recipe)) {
        // With three ids, three names and two amounts the shortest is 2, so the first two
        // materials stay and the third is dropped from the lists that had it.
        const std::size_t shortest = std::min({recipe.IndexOnDatabase.size(), recipe.RequiredAmount.size(),
                                               recipe.RequiredNames.size(), recipe.RequiredNamesToShow.size()});
        CatalogueTables::Print(Level::Error, "Crafting recipe",
                               "Recipe [" + recipe.itemName + "] lists " + std::to_string(recipe.IndexOnDatabase.size()) +
                                   " ids, " + std::to_string(recipe.RequiredAmount.size()) + " amounts, " +
                                   std::to_string(recipe.RequiredNames.size()) + " names and " +
                                   std::to_string(recipe.RequiredNamesToShow.size()) +
                                   " shown names; only the first " + std::to_string(shortest) + " materials are kept");
        recipe.IndexOnDatabase.resize(shortest);
        recipe.RequiredAmount.resize(shortest);
        recipe.RequiredNames.resize(shortest);
        recipe.RequiredNamesToShow.resize(shortest);
    }
    FindResources(recipe);
    return recipe;
}

ItemCraft FromText(std::string name, std::string_view indexesOnDatabase, std::string_view requiredAmounts,
                   std::string_view requiredNames, std::string_view requiredNamesToShow, std::string nickName)
{
    return FromText(std::move(name), 1, indexesOnDatabase, requiredAmounts, requiredNames, requiredNamesToShow,
                    std::move(nickName));
}

ItemCraft Blank() { return ItemCraft{}; }

// The id list sets the length the other three are compared with. Four empty lists agree, so a
// recipe without materials passes.
bool ListsAgree(const ItemCraft& recipe)
{
    const std::size_t n = recipe.IndexOnDatabase.size();
    return recipe.RequiredAmount.size() == n && recipe.RequiredNames.size() == n &&
           recipe.RequiredNamesToShow.size() == n;
}

} // namespace ItemCraftRecipe

CraftingTableDatabase::CraftingTableDatabase() : m_TableFile(GameTableFile()) {}

CraftingTableDatabase::CraftingTableDatabase(std::filesystem::path tableFile) : m_TableFile(std::move(tableFile)) {}

std::filesystem::path CraftingTableDatabase::GameTableFile()
{
    return CatalogueTables::GameDataFolder() / "crafting.json";
}

void CraftingTableDatabase::Awake()
{
    // The first table to wake is published; a later one leaves Instance alone while it is set.
    if (!Instance) Instance = this;
    // Recipes already in the list are kept, since the stored file would replace them.
    m_LoadPending = itemCraft.empty() && !m_TableFile.empty();
    // Tried before waiting, so a listener is added only when no item catalogue can be found yet.
    ResolvePendingLoad();
    if (m_LoadPending)
        CatalogueTables::WaitFor(ItemDatabase::Arrived(), *this, &CraftingTableDatabase::ResolvePendingLoad);
}

// Listeners are keyed by the table's address, so this must be the same pointer that WaitFor was
// given.
void CraftingTableDatabase::OnDestroy() { CatalogueTables::StopWaiting(ItemDatabase::Arrived(), this); }

void CraftingTableDatabase::ResolvePendingLoad()
{
    if (!m_LoadPending) return;
    const ItemDatabase* database = CatalogueTables::FindItemDatabase(*this);
    if (database == nullptr) return;
    // Cleared before the load, so the file is tried once: a later arrival of a catalogue does not
    // read it again, even when this load reports problems.
    m_LoadPending = false;
    CatalogueTables::StopWaiting(ItemDatabase::Arrived(), this);
    LoadTableFile(m_TableFile, database);
}

void CraftingTableDatabase::Start()
{
    // Once this is set, Initialize skips its own look-up and takes its ids from the published
    // catalogue.
    if (ItemDatabase::Instance) itemDatabase = ItemDatabase::Instance;
}

void CraftingTableDatabase::OpenCraftingTable()
{
    if (Engine::GameObject* open = InstantiatedObject.Get()) {
        Engine::Destroy(open);
        // Dropped here so that the next call opens a new screen and does not try to close this one
        // again.
        InstantiatedObject.Reset();
        // The view turns with the mouse again, unless another screen still wants the pointer.
        if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get(); canvas != nullptr && canvas->screensOpen.empty())
            canvas->TogglePcCursorVisibility(false);
        return;
    }
    CanvasUIManager* canvas = CanvasUIManager::Instance.Get();
    Engine::Transform* sceneCanvas = canvas ? canvas->SceneCanvas.Get() : nullptr;
    // All three are checked before anything is created or the cursor is touched, so a failed
    // opening changes nothing.
    if (!canvas || !sceneCanvas || !CraftingScreenPrefab) return;
    Engine::GameObject* screen = Engine::Instantiate(CraftingScreenPrefab.Get(), sceneCanvas, false);
    // Set after parenting, in the canvas's own space, so the screen sits at the canvas origin at
    // scale 1 whatever the prefab's root holds.
    screen->transform()->SetLocalScale(Engine::Vector3::one());
    screen->transform()->SetLocalPosition(Engine::Vector3::zero());
    InstantiatedObject = screen;
    canvas->currCraftingTableScreen = screen;
    // Not on the screen stack, but its recipes are picked with the pointer: with mouse and
    // keyboard the cursor is freed, or it would stay hidden and turn the view.
    canvas->TogglePcCursorVisibility(true);
}

// Searches from the back, so of two recipes for "Plank" the one added later wins. The result is a
// copy; changing it does not change the table.
ItemCraft CraftingTableDatabase::GetCraftingMaterials(std::string_view name) const
{
    for (auto it = itemCraft.rbegin(); it != itemCraft.rend(); ++it) {
        if (it->itemName == name) return *it;
    }
    return ItemCraftRecipe::Blank();
}

// Builds the recipes in code. Ids are looked up by material name and not written out, so a
// reordered item catalogue still gives matching ids.
void CraftingTableDatabase::Initialize()
{
    if (!itemCraft.empty()) {
        Engine::Log::Info("[Items already added in Database]");
        return;
    }
    // The catalogue on the same object comes before the published one, but only when no catalogue
    // has been set before.
    if (!itemDatabase) {
        if (auto* own = GetComponent<ItemDatabase>())
            itemDatabase = own;
        else
            itemDatabase = ItemDatabase::Instance;
    }
    const ItemDatabase* database = itemDatabase.Get();
    // Returns -1 after reporting, and the recipe is still added with that id. Without a catalogue
    // each material ends up this way.
    const auto idOf = [&](const std::string& product, const std::string& material) {
        const int id = database ? database->GetItemID(material) : -1;
        if (id < 0)
            CatalogueTables::Print(Level::Error, "Crafting Table Database",
                                   "Recipe [" + product + "] needs [" + material +
                                       "], which is not in the item catalogue");
        return id;
    };
    // Shorthand for recipes with a single material, whose name serves both as the look-up name and
    // as the name shown.
    const auto one = [&](const char* product, int amount, const char* material, int required, const char* nick) {
        itemCraft.push_back(ItemCraftRecipe::Create(product, amount, idOf(product, material), required, material,
                                                    material, nick));
    };

    one("Plank", 4, "Wood", 1, "Plank");
    one("Campfire", 1, "Wood", 3, "Campfire");
    one("WallTorch_Wood", 1, "Wood", 3, "Campfire");
    one("CampfireRotisserie_Wood", 1, "Wood", 4, "Campfire Rotisserie");
    // The order has to match the amounts and names below: 10 Cloth, 5 Plank, 4 Wood. With ids 3, 7
    // and 1 the text is "3 7 1". A missing material adds "-1", which still parses as a number, so
    // the three positions hold.
    const std::string bedIds = std::to_string(idOf("Bed", "Cloth")) + " " + std::to_string(idOf("Bed", "Plank")) + " " +
                               std::to_string(idOf("Bed", "Wood"));
    itemCraft.push_back(ItemCraftRecipe::FromText("Bed", bedIds, "10 5 4", "Cloth/Plank/Wood", "Cloth/Plank/Wood", "Bed"));
    one("Crate_Wood", 1, "Plank", 5, "Wooden crate");
    one("Floor_Wood", 1, "Plank", 5, "Wooden Floor");
    one("Pillar_Wood", 1, "Wood", 1, "Wooden Pilar");
    one("Shelf_Wood", 1, "Plank", 5, "Wooden shelf");
    one("WallShelf_Wood", 1, "Plank", 1, "Wooden wall shelf");
    one("Drawer_Wood", 1, "Plank", 5, "Wooden shelf");
    one("Door_Wood", 1, "Plank", 3, "Wooden door");
    one("Window_Wood", 1, "Plank", 4, "Wooden window");
    one("GarageDoor_Wood", 1, "Plank", 3, "Wooden garage door");
    one("Ladder_Wood", 1, "Wood", 3, "Wooden ladder");
    one("Fireplace_Wood", 1, "Plank", 9, "Wooden Fireplace");
    one("Barricade_Wood", 1, "Wood", 5, "Wooden barricade spikes");
    one("Wall_Wood", 1, "Plank", 5, "Wooden Wall");
    one("WallDoor_Wood", 1, "Plank", 4, "Wooden Wall Door");
    one("WallWindow_Wood", 1, "Plank", 4, "Wooden Wall Window");
    one("WallGarageDoor_Wood", 1, "Plank", 4, "Wooden Wall Garage Door");
    one("Roof_Wood", 1, "Plank", 5, "Wooden Roof");
    one("RoofHole_Wood", 1, "Plank", 4, "Wooden Roof Hole");
    one("TriangleRoof_Wood", 1, "Plank", 5, "Triangle Wooden Roof");
    one("Stairs_Wood", 1, "Plank", 5, "Wooden Stairs");
    one("Stairs2_Wood", 1, "Plank", 5, "Wooden Stairs2");
    one("FenceHigh_Wood", 1, "Plank", 8, "High Wooden Fence");
    one("FenceLow_Wood", 1, "Plank", 5, "Low Wooden Fence");
    one("Railing_Wood", 1, "Plank", 5, "Wooden Railing");
    one("SmallGate_Wood", 1, "Plank", 5, "Small Wooden Gate");
    one("Chair_Wood", 1, "Plank", 4, "Wooden Chair");
    one("Table_Wood", 1, "Plank", 5, "Wooden Table");
    one("DoorOverhang_Wood", 1, "Plank", 5, "Wooden Door Overhang");
    one("WindowOverhang_Wood", 1, "Plank", 5, "Wooden Window Overhang");
}

// Writes the keys that LoadTableFile reads. The template and icon are left out because loading
// finds them again from itemName.
nlohmann::json CraftingTableDatabase::ToJson() const
{
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& recipe : itemCraft) {
        nlohmann::json row = nlohmann::json::object();
        row["itemName"] = recipe.itemName;
        row["addAmount"] = recipe.addAmount;
        row["IndexOnDatabase"] = recipe.IndexOnDatabase;
        row["RequiredAmount"] = recipe.RequiredAmount;
        row["RequiredNames"] = recipe.RequiredNames;
        row["RequiredNamesToShow"] = recipe.RequiredNamesToShow;
        row["itemNickName"] = recipe.itemNickName;
        rows.push_back(std::move(row));
    }
    nlohmann::json document = nlohmann::json::object();
    document["itemCraft"] = std::move(rows);
    return document;
}

// Gathers the rows in a local list and swaps it in at the end. Returning false means that
// something was reported, not that nothing was loaded: sound rows are still taken over.
bool CraftingTableDatabase::LoadTableFile(const std::filesystem::path& file, const ItemDatabase* database)
{
    CatalogueTables::Problems problems(file.string());
    nlohmann::json document;
    std::vector<ItemCraft> recipes;
    if (CatalogueTables::ReadTable(file, document, problems)) {
        CatalogueTables::ForEachRow(document, "itemCraft", problems,
                                    [&](std::string label, const nlohmann::json& row) {
            ItemCraft recipe;
            Engine::Json::Read(row, "itemName", recipe.itemName);
            // The name makes a report easier to trace: in a table written from the built-in list,
            // Bed is labelled "itemCraft[4] (Bed)".
            label += " (" + recipe.itemName + ")";
            Engine::Json::Read(row, "addAmount", recipe.addAmount);
            Engine::Json::Read(row, "itemNickName", recipe.itemNickName);
            bool listsRead = true;
            // Serves both the number and the text lists. A missing list or one element that does
            // not convert clears listsRead, which costs the whole recipe, since a gap would pair
            // materials with the wrong amounts.
            const auto readList = [&](const char* key, auto& list) {
                if (!row.contains(key) || !row[key].is_array()) {
                    listsRead = false;
                    return;
                }
                for (const auto& value : row[key]) {
                    // The element type is taken from the list passed in: int for ids and amounts,
                    // std::string for names.
                    typename std::decay_t<decltype(list)>::value_type element{};
                    if (!Engine::JsonDetail::Convert(value, element)) {
                        listsRead = false;
                        return;
                    }
                    list.push_back(std::move(element));
                }
            };
            readList("IndexOnDatabase", recipe.IndexOnDatabase);
            readList("RequiredAmount", recipe.RequiredAmount);
            readList("RequiredNames", recipe.RequiredNames);
            readList("RequiredNamesToShow", recipe.RequiredNamesToShow);
            if (!listsRead || !ItemCraftRecipe::ListsAgree(recipe)) {
                problems.Add(label, "the four material lists must be lists of one length; the recipe is skipped");
                return;
            }
            // A wrong id is only reported; the recipe is kept with the id from the file. Without a
            // catalogue there is nothing to compare with, so the check is left out. Indexing two
            // lists with m relies on the length check above.
            if (database) {
                for (std::size_t m = 0; m < recipe.RequiredNames.size(); ++m) {
                    const std::string& material = recipe.RequiredNames[m];
                    const int id = recipe.IndexOnDatabase[m];
                    // The id is tested first, so GetNameByIndex is not called with an id that the
                    // catalogue rejects.
                    if (!database->CheckIDValidity(id) || database->GetNameByIndex(id) != material)
                        problems.Add(label, "material [" + material + "] does not have the catalogue id " +
                                                std::to_string(id));
                }
            }
            FindResources(recipe);
            recipes.push_back(std::move(recipe));
        });
    }
    // One problem is enough for false, even an id mismatch whose recipe was kept.
    const bool ok = problems.Lines().empty();
    problems.Report("Crafting Table Database");
    // Replaces the old list in either case; after an unreadable file it is empty.
    itemCraft = std::move(recipes);
    return ok;
}
