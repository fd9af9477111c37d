#pragma once

#include "core/common/SerializableDictionary.h"
#include "core/difficulty/DifficultyManager.h"
#include "core/items/IItem.h"
#include "core/types/Common.h"
#include "core/types/ItemDropType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class ItemDatabase;
class ItemSpawnDatabase_SerializableDictionary;

// One loot entry: a catalogue item (by reference; a roll copies it) and its weight. Without an
// item the entry gives nothing.
struct ItemSpawn {
    using DropType = Global::Types::ItemDropType::DropType;
    using ItemGrade = Global::Constants::Common::ItemGrade;

    std::shared_ptr<const IItem> itemInfo;
    int dropRate = 0;

    ItemSpawn() = default;
    // The item of that name in the published catalogue, weighted by its grade.
    ItemSpawn(std::string_view name, ItemGrade droprate);
    ItemSpawn(const ItemDatabase& database, std::string_view name, ItemGrade droprate);
    explicit ItemSpawn(int NullRate) : dropRate(NullRate) {}
    // Rounded up to a whole weight.
    explicit ItemSpawn(float NullRate);

    // Sets the SpawnRate of that table; throws the dictionary's key error for an absent one.
    static void GenerateSpawnChance(ItemSpawnDatabase_SerializableDictionary& ItemSpawnList, DropType DropType,
                                    float ItemSpawnChance);
};

// The loot tables by drop type, stored as two parallel lists.
class ItemSpawnDatabase_SerializableDictionary {
public:
    using DropType = Global::Types::ItemDropType::DropType;

    // One loot table.
    struct SerializableList {
        std::vector<ItemSpawn> list;
        // The table's base chance; see ItemSpawnDatabase::PassesChance.
        float SpawnRate = 1.0f;
        // The sum of the entries' weights; the roll draws below it.
        int TotalDropRateCount = 0;
    };

    using Dictionary = Brindlecap::Serializables::SerializableDictionary<DropType, SerializableList>;

    ItemSpawnDatabase_SerializableDictionary();

    Dictionary& dictionary() { return m_Handler; }
    const Dictionary& dictionary() const { return m_Handler; }

private:
    Dictionary m_Handler;
};

// The loot tables the item spawn points and dying creatures roll on.
class ItemSpawnDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemSpawnDatabase)

public:
    using DropType = Global::Types::ItemDropType::DropType;
    using Table = ItemSpawnDatabase_SerializableDictionary::SerializableList;

    static Engine::Ref<ItemSpawnDatabase> Instance;

    // Loads the game's loot tables when it wakes.
    ItemSpawnDatabase();
    // An empty path loads nothing.
    explicit ItemSpawnDatabase(std::filesystem::path tableFile);

    // Set in the editor; read by no code.
    Engine::Ref<Engine::GameObject> nullObject;

    // Loads the tables against the item catalogue on the same object (else the published one),
    // as soon as there is one.
    void Awake() override;
    void OnDestroy() override;

    // One roll at `pos` with the world's difficulty: the chance test, the weighted pick, and a
    // copy of the picked item dropped into the world by the loot-drop manager (a gun with a
    // random number of rounds), laid on its side. None when the roll gives nothing or there is
    // no loot-drop manager. randomRot has no effect. A spawnRate given stands in for the table's
    // own (a place that always holds something), the difficulty still scaling it.
    Engine::GameObject* RandomItem(DropType spawnType, const Engine::Vector3& pos, bool randomRot,
                                   std::optional<float> spawnRate = std::nullopt);
    // The roll alone: a fresh copy of the picked catalogue item, or none.
    std::shared_ptr<IItem> RollItem(DropType spawnType, const DifficultyManager& difficulty,
                                    std::optional<float> spawnRate = std::nullopt);
    // A gun gets a random number of rounds below its magazine size.
    static void SetSpawnedItemInitialState(IItem* ItemInfo);

    // The whole number a roll in [1, 1000] must stay below.
    static int ChanceThreshold(float SpawnRate, const DifficultyManager& difficulty);

    // The tables are editor data: nothing is built in code.
    void Initialize() {}

    ItemSpawnDatabase_SerializableDictionary& spawnSets() { return m_spawnSets; }
    const ItemSpawnDatabase_SerializableDictionary& spawnSets() const { return m_spawnSets; }

    // The difficulty of the world being played; Normal until the game installs its own.
    static const DifficultyManager& WorldDifficulty();
    // The game passes a function giving its difficulty; nullptr goes back to Normal.
    static void SetWorldDifficultySource(std::function<const DifficultyManager*()> source);

    static std::filesystem::path GameTableFile();
    // Items are found by name in `database`. Each table's TotalDropRateCount is computed from its
    // entries; a stored count that differs is reported.
    bool LoadTableFile(const std::filesystem::path& file, const ItemDatabase* database);

private:
    // The stored file is read once the item catalogue is there: at once when it is, else when a
    // catalogue wakes or the table is first used.
    void ResolvePendingLoad();
    bool m_LoadPending = false;

    ItemSpawnDatabase_SerializableDictionary m_spawnSets;
    std::filesystem::path m_TableFile;
};
