#pragma once

#include "core/types/EnumText.h"
#include "core/types/HealthType.h"
#include "engine/core/Layers.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Engine {
class Component;
class GameObject;
} // namespace Engine

namespace Global::Constants {

class Common {
public:
    Common() = delete;

    // Kind of a destroyable world object.
    enum class ObjectType : std::int32_t {
        None = 0,
        Tree = 1,
        Wood_Building = 2,
        Cactus = 3,
        Bed = 4,
    };

    // Rarity of a loot entry; gives its weight.
    enum class ItemGrade : std::int32_t {
        Common = 0,
        Rare = 1,
        Very_Rare = 2,
        Legendary = 3,
    };

    // Build index of the game scene: scenes below it are not game worlds.
    static constexpr int GameWorldsSceneIndex = 2;

    static constexpr std::string_view AiSightTriggerLayer = "AISightTrigger";
    static constexpr Engine::LayerMask AiSightTriggerLayerMask{1u << 17};
    static constexpr std::string_view AiSightAreaLayer = "AISightArea";
    static constexpr Engine::LayerMask AiSightAreaLayerMask{1u << 16};
    // Layers 0, 8, 9, 10, 11.
    static constexpr Engine::LayerMask InteractableMask{3841u};
    static constexpr Engine::LayerMask BuildingPlacingMask{3841u};
    // Layers 0, 8, 10, 11.
    static constexpr Engine::LayerMask CameraAdjustMask{3329u};
    // Layers 0, 8, 9, 10, 11, 12.
    static constexpr Engine::LayerMask ShootableMask{7937u};

    // Scale of every loot chance test.
    static constexpr float ItemDropRateDecimalMover = 1000.0f;

    // Common 100, Rare 90, Very_Rare 70, Legendary 10; anything else 0.
    static int GetItemGradeSpawnRate(ItemGrade grade);
    // Experience for a kill; kinds without their own value give 1.
    static int GetExperiencePoint(Types::HealthType::SubHealthTypes experienceSource);

    // Names the AI sight layers (16 and 17) in the engine; the app and tests call it at start.
    static void RegisterLayers();

    class Tags {
    public:
        Tags() = delete;

        static constexpr std::string_view PlayerTag = "Player";
        static constexpr std::string_view ZombieTag = "Enemy";
        static constexpr std::string_view AnimalPreyTag = "Animal_Prey";
        static constexpr std::string_view AnimalPredatorTag = "Animal_Predator";
        static constexpr std::string_view VehicleTag = "Vehicle";

        static constexpr std::array<std::string_view, 4> LivingThingTags{
            "Player", "Enemy", "Animal_Prey", "Animal_Predator"};
        static constexpr std::array<std::string_view, 8> DamageableTags{
            "Player", "Enemy", "Destroyable", "Vehicle", "Storage", "CraftingTable", "Animal_Prey", "Animal_Predator"};

        // Whether the object's tag is one of LivingThingTags; a null object is not living.
        static bool CompareTagToLivingThingTags(const Engine::GameObject* object);
        static bool CompareTagToLivingThingTags(const Engine::Component* object);
    };

    class Player {
    public:
        Player() = delete;

        // Where the player's body is parked while it is dead.
        static constexpr Engine::Vector3 TemporaryPosition{0.0f, 30.0f, 0.0f};
    };
};

} // namespace Global::Constants

namespace Global::Types {

template <>
struct EnumTable<Constants::Common::ObjectType> {
    using E = Constants::Common::ObjectType;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Tree, std::string_view("Tree")},
        std::pair{E::Wood_Building, std::string_view("Wood_Building")},
        std::pair{E::Cactus, std::string_view("Cactus")},
        std::pair{E::Bed, std::string_view("Bed")},
    };
};

template <>
struct EnumTable<Constants::Common::ItemGrade> {
    using E = Constants::Common::ItemGrade;
    static constexpr std::array members{
        std::pair{E::Common, std::string_view("Common")},
        std::pair{E::Rare, std::string_view("Rare")},
        std::pair{E::Very_Rare, std::string_view("Very_Rare")},
        std::pair{E::Legendary, std::string_view("Legendary")},
    };
};

} // namespace Global::Types
