/*
 * Checks the building content that the game registers, not building itself. The first test walks
 * every part in the building database and holds its template, preview and colliders to the names,
 * layers and child order that other code looks up. The other two check the map scene's ground and
 * navigation surface, and the building and placing components that the base fixture supplies.
 */
#include "BuildingTestWorld.h"

#include "core/types/Common.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "world/building/Interactable_OpenClose.h"
#include "world/building/OpenCloseBuildingDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace BuildingTests {
namespace {

class BuildingContentTest : public BuildingWorld {};

// Searching backwards from position 0 can match only at the start: "WallDoor" has the prefix
// "Wall", "OldWall" does not.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST_F(BuildingContentTest, EveryPartTemplateFitsTheGridRules)
{
    const auto& parts = ItemBuildingDatabase::Instance->buildings;
    ASSERT_FALSE(parts.empty());
    for (const auto& part : parts) {
        // Names the part in each failure. A failed ASSERT ends the whole test, leaving later parts
        // unchecked; a failed EXPECT lets the loop go on.
        SCOPED_TRACE(part->itemName);
        const GameObject* root = part->buildingPrefab.Get();
        ASSERT_NE(root, nullptr);
        // The inventory pays by the template's name.
        EXPECT_EQ(root->name, part->itemName);
        EXPECT_EQ(root->layer, PlayerBuilding::BuildableLayer);
        const auto* description = root->GetComponent<BuildingDescription>();
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->buildingState, BuildingDescription::BuildingState::None);
        ASSERT_TRUE(part->buildingPreview);
        // The preview must be an object of its own, because its collider has to be a trigger.
        EXPECT_NE(part->buildingPreview.Get(), part->buildingPrefab.Get());
        const auto* trigger = part->buildingPreview->GetComponent<Engine::Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());

        // Stays null for types the switch does not list; their colliders are checked for layer but
        // not for name.
        const char* prefix = nullptr;
        switch (part->buildingType) {
        case Type::Foundation: prefix = "Floor"; break;
        case Type::Pillar: prefix = "Pillar"; break;
        case Type::Wall: case Type::WallDoor: case Type::WallWindow: case Type::WallGarageDoor: prefix = "Wall"; break;
        case Type::Roof: case Type::RoofHole: prefix = "Roof"; break;
        case Type::Door: prefix = "Door"; break;
        case Type::Window: prefix = "Window"; break;
        case Type::GarageDoor: prefix = "GarageDoor"; break;
        default: break;
        }
        const auto colliders = root->GetComponentsInChildren<Engine::Collider>(true);
        EXPECT_FALSE(colliders.empty());
        for (const Engine::Collider* collider : colliders) {
            EXPECT_EQ(collider->gameObject()->layer, PlayerBuilding::BuildableLayer);
            if (prefix != nullptr) {
                EXPECT_TRUE(StartsWith(collider->gameObject()->name, prefix)) << collider->gameObject()->name;
            }
        }
        const bool openable = part->buildingType == Type::Door || part->buildingType == Type::Window ||
                              part->buildingType == Type::GarageDoor;
        // Holds both ways: an openable part must have the component and any other part must not.
        EXPECT_EQ(root->GetComponent<OpenCloseBuildingDescription>() != nullptr, openable);
        if (openable) {
            // Each openable finds its saved state again by its place among the root's children.
            const auto openables = root->GetComponentsInChildren<Interactable_OpenClose>(true);
            ASSERT_FALSE(openables.empty());
            for (std::size_t i = 0; i < openables.size(); ++i) {
                EXPECT_EQ(openables[i]->transform()->parent(), root->transform());
                // The openables must be the root's first children, in order. Two of them need
                // indices 0 and 1; another child placed ahead would shift them to 1 and 2 and fail
                // here.
                EXPECT_EQ(openables[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
                // The duplicate test measures the collider object's parent.
                EXPECT_NE(openables[i]->GetComponent<Engine::Collider>(), nullptr);
            }
        }
    }
}

TEST_F(BuildingContentTest, TheMapHasANavigationSurfaceAndBuildableGround)
{
    Engine::SceneManager::LoadSceneImmediate(Global::Constants::Common::GameWorldsSceneIndex + 1);
    Frames(1);
    EXPECT_FALSE(Engine::NavMeshSurface::ActiveSurfaces().empty());
    bool ground = false;
    // One object must meet all three conditions; a matching name on one and the layer on another
    // do not count.
    for (auto* object : Engine::Runtime::AllObjects())
        if (StartsWith(object->name, "Terrain") && object->CompareTag("Terrain") && object->layer == PlayerBuilding::BuildableLayer)
            ground = true;
    EXPECT_TRUE(ground);
}

TEST_F(BuildingContentTest, ThePlayerCarriesBuildingAndPlacingWithTints)
{
    ASSERT_NE(building, nullptr);
    ASSERT_NE(placing, nullptr);
    EXPECT_TRUE(building->validMat);
    EXPECT_TRUE(building->invalidMat);
    EXPECT_TRUE(building->buildClip);
    // Placing must point at this same building component, not merely at some instance.
    EXPECT_EQ(placing->playerBuilding.Get(), building);
    EXPECT_EQ(placing->cam.Get() != nullptr, true);
}

} // namespace
} // namespace BuildingTests
