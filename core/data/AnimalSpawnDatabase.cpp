/*
 * Keeps a list of animal kinds and two weighted spawn sets, filled either from a JSON table or
 * from rows built in code. Awake reads the table when the kinds list is still empty; Initialize
 * likewise does nothing once that list has rows. RandomAnimal picks a row by weight from the set
 * SetFor returns and instantiates its template, while SpawnAnimal hands back a template and leaves
 * the copying to the caller. ToJson and LoadTableFile use the same list names in the same order,
 * so a table can be written out and read back.
 */
#include "core/data/AnimalSpawnDatabase.h"

#include "core/data/WeightedPick.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/JsonFields.h"

#include <utility>

Engine::Ref<AnimalSpawnDatabase> AnimalSpawnDatabase::Instance;

namespace {

// The order is shared with the list arrays in ToJson and LoadTableFile: index 0 is allAnimals, 1
// forest, 2 farm. Reordering one of them alone would store rows under the wrong name.
const char* const ListNames[] = {"allAnimals", "forest", "farm"};

std::string PrefabPath(const std::string& name) { return "AnimalsPrefab/" + name; }

} // namespace

// PrefabPath reads the member Name, not the moved-from parameter. This works because Name is
// declared before Prefab and so is initialised first. ID stays -1 for rows built this way.
AnimalSpawn::AnimalSpawn(std::string name, int dropRate)
    : Name(std::move(name)), Prefab(CatalogueTables::LoadTemplate(PrefabPath(Name))), DropRate(dropRate)
{
}

// The swapped argument order selects this form: (1, "Cow") sets an ID and leaves DropRate at 0,
// ("Cow", 4) sets a weight.
AnimalSpawn::AnimalSpawn(int animalID, std::string name)
    : Name(std::move(name)), Prefab(CatalogueTables::LoadTemplate(PrefabPath(Name))), ID(animalID)
{
}

AnimalSpawnDatabase::AnimalSpawnDatabase() : m_TableFile(GameTableFile()) {}

AnimalSpawnDatabase::AnimalSpawnDatabase(std::filesystem::path tableFile) : m_TableFile(std::move(tableFile)) {}

std::filesystem::path AnimalSpawnDatabase::GameTableFile() { return CatalogueTables::GameDataFolder() / "animals.json"; }

void AnimalSpawnDatabase::Awake()
{
    // The first database to wake becomes the shared one; a later one does not replace it while it
    // is set.
    if (!Instance) Instance = this;
    // Lists filled before waking are kept, since loading would replace all three.
    if (allAnimals.empty() && !m_TableFile.empty()) LoadTableFile(m_TableFile);
}

const std::vector<AnimalSpawn>& AnimalSpawnDatabase::SetFor(std::string_view spawnType) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<AnimalSpawn> empty;
    if (spawnType == "Forest") return forest;
    if (spawnType == "Farm") return farm;
    return empty;
}

Engine::GameObject* AnimalSpawnDatabase::RandomAnimal(std::string_view spawnType, const Engine::Vector3& position)
{
    const auto& set = SetFor(spawnType);
    const int index = WeightedPick::Pick(set, [](const AnimalSpawn& s) { return s.DropRate; });
    // A negative index means nothing could be picked, as for an unknown spawn type, and is
    // reported.
    if (index < 0) {
        CatalogueTables::Print(Global::Debugging::MessageLevel::Warning, "Animal spawn returned null",
                               "Animal spawn returned null", gameObject() ? gameObject()->name : "");
        return nullptr;
    }
    const Engine::GameObject* prefab = set[static_cast<std::size_t>(index)].Prefab.Get();
    // A picked row without a template is an ordinary outcome, so it yields null with no message.
    if (prefab == nullptr) return nullptr;
    return Engine::Instantiate(prefab, position, Engine::Quaternion::identity());
}

CatalogueTables::TemplateRef AnimalSpawnDatabase::SpawnAnimal(std::string_view animalName) const
{
    for (const auto& animal : allAnimals) {
        if (animal.Name == animalName) return animal.Prefab;
    }
    return {};
}

void AnimalSpawnDatabase::Initialize()
{
    // Checks allAnimals alone; rows already in forest or farm would be kept and added to.
    if (!allAnimals.empty()) return;
    allAnimals.emplace_back(0, "Chicken");
    allAnimals.emplace_back(1, "Cow");
    allAnimals.emplace_back(2, "Elk");
    // "Null" rows name a template that does not exist: they spawn nothing.
    forest.emplace_back("Elk", 5);
    // The forest weights come to 5 + 4 + 3 + 10 = 22, of which 10 belong to the row that spawns
    // nothing.
    forest.emplace_back("Cow", 4);
    forest.emplace_back("Chicken", 3);
    forest.emplace_back("Null", 10);
    farm.emplace_back("Cow", 5);
    farm.emplace_back("Chicken", 5);
    farm.emplace_back("Null", 8);
}

nlohmann::json AnimalSpawnDatabase::ToJson() const
{
    nlohmann::json document = nlohmann::json::object();
    const std::vector<AnimalSpawn>* lists[] = {&allAnimals, &forest, &farm};
    for (std::size_t l = 0; l < 3; ++l) {
        nlohmann::json rows = nlohmann::json::array();
        for (const auto& spawn : *lists[l]) {
            nlohmann::json row = nlohmann::json::object();
            row["ID"] = spawn.ID;
            row["Name"] = spawn.Name;
            row["DropRate"] = spawn.DropRate;
            // The path is rebuilt from the name rather than stored, so a template loaded from a
            // differently named path is written as "AnimalsPrefab/" plus the name.
            row["Prefab"] = spawn.Prefab ? nlohmann::json(PrefabPath(spawn.Name)) : nlohmann::json(nullptr);
            rows.push_back(std::move(row));
        }
        document[ListNames[l]] = std::move(rows);
    }
    return document;
}

bool AnimalSpawnDatabase::LoadTableFile(const std::filesystem::path& file)
{
    CatalogueTables::Problems problems(file.string());
    nlohmann::json document;
    // Rows are gathered here first and moved into the members at the end.
    std::vector<AnimalSpawn> lists[3];
    if (CatalogueTables::ReadTable(file, document, problems)) {
        for (std::size_t l = 0; l < 3; ++l) {
            CatalogueTables::ForEachRow(document, ListNames[l], problems,
                                        [&](const std::string& label, const nlohmann::json& row) {
                AnimalSpawn spawn;
                Engine::Json::Read(row, "ID", spawn.ID);
                Engine::Json::Read(row, "Name", spawn.Name);
                Engine::Json::Read(row, "DropRate", spawn.DropRate);
                // The row is kept at weight 0, but the problem still makes the load return false.
                if (spawn.DropRate < 0) {
                    problems.Add(label, "a weight must not be negative; taken as 0");
                    spawn.DropRate = 0;
                }
                std::string path;
                spawn.Prefab = CatalogueTables::ReadTemplate(row, "Prefab", path, problems, label);
                lists[l].push_back(std::move(spawn));
            });
        }
    }
    const bool ok = problems.Lines().empty();
    problems.Report("Animal Spawn Database");
    // Runs on failure too: an unreadable file leaves all three lists empty instead of keeping the
    // earlier rows.
    allAnimals = std::move(lists[0]);
    forest = std::move(lists[1]);
    farm = std::move(lists[2]);
    return ok;
}
