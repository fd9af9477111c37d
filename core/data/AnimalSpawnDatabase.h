#pragma once

#include "core/data/CatalogueTables.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One animal kind in a spawn set. The template is "AnimalsPrefab/<Name>".
struct AnimalSpawn {
    std::string Name = "Null";
    CatalogueTables::TemplateRef Prefab;
    int DropRate = 0;
    int ID = -1;

    AnimalSpawn() = default;
    AnimalSpawn(std::string name, int dropRate);
    AnimalSpawn(int animalID, std::string name);
};

// The animal kinds and the weighted sets the animal spawners draw from.
class AnimalSpawnDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(AnimalSpawnDatabase)

public:
    static Engine::Ref<AnimalSpawnDatabase> Instance;

    AnimalSpawnDatabase();
    // An empty path loads nothing.
    explicit AnimalSpawnDatabase(std::filesystem::path tableFile);

    std::vector<AnimalSpawn> allAnimals;
    std::vector<AnimalSpawn> forest;
    std::vector<AnimalSpawn> farm;

    void Awake() override;

    // "Forest" or "Farm"; any other text draws from an empty set, which is reported.
    Engine::GameObject* RandomAnimal(std::string_view spawnType, const Engine::Vector3& position);
    // The template of the first kind of that name; creates nothing.
    CatalogueTables::TemplateRef SpawnAnimal(std::string_view animalName) const;

    // The code-built tables, when allAnimals is empty.
    void Initialize();

    const std::vector<AnimalSpawn>& SetFor(std::string_view spawnType) const;

    static std::filesystem::path GameTableFile();
    nlohmann::json ToJson() const;
    // Problems are reported; the entries that could be read are kept.
    bool LoadTableFile(const std::filesystem::path& file);

private:
    std::filesystem::path m_TableFile;
};
