#pragma once

#include "core/items/IItem.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

// A building part: its templates, its place in the building list and, once built, its state in the world.
class BuildingItem : public IItem {
    QV_ASSET(BuildingItem)

public:
    enum class BuildingType : std::int32_t {
        None = 0,
        Foundation = 1,
        Pillar = 2,
        Wall = 3,
        Roof = 4,
        RoofHole = 5,
        Window = 6,
        Door = 7,
        Trapdoor = 8,
        Placeable = 9,
        Storage = 10,
        WallDoor = 11,
        WallWindow = 12,
        Placeable_OnWall = 13,
        Ladder = 14,
        Fireplace = 15,
        Bed = 16,
        GarageDoor = 17,
        WallGarageDoor = 18,
    };

    BuildingItem() { classType = ClassType::BuildingItem; }

    ItemTemplate buildingPrefab;
    ItemTemplate buildingPreview;
    BuildingType buildingType = BuildingType::None;
    // Position of the part in the building list.
    int buildingID = 0;
    // Id of one built part in the world; -1 until built. A storage's contents are filed under it.
    int buildingInstanceID = -1;
    Engine::Vector3 buildingPosition{};
    // Euler angles in degrees.
    Engine::Vector3 buildingRotation{};
    int buildingHealth = 0;
    int buildingMaxHealth = 0;
    // State text of the built part (doors and windows keep their "/"-separated open flags here).
    std::string specialAttributes;

    static int s_idCounter;

    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, BuildingType buildingType, int buildingMaxHealth, float durability = 100.0f,
              float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
              int indexOnInventory = -1, std::string metadata = {});
    static std::shared_ptr<BuildingItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, BuildingType buildingType,
        int buildingMaxHealth, float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {},
        ItemSprite icon = {}, int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});

    // The counter's value, then counts on.
    static int IdCounter();
    static void ResetIDCounter();

    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};

// Member names for messages and descriptions.
namespace Global::Types {

template <>
struct EnumTable<BuildingItem::BuildingType> {
    using E = BuildingItem::BuildingType;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Foundation, std::string_view("Foundation")},
        std::pair{E::Pillar, std::string_view("Pillar")},
        std::pair{E::Wall, std::string_view("Wall")},
        std::pair{E::Roof, std::string_view("Roof")},
        std::pair{E::RoofHole, std::string_view("RoofHole")},
        std::pair{E::Window, std::string_view("Window")},
        std::pair{E::Door, std::string_view("Door")},
        std::pair{E::Trapdoor, std::string_view("Trapdoor")},
        std::pair{E::Placeable, std::string_view("Placeable")},
        std::pair{E::Storage, std::string_view("Storage")},
        std::pair{E::WallDoor, std::string_view("WallDoor")},
        std::pair{E::WallWindow, std::string_view("WallWindow")},
        std::pair{E::Placeable_OnWall, std::string_view("Placeable_OnWall")},
        std::pair{E::Ladder, std::string_view("Ladder")},
        std::pair{E::Fireplace, std::string_view("Fireplace")},
        std::pair{E::Bed, std::string_view("Bed")},
        std::pair{E::GarageDoor, std::string_view("GarageDoor")},
        std::pair{E::WallGarageDoor, std::string_view("WallGarageDoor")},
    };
};

} // namespace Global::Types
