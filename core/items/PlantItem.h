/*
 * Declares the plantable item and the text names of its two enums. One record serves both as the
 * seed in the inventory and as the plant in the world. Init sets the definition (templates, type,
 * growth days) and clears the planting state, which CopyTo then carries in both of its modes.
 */
#pragma once

#include "core/items/IItem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

// A seed and, once planted, the plant's state.
class PlantItem : public IItem {
    QV_ASSET(PlantItem)

public:
    enum class PlantType : std::int32_t {
        Tree = 0,
        Pot_Only = 1,
        Ground_Only = 2,
        Pot_And_Ground = 3,
    };

    // The values go up in tens and are not indexes into plantPrefab: Medium is 10, but its
    // template is at index 1.
    enum class PlantState : std::int32_t {
        Seed = 0,
        Medium = 10,
        Ready = 20,
    };

    // Gives the right class to records that are made without Init.
    PlantItem() { classType = ClassType::PlantItem; }

    // One template per growth state: seed, medium, ready.
    std::vector<ItemTemplate> plantPrefab;
    // Init sets this to the seed entry of plantPrefab.
    ItemTemplate plantPreview;
    // -1 while not planted.
    int plantID = -1;
    Engine::Vector3 plantPosition{};
    Engine::Quaternion plantRotation = Engine::Quaternion::identity();
    int plantAge = 0;
    PlantType plantType = PlantType::Tree;
    PlantState currentState = PlantState::Seed;
    float growthDays = 0.0f;
    // Zero on a default-constructed record; Init raises it to 100.
    int plantHealth = 0;
    // Init sets this and dayPlanted to -1, together with plantID.
    float timePlanted = -1.0f;
    int dayPlanted = -1;

    // Expects the bare plant name, because it builds the resource paths from it and then adds
    // "_seed" to itemName. It hides the non-virtual IItem::Init, which would skip all of this.
    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, PlantType plantType, float growthDays, float durability = 100.0f,
              float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
              int indexOnInventory = -1, std::string metadata = {});
    static std::shared_ptr<PlantItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, PlantType plantType,
        float growthDays, float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {},
        ItemSprite icon = {}, int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});

    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};

// Member names for messages and descriptions.
namespace Global::Types {

template <>
struct EnumTable<PlantItem::PlantType> {
    using E = PlantItem::PlantType;
    // The array takes its size from the entries, so a new enumerator needs only its own line here;
    // without one it has no name in the table.
    static constexpr std::array members{
        std::pair{E::Tree, std::string_view("Tree")},
        std::pair{E::Pot_Only, std::string_view("Pot_Only")},
        std::pair{E::Ground_Only, std::string_view("Ground_Only")},
        std::pair{E::Pot_And_Ground, std::string_view("Pot_And_Ground")},
    };
};

template <>
struct EnumTable<PlantItem::PlantState> {
    using E = PlantItem::PlantState;
    static constexpr std::array members{
        std::pair{E::Seed, std::string_view("Seed")},
        std::pair{E::Medium, std::string_view("Medium")},
        std::pair{E::Ready, std::string_view("Ready")},
    };
};

} // namespace Global::Types
