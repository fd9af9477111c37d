#pragma once

#include "core/data/CatalogueTables.h"
#include "core/types/SpawnerType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One zombie kind in a spawn set: its template and its weight.
struct ZombieSpawn {
    std::string ZombieTypeName;
    CatalogueTables::TemplateRef zombiePrefab;
    int dropRate = 0;
    int zombieID = 0;
    // Where zombiePrefab was looked up, so the stored table can name it.
    std::string zombiePrefabPath;

    ZombieSpawn() = default;
    // A set entry: "ZombiesPrefab/<name>" ("ZombiesPrefab/<name>/<name>" for Zombie_1 to Zombie_3).
    ZombieSpawn(std::string name, int dropRate);
    // A kind of the full list: "ZombiesPrefab/<name>" ("ZombiesPrefab/<name>/<zombieType>" for
    // Zombie_1 to Zombie_3).
    ZombieSpawn(int ID, std::string name, std::string zombieType);
    // An entry that spawns nothing.
    explicit ZombieSpawn(int nullRate);
};

// The zombie kinds and the weighted sets the zombie spawners draw from.
class ZombieSpawnDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(ZombieSpawnDatabase)

public:
    using SetDifficulty = Global::Types::SpawnerType::ZombieSpawnSetDifficulty;

    static Engine::Ref<ZombieSpawnDatabase> Instance;

    // Loads the game's stored table when it wakes.
    ZombieSpawnDatabase();
    // Loads the given table file when it wakes; an empty path loads nothing.
    explicit ZombieSpawnDatabase(std::filesystem::path tableFile);

    std::vector<ZombieSpawn> allZombies;
    std::vector<ZombieSpawn> night;
    std::vector<ZombieSpawn> diff1;
    std::vector<ZombieSpawn> diff2;
    std::vector<ZombieSpawn> diff3;
    std::vector<ZombieSpawn> diff4;
    std::vector<CatalogueTables::TemplateRef> Zombies1_Designs;
    std::vector<CatalogueTables::TemplateRef> Zombies2_Designs;
    std::vector<CatalogueTables::TemplateRef> Zombies3_Designs;

    void Awake() override;

    // A weighted pick from the tier's set, created at the position; none for an unknown tier,
    // an empty set or an entry without a template.
    Engine::GameObject* RandomZombie(SetDifficulty spawnType, const Engine::Vector3& position);
    CatalogueTables::TemplateRef GetZombiePrefab(std::string_view type) const;
    static CatalogueTables::TemplateRef GetZombieDesignPrefab(std::string_view ZombieDesignName,
                                                              std::string_view ZombieTypeName);
    // A design index where the last design counts twice; fills the design list on first use.
    int Zombie1_Random();
    int Zombie2_Random();
    int Zombie3_Random();

    // The code-built tables, when diff1 is empty.
    void Initialize();

    // The set a tier draws from; an empty set for any other value.
    const std::vector<ZombieSpawn>& SetFor(SetDifficulty spawnType) const;

    static std::filesystem::path GameTableFile();
    nlohmann::json ToJson() const;
    // Replaces the lists with the file's. Problems are reported; the entries that could be read
    // are kept (none when the file cannot be read). True when the file had no problem.
    bool LoadTableFile(const std::filesystem::path& file);

private:
    int DesignRandom(std::vector<CatalogueTables::TemplateRef>& designs, std::string_view typeName);

    std::filesystem::path m_TableFile;
};
