/*
 * Keeps the weighted zombie sets and turns a difficulty tier into a spawned zombie. The lists come
 * either from the stored JSON table, read when the component wakes, or from the tables built in
 * code by Initialize, which ToJson can write back out in the same layout. A spawn request goes
 * from tier to set, from set to a weighted index, and from that entry's template to a new object
 * in the world. Templates are looked up when an entry is built or read, so spawning itself only
 * uses references already held.
 */
#include "core/data/ZombieSpawnDatabase.h"

#include "core/data/WeightedPick.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/Random.h"

#include <utility>

Engine::Ref<ZombieSpawnDatabase> ZombieSpawnDatabase::Instance;

namespace {

// These three types have a folder of designs each, so their template path has one level more than
// the others.
bool IsDesignedType(std::string_view name) { return name == "Zombie_1" || name == "Zombie_2" || name == "Zombie_3"; }

// The path is stored before the lookup and stays even if no template is found.
void LoadPrefab(ZombieSpawn& spawn, std::string path)
{
    spawn.zombiePrefabPath = std::move(path);
    spawn.zombiePrefab = CatalogueTables::LoadTemplate(spawn.zombiePrefabPath);
}

// The order here is shared by position with the list array in ToJson and the moves at the end of
// LoadTableFile. A change in one of them must be made in all three, or rows end up under the wrong
// set.
const char* const ListNames[] = {"allZombies", "diff1", "diff2", "diff3", "diff4", "night"};

} // namespace

// The name has already been moved into ZombieTypeName when the body runs, so the path is built
// from the member. "Zombie_2" gives "ZombiesPrefab/Zombie_2/Zombie_2", "Zombie_Runner" gives
// "ZombiesPrefab/Zombie_Runner".
ZombieSpawn::ZombieSpawn(std::string name, int dropRate_) : ZombieTypeName(std::move(name)), dropRate(dropRate_)
{
    const std::string path = IsDesignedType(ZombieTypeName) ? "ZombiesPrefab/" + ZombieTypeName + "/" + ZombieTypeName
                                                            : "ZombiesPrefab/" + ZombieTypeName;
    LoadPrefab(*this, path);
}

// zombieType only matters for the three designed types, where it picks the file inside the type's
// folder; for other names it is ignored. dropRate stays 0, so such an entry would never win a
// weighted pick.
ZombieSpawn::ZombieSpawn(int ID, std::string name, std::string zombieType) : ZombieTypeName(std::move(name)), zombieID(ID)
{
    const std::string path = IsDesignedType(ZombieTypeName) ? "ZombiesPrefab/" + ZombieTypeName + "/" + zombieType
                                                            : "ZombiesPrefab/" + ZombieTypeName;
    LoadPrefab(*this, path);
}

// The entry has a weight but no template, so when RandomZombie draws it the result is null: the
// weight is the share of draws that spawn nothing.
ZombieSpawn::ZombieSpawn(int nullRate) : dropRate(nullRate) {}

ZombieSpawnDatabase::ZombieSpawnDatabase() : m_TableFile(GameTableFile()) {}

ZombieSpawnDatabase::ZombieSpawnDatabase(std::filesystem::path tableFile) : m_TableFile(std::move(tableFile)) {}

std::filesystem::path ZombieSpawnDatabase::GameTableFile() { return CatalogueTables::GameDataFolder() / "zombies.json"; }

// The first component to wake becomes the shared instance and later ones leave it alone, though
// each still loads its own lists. Loading is skipped when allZombies or diff1 already has entries,
// because LoadTableFile would replace them.
void ZombieSpawnDatabase::Awake()
{
    if (!Instance) Instance = this;
    if (allZombies.empty() && diff1.empty() && !m_TableFile.empty()) LoadTableFile(m_TableFile);
}

const std::vector<ZombieSpawn>& ZombieSpawnDatabase::SetFor(SetDifficulty spawnType) const
{
    // Static, so the reference returned for an unknown tier stays valid after the call.
    static const std::vector<ZombieSpawn> empty;
    switch (spawnType) {
    case SetDifficulty::Difficulty_1: return diff1;
    case SetDifficulty::Difficulty_2: return diff2;
    case SetDifficulty::Difficulty_3: return diff3;
    case SetDifficulty::Difficulty_4: return diff4;
    case SetDifficulty::Difficulty_Night_1: return night;
    }
    return empty;
}

Engine::GameObject* ZombieSpawnDatabase::RandomZombie(SetDifficulty spawnType, const Engine::Vector3& position)
{
    const auto& set = SetFor(spawnType);
    // With diff1's weights 5, 5, 5, 5 the draw is 0 to 19. A draw of 12 passes the running sums 5
    // and 10 and stops at 15, which is index 2, Zombie_CommonTypeC.
    const int index = WeightedPick::Pick(set, [](const ZombieSpawn& s) { return s.dropRate; });
    if (index < 0) return nullptr;
    const Engine::GameObject* prefab = set[static_cast<std::size_t>(index)].zombiePrefab.Get();
    if (prefab == nullptr) return nullptr;
    return Engine::Instantiate(prefab, position, Engine::Quaternion::identity());
}

// Searches the full list, not the tier sets, for an exact name. The first match wins, and an
// unknown name gives an empty reference.
CatalogueTables::TemplateRef ZombieSpawnDatabase::GetZombiePrefab(std::string_view type) const
{
    for (const auto& zombie : allZombies) {
        if (zombie.ZombieTypeName == type) return zombie.zombiePrefab;
    }
    return {};
}

// The design comes first in the arguments but last in the path: "Zombie_1_Police" with "Zombie_1"
// looks up "ZombiesPrefab/Zombie_1/Zombie_1_Police".
CatalogueTables::TemplateRef ZombieSpawnDatabase::GetZombieDesignPrefab(std::string_view ZombieDesignName,
                                                                        std::string_view ZombieTypeName)
{
    return CatalogueTables::LoadTemplate("ZombiesPrefab/" + std::string(ZombieTypeName) + "/" +
                                         std::string(ZombieDesignName));
}

int ZombieSpawnDatabase::DesignRandom(std::vector<CatalogueTables::TemplateRef>& designs, std::string_view typeName)
{
    // Filled once per type and then reused. The repeated suffixes are deliberate weight: "_Farmer"
    // and "_Police" take two slots each, the female designs one. Callers get an index into this
    // list, so its order matters.
    if (designs.empty()) {
        const std::string type(typeName);
        for (const char* suffix : {"", "_Farmer", "_Police", "", "_Farmer", "_Police", "_Female", "_Farmer_Female",
                                   "_Police_Female"})
            designs.push_back(GetZombieDesignPrefab(type + suffix, type));
    }
    const int count = static_cast<int>(designs.size());
    // The upper bound is exclusive, so nine designs give 0 to 9. The extra value 9 is folded back
    // to index 8, which therefore comes up in 2 of 10 draws.
    const int r = Engine::Random::Range(0, count + 1);
    return r < count ? r : count - 1;
}

int ZombieSpawnDatabase::Zombie1_Random() { return DesignRandom(Zombies1_Designs, "Zombie_1"); }
int ZombieSpawnDatabase::Zombie2_Random() { return DesignRandom(Zombies2_Designs, "Zombie_2"); }
int ZombieSpawnDatabase::Zombie3_Random() { return DesignRandom(Zombies3_Designs, "Zombie_3"); }

// Does nothing once diff1 has entries, so a loaded or already built table is not added to a second
// time.
void ZombieSpawnDatabase::Initialize()
{
    if (!diff1.empty()) return;

    const char* kinds[] = {"Zombie_CommonTypeA", "Zombie_CommonTypeB", "Zombie_CommonTypeC",
                           "Zombie_Crawler",     "Zombie_Runner",      "Zombie_Blaster",
                           "Zombie_Glob",        "Zombie_NightChaser", "Zombie_Zombeast"};
    // The id is the kind's position in the array above, so reordering the names renumbers the
    // kinds.
    for (int id = 0; id < 9; ++id) allZombies.emplace_back(id, kinds[id], kinds[id]);

    using Row = std::pair<const char*, int>;
    const auto fill = [](std::vector<ZombieSpawn>& set, std::initializer_list<Row> rows) {
        for (const auto& [name, weight] : rows) set.emplace_back(std::string(name), weight);
    };
    fill(diff1, {{"Zombie_CommonTypeA", 5}, {"Zombie_CommonTypeB", 5}, {"Zombie_CommonTypeC", 5}, {"Zombie_Crawler", 5}});
    fill(diff2, {{"Zombie_CommonTypeA", 10},
                 {"Zombie_CommonTypeB", 10},
                 {"Zombie_CommonTypeC", 10},
                 {"Zombie_Runner", 7},
                 {"Zombie_Crawler", 7}});
    fill(diff3, {{"Zombie_CommonTypeA", 9},
                 {"Zombie_CommonTypeB", 9},
                 {"Zombie_CommonTypeC", 9},
                 {"Zombie_Runner", 10},
                 {"Zombie_Crawler", 3},
                 {"Zombie_Zombeast", 1},
                 {"Zombie_Blaster", 2},
                 {"Zombie_Glob", 2}});
    fill(diff4, {{"Zombie_CommonTypeA", 3},
                 {"Zombie_CommonTypeB", 3},
                 {"Zombie_CommonTypeC", 10},
                 {"Zombie_Runner", 15},
                 {"Zombie_Crawler", 8},
                 {"Zombie_Zombeast", 1},
                 {"Zombie_Blaster", 8},
                 {"Zombie_Glob", 8}});
    // The weights add up to 13: draws 0 to 9 give the night chaser, 10 and 11 the glob, and 12 the
    // crawler.
    fill(night, {{"Zombie_NightChaser", 10}, {"Zombie_Glob", 2}, {"Zombie_Crawler", 1}});
}

nlohmann::json ZombieSpawnDatabase::ToJson() const
{
    nlohmann::json document = nlohmann::json::object();
    const std::vector<ZombieSpawn>* lists[] = {&allZombies, &diff1, &diff2, &diff3, &diff4, &night};
    for (std::size_t l = 0; l < 6; ++l) {
        nlohmann::json rows = nlohmann::json::array();
        for (const auto& spawn : *lists[l]) {
            nlohmann::json row = nlohmann::json::object();
            row["zombieID"] = spawn.zombieID;
            row["ZombieTypeName"] = spawn.ZombieTypeName;
            row["dropRate"] = spawn.dropRate;
            // The path is written only if its template was found; otherwise the row stores null,
            // and the failed path is not kept in the table.
            row["zombiePrefab"] = spawn.zombiePrefab ? nlohmann::json(spawn.zombiePrefabPath) : nlohmann::json(nullptr);
            rows.push_back(std::move(row));
        }
        document[ListNames[l]] = std::move(rows);
    }
    return document;
}

bool ZombieSpawnDatabase::LoadTableFile(const std::filesystem::path& file)
{
    CatalogueTables::Problems problems(file.string());
    nlohmann::json document;
    // Rows are gathered here first and moved into the members at the end, so old and new entries
    // never mix.
    std::vector<ZombieSpawn> lists[6];
    if (CatalogueTables::ReadTable(file, document, problems)) {
        for (std::size_t l = 0; l < 6; ++l) {
            CatalogueTables::ForEachRow(document, ListNames[l], problems,
                                        [&](const std::string& label, const nlohmann::json& row) {
                ZombieSpawn spawn;
                Engine::Json::Read(row, "zombieID", spawn.zombieID);
                Engine::Json::Read(row, "ZombieTypeName", spawn.ZombieTypeName);
                Engine::Json::Read(row, "dropRate", spawn.dropRate);
                // The row is kept with weight 0, so it can't be drawn, but the recorded problem
                // still makes the load return false.
                if (spawn.dropRate < 0) {
                    problems.Add(label, "a weight must not be negative; taken as 0");
                    spawn.dropRate = 0;
                }
                spawn.zombiePrefab = CatalogueTables::ReadTemplate(row, "zombiePrefab", spawn.zombiePrefabPath, problems, label);
                lists[l].push_back(std::move(spawn));
            });
        }
    }
    const bool ok = problems.Lines().empty();
    problems.Report("Zombie Spawn Database");
    // Runs even after a failed read, so an unreadable file leaves all six lists empty instead of
    // keeping the previous ones.
    allZombies = std::move(lists[0]);
    diff1 = std::move(lists[1]);
    diff2 = std::move(lists[2]);
    diff3 = std::move(lists[3]);
    diff4 = std::move(lists[4]);
    night = std::move(lists[5]);
    return ok;
}
