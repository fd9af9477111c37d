/*
 * Loads the loot tables from a JSON file and turns a drop type into an item lying in the world.
 * Loading needs the item catalogue, because entries name catalogue records; until one is found the
 * load stays pending, and waking, a catalogue's arrival and a roll each try it again. A spawn goes
 * from RandomItem to RollItem, which tests the chance, picks an entry by weight and clones its
 * record, and then back to be dropped. The clone matters because table entries point at the
 * catalogue's own records.
 */
#include "core/data/ItemSpawnDatabase.h"

#include "core/data/CatalogueTables.h"
#include "core/data/ItemDatabase.h"
#include "core/data/WeightedPick.h"
#include "core/items/GunItem.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Random.h"
#include "engine/platform/Text.h"
#include "world/spawn/LootDropManager.h"

#include <cmath>
#include <utility>

Engine::Ref<ItemSpawnDatabase> ItemSpawnDatabase::Instance;

namespace {

using Level = Global::Debugging::MessageLevel;
using DropType = Global::Types::ItemDropType::DropType;
using ItemGrade = Global::Constants::Common::ItemGrade;

// The function-local static is built on first use, so a source can be installed even during
// another file's static initialisation. It starts empty, which WorldDifficulty reads as the
// default difficulty.
std::function<const DifficultyManager*()>& DifficultySource()
{
    static std::function<const DifficultyManager*()> source;
    return source;
}

// Matches the whole name against the enum's member table. On failure `out` keeps the value the
// caller gave it.
template <class E>
bool EnumFromName(std::string_view name, E& out)
{
    for (const auto& [value, member] : Global::Types::EnumTable<E>::members) {
        if (member == name) {
            out = value;
            return true;
        }
    }
    return false;
}

} // namespace

// The weight is set even when no catalogue is published or the name is unknown. Such an entry has
// no item, so it takes its share of the picks and gives nothing.
ItemSpawn::ItemSpawn(std::string_view name, ItemGrade droprate)
    : dropRate(Global::Constants::Common::GetItemGradeSpawnRate(droprate))
{
    if (const ItemDatabase* database = ItemDatabase::Instance.Get()) itemInfo = database->GetItem(name, true);
}

ItemSpawn::ItemSpawn(const ItemDatabase& database, std::string_view name, ItemGrade droprate)
    : itemInfo(database.GetItem(name, true)), dropRate(Global::Constants::Common::GetItemGradeSpawnRate(droprate))
{
}

// Rounding up keeps a small positive rate in play: 0.2 becomes a weight of 1, and 2.1 becomes 3.
ItemSpawn::ItemSpawn(float NullRate) : dropRate(Engine::Mathf::CeilToInt(NullRate)) {}

void ItemSpawn::GenerateSpawnChance(ItemSpawnDatabase_SerializableDictionary& ItemSpawnList, DropType DropType,
                                    float ItemSpawnChance)
{
    // Changes a copy of the whole table, entries included, and stores it back. Get comes first, so
    // an absent type throws before Set is reached.
    auto table = ItemSpawnList.dictionary().Get(DropType);
    table.SpawnRate = ItemSpawnChance;
    ItemSpawnList.dictionary().Set(DropType, std::move(table));
}

ItemSpawnDatabase_SerializableDictionary::ItemSpawnDatabase_SerializableDictionary()
    : m_Handler(std::make_shared<std::vector<DropType>>(), std::make_shared<std::vector<SerializableList>>())
{
}

ItemSpawnDatabase::ItemSpawnDatabase() : m_TableFile(GameTableFile()) {}

ItemSpawnDatabase::ItemSpawnDatabase(std::filesystem::path tableFile) : m_TableFile(std::move(tableFile)) {}

std::filesystem::path ItemSpawnDatabase::GameTableFile() { return CatalogueTables::GameDataFolder() / "loot.json"; }

void ItemSpawnDatabase::Awake()
{
    if (!Instance) Instance = this;
    // Tables put in before waking are kept: the file is wanted only when there are no keys yet and
    // the path is not empty.
    m_LoadPending = m_spawnSets.dictionary().Keys().empty() && !m_TableFile.empty();
    ResolvePendingLoad();
    // Waits only if the attempt above found no catalogue; the event then calls the same method
    // again.
    if (m_LoadPending) CatalogueTables::WaitFor(ItemDatabase::Arrived(), *this, &ItemSpawnDatabase::ResolvePendingLoad);
}

// Takes this component off the event, which must not call into a destroyed object.
void ItemSpawnDatabase::OnDestroy() { CatalogueTables::StopWaiting(ItemDatabase::Arrived(), this); }

void ItemSpawnDatabase::ResolvePendingLoad()
{
    if (!m_LoadPending) return;
    const ItemDatabase* database = CatalogueTables::FindItemDatabase(*this);
    if (database == nullptr) return;
    // Cleared before loading, so the file gets one attempt: a file with problems is not read again
    // at the next roll.
    m_LoadPending = false;
    CatalogueTables::StopWaiting(ItemDatabase::Arrived(), this);
    LoadTableFile(m_TableFile, database);
}

const DifficultyManager& ItemSpawnDatabase::WorldDifficulty()
{
    // Static, so the returned reference outlives the call. It also serves when a source is
    // installed but returns null.
    static const DifficultyManager normal;
    if (const auto& source = DifficultySource()) {
        if (const DifficultyManager* difficulty = source()) return *difficulty;
    }
    return normal;
}

void ItemSpawnDatabase::SetWorldDifficultySource(std::function<const DifficultyManager*()> source)
{
    DifficultySource() = std::move(source);
}

// With a multiplier of 1, a SpawnRate of 0.25 gives 250. The result is not capped: a multiplier of
// 2 and a rate of 0.8 give 1600, which every roll passes.
int ItemSpawnDatabase::ChanceThreshold(float SpawnRate, const DifficultyManager& difficulty)
{
    const float threshold =
        difficulty.GetGlobalSpawnChanceMultiplier() * SpawnRate * Global::Constants::Common::ItemDropRateDecimalMover;
    return Engine::Mathf::RoundToInt(threshold);
}

std::shared_ptr<IItem> ItemSpawnDatabase::RollItem(DropType spawnType, const DifficultyManager& difficulty,
                                                    std::optional<float> spawnRate)
{
    ResolvePendingLoad();
    const auto& sets = m_spawnSets.dictionary();
    if (!sets.ContainsKey(spawnType)) {
        // The names of the parent and of this object tell which spawn point asked for the missing
        // table; a missing one is left blank in the message.
        const Engine::GameObject* object = gameObject();
        const Engine::Transform* parent = object ? object->transform()->parent() : nullptr;
        const std::string where =
            (parent ? parent->gameObject()->name : std::string()) + "/" + (object ? object->name : std::string());
        CatalogueTables::Print(Level::Error, "Item spawn type error.",
                               Engine::Text::Format("Item spawn type not set. [{0}] [{1}]",
                                                    Global::Types::EnumText(spawnType), where));
        return nullptr;
    }
    const Table& table = sets.Get(spawnType);
    // Both numbers are drawn before the test, the pick's first.
    const int draw = Engine::Random::Range(0, table.TotalDropRateCount);
    const float roll = Engine::Random::Range(1.0f, Global::Constants::Common::ItemDropRateDecimalMover);
    // The roll starts at 1, so a threshold of 1 or less never passes; a rate of 0 therefore
    // switches the table off.
    if (!(roll < static_cast<float>(ChanceThreshold(spawnRate.value_or(table.SpawnRate), difficulty)))) return nullptr;

    const int index = WeightedPick::IndexForDraw(table.list, draw, [](const ItemSpawn& s) { return s.dropRate; });
    if (index < 0) return nullptr;
    const auto& chosen = table.list[static_cast<std::size_t>(index)].itemInfo;
    // A blank entry can win the pick. With weights of 30 for an item and 70 for a blank, a roll
    // that passed the chance test still gives nothing in 70 of 100 draws.
    if (!chosen) return nullptr;
    const ItemDatabase* database = CatalogueTables::FindItemDatabase(*this);
    if (database == nullptr) return nullptr;
    // Cloning keeps later changes, such as the rounds in a dropped gun, out of the catalogue
    // record.
    return database->GetItem(chosen.get());
}

Engine::GameObject* ItemSpawnDatabase::RandomItem(DropType spawnType, const Engine::Vector3& pos, bool,
                                                  std::optional<float> spawnRate)
{
    std::shared_ptr<IItem> item = RollItem(spawnType, WorldDifficulty(), spawnRate);
    if (!item) return nullptr;
    LootDropManager* drops = LootDropManager::Instance.Get();
    if (drops == nullptr) return nullptr;
    Engine::GameObject* object = drops->DropItem(item, pos, false);
    if (object == nullptr) return nullptr;
    LootDropManager::TipOverItem(*object);
    // Changes the very object handed to DropItem, and only after the drop succeeded.
    SetSpawnedItemInitialState(item.get());
    return object;
}

void ItemSpawnDatabase::SetSpawnedItemInitialState(IItem* ItemInfo)
{
    if (ItemInfo == nullptr || !ItemInfo->IsTypeOf(IItem::ClassType::GunItem)) return;
    // The upper bound is excluded: a maxAmmo of 30 gives 0 to 29 rounds, never a full magazine.
    if (auto* gun = dynamic_cast<GunItem*>(ItemInfo)) gun->ammo = Engine::Random::Range(0, gun->maxAmmo);
}

// Builds the tables in a local set and swaps it in at the end, problems or not. Bad entries are
// skipped or corrected and the rest is used; an unreadable file leaves the tables empty. True
// means there was neither a problem nor a warning.
bool ItemSpawnDatabase::LoadTableFile(const std::filesystem::path& file, const ItemDatabase* database)
{
    CatalogueTables::Problems problems(file.string());
    nlohmann::json document;
    ItemSpawnDatabase_SerializableDictionary sets;
    std::vector<std::string> warnings;
    if (database == nullptr) problems.Add("file", "there is no item catalogue to find the items in");
    if (CatalogueTables::ReadTable(file, document, problems)) {
        if (!document.contains("tables") || !document["tables"].is_array()) {
            problems.Add("tables", "expected a list");
        } else {
            const auto& tables = document["tables"];
            for (std::size_t t = 0; t < tables.size(); ++t) {
                std::string label = "tables[" + std::to_string(t) + "]";
                const auto& stored = tables[t];
                std::string typeName;
                DropType type = DropType::None;
                if (!stored.is_object() || !Engine::Json::Read(stored, "dropType", typeName) ||
                    !EnumFromName(typeName, type)) {
                    problems.Add(label, "expected an object with the \"dropType\" of a loot table");
                    continue;
                }
                label += " (" + typeName + ")";
                // The first table of a type wins, and later ones are dropped with all their
                // entries.
                if (sets.dictionary().ContainsKey(type)) {
                    problems.Add(label, "a second table for the same drop type is ignored");
                    continue;
                }
                Table table;
                Engine::Json::Read(stored, "SpawnRate", table.SpawnRate);
                if (!std::isfinite(table.SpawnRate) || table.SpawnRate < 0.0f) {
                    problems.Add(label, "SpawnRate must be a number of 0 or more; taken as 0");
                    table.SpawnRate = 0.0f;
                }
                if (stored.contains("list") && stored["list"].is_array()) {
                    const auto& entries = stored["list"];
                    for (std::size_t e = 0; e < entries.size(); ++e) {
                        const std::string entryLabel = label + ".list[" + std::to_string(e) + "]";
                        const auto& entry = entries[e];
                        if (!entry.is_object()) {
                            problems.Add(entryLabel, "expected an object");
                            continue;
                        }
                        ItemSpawn spawn;
                        std::string itemName;
                        if (Engine::Json::Read(entry, "item", itemName)) {
                            std::string gradeName;
                            ItemGrade grade = ItemGrade::Common;
                            // A grade takes precedence: dropRate is read only when no grade could
                            // be read.
                            if (Engine::Json::Read(entry, "grade", gradeName)) {
                                if (!EnumFromName(gradeName, grade)) {
                                    problems.Add(entryLabel, "unknown grade \"" + gradeName + "\"");
                                    continue;
                                }
                                spawn.dropRate = Global::Constants::Common::GetItemGradeSpawnRate(grade);
                            } else if (!Engine::Json::Read(entry, "dropRate", spawn.dropRate)) {
                                problems.Add(entryLabel, "an item entry needs a \"grade\" or a \"dropRate\"");
                                continue;
                            }
                            if (database) spawn.itemInfo = database->GetItem(itemName, true);
                            // An unknown item is reported but its entry stays, as a blank with its
                            // full weight, so the odds of the other entries do not shift.
                            if (database && !spawn.itemInfo)
                                problems.Add(entryLabel, "there is no item named \"" + itemName + "\" in the catalogue");
                        } else {
                            float nullRate = 0.0f;
                            if (!Engine::Json::Read(entry, "nullRate", nullRate)) {
                                problems.Add(entryLabel, "expected an \"item\" or a \"nullRate\"");
                                continue;
                            }
                            spawn = ItemSpawn(nullRate);
                        }
                        if (spawn.dropRate < 0) {
                            problems.Add(entryLabel, "a weight must not be negative; taken as 0");
                            spawn.dropRate = 0;
                        }
                        table.list.push_back(std::move(spawn));
                    }
                } else {
                    // The table is still added, with no entries and a total of 0, so its type
                    // counts as known when rolled.
                    problems.Add(label, "expected a \"list\" of entries");
                }
                // Summed in a wider type and then capped, because the total is stored as an int.
                long long total = WeightedPick::TotalWeight(table.list, [](const ItemSpawn& s) { return s.dropRate; });
                if (total > INT_MAX) total = INT_MAX;
                table.TotalDropRateCount = static_cast<int>(total);
                // The sum of the weights always wins over the stored count. Weights of 50, 30 and
                // 20 with a stored count of 90 give a warning, a total of 100 and a return value
                // of false.
                int storedCount = table.TotalDropRateCount;
                if (Engine::Json::Read(stored, "TotalDropRateCount", storedCount) &&
                    storedCount != table.TotalDropRateCount) {
                    warnings.push_back(file.string() + ": " + label + ": TotalDropRateCount " +
                                       std::to_string(storedCount) + " differs from the sum of the weights " +
                                       std::to_string(table.TotalDropRateCount) + "; the sum is used");
                }
                sets.dictionary().Add(type, std::move(table));
            }
        }
    }
    const bool ok = problems.Lines().empty() && warnings.empty();
    problems.Report("Item Spawn Database");
    for (const auto& warning : warnings)
        CatalogueTables::Print(Level::Warning, "Item Spawn Database", warning);
    m_spawnSets = std::move(sets);
    return ok;
}
