/*
 * Keeps the plant catalogue, filled from the stored table in Awake or from a short built-in list
 * in Initialize, and hands out copies of its entries by position or by name. Each plant carries
 * one template per growth stage plus a preview, along with the resource paths they came from, so
 * that ToJson can write the paths back. Stage order is shared by the templates and the state
 * numbers: seed 0, medium 1, ready 2.
 */
#include "core/data/FarmingDatabase.h"

#include "engine/platform/JsonFields.h"

#include <utility>

Engine::Ref<FarmingDatabase> FarmingDatabase::Instance;

namespace {

// "Carrot_seed" gives "Carrot". Without an underscore find returns npos and the whole name is
// kept. The result is a view into the argument.
std::string_view BeforeUnderscore(std::string_view name) { return name.substr(0, name.find('_')); }

// Copies field by field, so a field added to Farming must be added here too, or look-ups return
// its default value.
Farming CopyOf(const Farming& plant)
{
    Farming copy;
    copy.PlantName = plant.PlantName;
    copy.PlantID = plant.PlantID;
    copy.plantType = plant.plantType;
    copy.PlantPrefab = plant.PlantPrefab;
    copy.PlantPreview = plant.PlantPreview;
    copy.Growth_Days = plant.Growth_Days;
    copy.Health = plant.Health;
    copy.CurrentState = plant.CurrentState;
    copy.Age = plant.Age;
    copy.PlantPrefabPaths = plant.PlantPrefabPaths;
    copy.PlantPreviewPath = plant.PlantPreviewPath;
    return copy;
}

// Null for a state outside 0 to 2; callers must test it before appending it to a name.
const char* StateSuffix(int state)
{
    switch (state) {
    case 0: return "_seed";
    case 1: return "_medium";
    case 2: return "_ready";
    default: return nullptr;
    }
}

} // namespace

// The prefix "PlantsPrefab/Carrot" gives "PlantsPrefab/Carrot_seed" and so on. A missing template
// leaves an empty reference in its slot, so both lists have three elements and an index still
// means a stage. They are cleared first so that a repeated call does not append to them.
void Farming::LoadTemplates(const std::string& prefix)
{
    PlantPrefab.clear();
    PlantPrefabPaths.clear();
    for (const char* stage : {"_seed", "_medium", "_ready"}) {
        PlantPrefabPaths.push_back(prefix + stage);
        PlantPrefab.push_back(CatalogueTables::LoadTemplate(PlantPrefabPaths.back()));
    }
    PlantPreviewPath = prefix + "_preview";
    PlantPreview = CatalogueTables::LoadTemplate(PlantPreviewPath);
}

// The name is cut before the paths are built, so "Carrot_seed" and "Carrot" load the same
// templates.
Farming::Farming(std::string_view name, int id, PlantType plant_Type, float growthTime)
    : PlantName(BeforeUnderscore(name)), PlantID(id), plantType(plant_Type), Growth_Days(growthTime)
{
    LoadTemplates("PlantsPrefab/" + PlantName);
}

Farming::Farming(std::string_view name, int id, PlantType plant_Type, float growthTime, int currentState)
    : Farming("_Temporary/", name, id, plant_Type, growthTime, currentState)
{
}

// Here the name is not cut, and the state is added to PlantName only: "Carrot" in state 1 is named
// "Carrot_medium", while the paths start from "Carrot". A state outside 0 to 2 leaves PlantName at
// its default. The prefix is joined as it stands, so it must bring its own slash.
Farming::Farming(std::string_view prefabPath, std::string_view name, int id, PlantType plant_Type, float growthTime,
                 int currentState)
    : PlantID(id), plantType(plant_Type), CurrentState(currentState), Growth_Days(growthTime)
{
    if (const char* suffix = StateSuffix(currentState)) PlantName = std::string(name) + suffix;
    LoadTemplates(std::string(prefabPath) + std::string(name));
}

FarmingDatabase::FarmingDatabase() : m_TableFile(GameTableFile()) {}

FarmingDatabase::FarmingDatabase(std::filesystem::path tableFile) : m_TableFile(std::move(tableFile)) {}

std::filesystem::path FarmingDatabase::GameTableFile() { return CatalogueTables::GameDataFolder() / "plants.json"; }

void FarmingDatabase::Awake()
{
    if (!Instance) Instance = this;
    // Plants refer to no other catalogue, so the file can be read at once, without waiting for
    // one.
    if (Plants.empty() && !m_TableFile.empty()) LoadTableFile(m_TableFile);
}

void FarmingDatabase::Initialize()
{
    if (!Plants.empty()) return;
    using T = Farming::PlantType;
    // Ids follow the order of insertion, which keeps them equal to the positions GetPlant_ByID
    // uses.
    Plants.emplace_back("Apple", 0, T::Tree, 3.5f);
    Plants.emplace_back("Carrot", 1, T::Ground_Only, 2.0f);
    Plants.emplace_back("Potato", 2, T::Ground_Only, 2.0f);
    Plants.emplace_back("Tomato", 3, T::Pot_And_Ground, 2.0f);
    Plants.emplace_back("Pumpkin", 4, T::Ground_Only, 2.0f);
    Plants.emplace_back("Watermelon", 5, T::Ground_Only, 2.0f);
}

// ID is a position in Plants and is not compared with PlantID: in the built-in list 1 gives
// Carrot. A stored table has to list its rows in id order for the two to match.
std::optional<Farming> FarmingDatabase::GetPlant_ByID(int ID) const
{
    if (ID < 0 || static_cast<std::size_t>(ID) >= Plants.size()) return std::nullopt;
    return CopyOf(Plants[static_cast<std::size_t>(ID)]);
}

// Needs an exact match and takes the first one; an unknown name gives a default Farming.
Farming FarmingDatabase::GetPlant_ByName(std::string_view plantName) const
{
    for (const auto& plant : Plants) {
        if (plant.PlantName == plantName) return CopyOf(plant);
    }
    return Farming{};
}

Farming FarmingDatabase::GetPlant_ByName(std::string_view plantName, bool SplitName) const
{
    // With SplitName, "Carrot_ready" finds "Carrot"; without it the full text has to match.
    return GetPlant_ByName(SplitName ? BeforeUnderscore(plantName) : plantName);
}

nlohmann::json FarmingDatabase::ToJson() const
{
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& plant : Plants) {
        nlohmann::json row = nlohmann::json::object();
        row["PlantName"] = plant.PlantName;
        row["PlantID"] = plant.PlantID;
        row["plantType"] = static_cast<int>(plant.plantType);
        row["CurrentState"] = plant.CurrentState;
        row["Growth_Days"] = Engine::Json::FloatToJsonNumber(plant.Growth_Days);
        row["Age"] = Engine::Json::FloatToJsonNumber(plant.Age);
        nlohmann::json stages = nlohmann::json::array();
        for (std::size_t i = 0; i < plant.PlantPrefab.size(); ++i) {
            // A stage without a template is written as null and not left out, so later stages keep
            // their index.
            const bool known = plant.PlantPrefab[i] && i < plant.PlantPrefabPaths.size();
            stages.push_back(known ? nlohmann::json(plant.PlantPrefabPaths[i]) : nlohmann::json(nullptr));
        }
        row["PlantPrefab"] = std::move(stages);
        row["PlantPreview"] = plant.PlantPreview ? nlohmann::json(plant.PlantPreviewPath) : nlohmann::json(nullptr);
        rows.push_back(std::move(row));
    }
    nlohmann::json document = nlohmann::json::object();
    document["Plants"] = std::move(rows);
    return document;
}

bool FarmingDatabase::LoadTableFile(const std::filesystem::path& file)
{
    CatalogueTables::Problems problems(file.string());
    nlohmann::json document;
    std::vector<Farming> plants;
    if (CatalogueTables::ReadTable(file, document, problems)) {
        CatalogueTables::ForEachRow(document, "Plants", problems,
                                    [&](std::string label, const nlohmann::json& row) {
            Farming plant;
            Engine::Json::Read(row, "PlantName", plant.PlantName);
            label += " (" + plant.PlantName + ")";
            Engine::Json::Read(row, "PlantID", plant.PlantID);
            int type = 0;
            if (Engine::Json::Read(row, "plantType", type)) {
                // An unknown type is reported, but the plant is still added with its default type.
                if (type < 0 || type > 3)
                    problems.Add(label, "plantType must be 0 to 3");
                else
                    plant.plantType = static_cast<Farming::PlantType>(type);
            }
            Engine::Json::Read(row, "CurrentState", plant.CurrentState);
            Engine::Json::Read(row, "Growth_Days", plant.Growth_Days);
            Engine::Json::Read(row, "Age", plant.Age);
            if (row.contains("PlantPrefab") && row["PlantPrefab"].is_array()) {
                const auto& stages = row["PlantPrefab"];
                for (std::size_t s = 0; s < stages.size(); ++s) {
                    // ReadTemplate looks up a value by key, which a list element lacks, so each
                    // stage is wrapped in a small object.
                    nlohmann::json holder = nlohmann::json::object();
                    holder["stage"] = stages[s];
                    std::string path;
                    plant.PlantPrefab.push_back(CatalogueTables::ReadTemplate(
                        holder, "stage", path, problems, label + ".PlantPrefab[" + std::to_string(s) + "]"));
                    // Added even when empty, to keep the paths level with the templates.
                    plant.PlantPrefabPaths.push_back(path);
                }
            }
            plant.PlantPreview =
                CatalogueTables::ReadTemplate(row, "PlantPreview", plant.PlantPreviewPath, problems, label);
            plants.push_back(std::move(plant));
        });
    }
    const bool ok = problems.Lines().empty();
    problems.Report("Farming Database");
    // Taken over even when problems were reported; an unreadable file leaves no plants.
    Plants = std::move(plants);
    return ok;
}
