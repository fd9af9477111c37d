#pragma once

#include "core/data/CatalogueTables.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A plant kind, with the fields of a planted plant.
struct Farming {
    enum class PlantType : std::int32_t {
        Tree = 0,
        Pot_Only = 1,
        Ground_Only = 2,
        Pot_And_Ground = 3,
    };

    std::string PlantName = "Null";
    int PlantID = 0;
    // Seed, medium and ready.
    std::vector<CatalogueTables::TemplateRef> PlantPrefab;
    CatalogueTables::TemplateRef PlantPreview;
    PlantType plantType = PlantType::Tree;
    // 0 seed, 1 medium, 2 ready.
    int CurrentState = 0;
    float Growth_Days = 0.0f;
    float Age = 0.0f;
    float Health = 0.0f;
    float TimePlanted = 0.0f;
    int DayPlanted = 0;
    // Where the templates were looked up, so the stored table can name them.
    std::vector<std::string> PlantPrefabPaths;
    std::string PlantPreviewPath;

    Farming() = default;
    // The name is cut before its first "_"; templates "PlantsPrefab/<name>_seed", "_medium",
    // "_ready" and "_preview".
    Farming(std::string_view name, int id, PlantType plant_Type, float growthTime);
    // The name gets the suffix of the state; templates from "_Temporary/<name>_...".
    Farming(std::string_view name, int id, PlantType plant_Type, float growthTime, int currentState);
    // The same with templates from "<prefabPath><name>_...".
    Farming(std::string_view prefabPath, std::string_view name, int id, PlantType plant_Type, float growthTime,
            int currentState);

    void LoadTemplates(const std::string& prefix);
};

// The plant kinds.
class FarmingDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(FarmingDatabase)

public:
    static Engine::Ref<FarmingDatabase> Instance;

    FarmingDatabase();
    // An empty path loads nothing.
    explicit FarmingDatabase(std::filesystem::path tableFile);

    std::vector<Farming> Plants;

    void Awake() override;

    // The six plants, when the list is empty.
    void Initialize();

    // A copy of the plant at that index (without its planting time); none outside the list.
    std::optional<Farming> GetPlant_ByID(int ID) const;
    // A copy of the first plant of that name; the blank record when absent.
    Farming GetPlant_ByName(std::string_view plantName) const;
    // With SplitName the name is first cut before its first "_".
    Farming GetPlant_ByName(std::string_view plantName, bool SplitName) const;

    static std::filesystem::path GameTableFile();
    nlohmann::json ToJson() const;
    bool LoadTableFile(const std::filesystem::path& file);

private:
    std::filesystem::path m_TableFile;
};
