#include "PlayerLifeWorld.h"

#include "core/types/UiSprites.h"
#include "engine/core/Lifetime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Image.h"
#include "ui/storage/StorageClickManager.h"
#include "content/BuildingContent.h"
#include "content/CatalogContent.h"
#include "content/CraftingContent.h"
#include "core/data/CraftingTableDatabase.h"
#include "world/building/BuildingDescription.h"
#include "world/crafting/CraftingTableManager.h"
#include "world/building/Interactable_Hinge.h"
#include "world/building/Interactable_OpenClose.h"
#include "world/building/Interactable_Slide.h"
#include "world/cooking/Interactable_CampCooking.h"

#include <functional>
#include <vector>

namespace {

using namespace LifeTests;
using Engine::GameObject;

class PlayerInteractTest : public PlayerLifeWorld {
protected:
    // Held up on the ray, where a player looking at it would see it (the drop rests it on the floor).
    void InReach(GameObject* item, float distance)
    {
        Engine::Transform* ray = interact->transform();
        item->transform()->SetPosition(ray->position() + ray->forward() * distance - Vector3(0.0f, 0.15f, 0.0f));
    }
    // Gone at the end of the frame, as the game removes objects.
    void Remove(GameObject* go)
    {
        Engine::Destroy(go);
        Steps(1);
    }
};

TEST_F(PlayerInteractTest, Reach_CountsFromThePivotInEitherView)
{
    struct Case {
        float behindPivot;
        float reach;
    };
    for (const Case c : {Case{1.57f, 5.57f}, Case{0.12f, 4.12f}}) {
        SCOPED_TRACE(c.reach);
        Engine::Transform* view = setup->CharacterCam->camModeTrfm.Get();
        ASSERT_NE(view, nullptr);
        const auto place = [&] {
            setup->CharacterCam->StopAllCoroutines();
            view->SetLocalPosition({0.0f, 0.0f, -c.behindPivot});
        };
        place();
        EXPECT_NEAR(interact->Reach(), c.reach, 1e-4f);
        GameObject* near = Target(Kind::Storage, c.reach - 0.05f, "Near");
        Look();
        EXPECT_EQ(interact->_targetTrfm.Get(), near->transform()) << "just inside the reach";
        Remove(near);
        place();
        GameObject* far = Target(Kind::Storage, c.reach + 0.05f, "Far");
        Look();
        EXPECT_EQ(interact->_targetTrfm.Get(), nullptr) << "just beyond the reach";
        Remove(far);
    }
}

TEST_F(PlayerInteractTest, Targeting_ShowsTheButtonIconAndPanelsByKind)
{
    GameObject* button = canvas->PickUpButton.Get();
    ASSERT_NE(button, nullptr);
    auto* icon = interact->_interactButtonImg.Get();
    ASSERT_NE(icon, nullptr);

    GameObject* crate = Target(Kind::Storage, 1.5f);
    Look();
    EXPECT_TRUE(button->activeSelf());
    ASSERT_NE(icon->sprite, nullptr);
    EXPECT_EQ(icon->sprite, Global::Constants::UiSprites::ButtonIconStrgInteract());
    Remove(crate);
    Look();
    EXPECT_FALSE(button->activeSelf()) << "no target hides the button";

    // Any "Vehicle" collider of a car stands for the car, whose panel shows health and fuel.
    Engine::Transform* ray = interact->transform();
    CarControlListener* car = Car(2, 3000, ray->position() + ray->forward() * 3.0f - Vector3(0.0f, 1.0f, 0.0f));
    // Seen from the side: from behind the ray meets the trunk, which opens as a storage.
    car->transform()->SetRotation(Engine::Quaternion::LookRotation(ray->right()));
    Look();
    EXPECT_EQ(interact->_targetTrfm.Get(), car->transform());
    EXPECT_EQ(interact->_targetCar.Get(), car);
    EXPECT_EQ(icon->sprite, Global::Constants::UiSprites::ButtonIconVehicleInteract());
    EXPECT_TRUE(canvas->CarStats->activeSelf());
    EXPECT_FLOAT_EQ(canvas->CarHealth->value(), 3000.0f / 5000.0f * canvas->CarHealth->maxValue());
    Remove(car->gameObject());

    // A world item shows its description as the interaction hint.
    const auto wood = Copy("Wood", 10);
    GameObject* dropped = loot->DropItem(wood, ray->position() + ray->forward() * 1.5f, false);
    ASSERT_NE(dropped, nullptr);
    InReach(dropped, 1.5f);
    Look();
    EXPECT_EQ(icon->sprite, Global::Constants::UiSprites::ButtonIconInteract());
    ASSERT_NE(tips->CurrentInteractToolTip(), nullptr);
    EXPECT_FALSE(canvas->CarStats->activeSelf());
}

// Each kind reaches the component it names; a kind whose component is missing does nothing.
TEST_F(PlayerInteractTest, Interact_DispatchesByKind)
{
    struct Case {
        const char* name;
        Kind kind;
        std::function<void(GameObject*)> add;
        std::function<bool(GameObject*)> acted;
    };
    const std::vector<Case> cases{
        {"crate", Kind::Storage,
         [](GameObject* g) {
             g->AddComponent<StorageClickManager>()->StorageScreenPrefab = GameObject::CreateTemplate("CrateScreen");
         },
         [](GameObject* g) { return g->GetComponent<StorageClickManager>()->IsScreenOpen(); }},
        {"door", Kind::Hinge, [](GameObject* g) { g->AddComponent<Interactable_Hinge>()->ForceClose(); },
         [](GameObject* g) { return g->GetComponent<Interactable_OpenClose>()->IsOpen(); }},
        {"window", Kind::Slide, [](GameObject* g) { g->AddComponent<Interactable_Slide>()->ForceClose(); },
         [](GameObject* g) { return g->GetComponent<Interactable_OpenClose>()->IsOpen(); }},
        {"fire", Kind::CampCooking, [](GameObject* g) { g->AddComponent<Interactable_CampCooking>(); },
         // No campfire below it: the spot says so.
         [this](GameObject*) { return tips->LastTitle() == "No fire."; }},
        {"bed", Kind::Bed, [](GameObject*) {}, [this](GameObject*) { return action->IsSleeping(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* target = Target(c.kind, 1.5f, c.name);
        // Without its component first: nothing, and no error.
        Look();
        interact->Interact();
        EXPECT_FALSE(reports.Has(Global::Debugging::MessageLevel::Error, std::string("Cannot interact with ")));
        c.add(target);
        interact->Interact();
        EXPECT_TRUE(c.acted(target));
        Remove(target);
    }

    // A building part does nothing; neither does a press while rolling.
    GameObject* wall = Target(Kind::Buildable, 1.5f, "wall");
    Look();
    interact->Interact();
    Remove(wall);
    GameObject* door = Target(Kind::Hinge, 1.5f, "door");
    door->AddComponent<Interactable_Hinge>()->ForceClose();
    Look();
    movement->isRolling = true;
    interact->Interact();
    EXPECT_FALSE(door->GetComponent<Interactable_OpenClose>()->IsOpen()) << "rolling";
    movement->isRolling = false;
    interact->Interact();
    EXPECT_TRUE(door->GetComponent<Interactable_OpenClose>()->IsOpen());
}

// The game's own bed part: its collider sits on a piece, its listener on the part.
TEST_F(PlayerInteractTest, BedPart_TheRayMeetsAPieceAndTheBedTakesTheSleep)
{
    GameObject* bed = Content::BuildBuildingPart("Bed", "Untagged", BuildingItem::BuildingType::Bed,
                                                 BuildingDescription::BuildingState::None, 100);
    ASSERT_NE(bed->GetComponent<InteractListener>(), nullptr);
    Engine::Transform* ray = interact->transform();
    bed->transform()->SetPosition(ray->position() + ray->forward() * 1.5f - Vector3(0.0f, 0.25f, 0.0f));
    Look();
    ASSERT_NE(interact->_targetTrfm.Get(), nullptr) << "the ray meets the bed";
    EXPECT_EQ(interact->_targetTrfm.Get(), bed->transform());
    interact->Interact();
    EXPECT_TRUE(action->IsSleeping());

}

// The game's own crafting table as a player places it: using it opens the table's screen, a
// second use shuts it; its building preview takes no use.
TEST_F(PlayerInteractTest, CraftingTablePart_UsingThePlacedTableOpensAndShutsItsScreen)
{
    Content::RegisterCatalogContent();
    Content::RegisterCraftingContent();
    auto* crafting = GameObject::Create("CraftingDatabase")->AddComponent<CraftingTableDatabase>();
    crafting->CraftingScreenPrefab = Engine::Resources::Load<GameObject>(std::string(Content::CraftingTableScreenPath));
    ASSERT_NE(crafting->CraftingScreenPrefab.Get(), nullptr);
    Engine::Transform* ray = interact->transform();
    const Vector3 inReach = ray->position() + ray->forward() * 1.5f - Vector3(0.0f, 0.3f, 0.0f);

    const GameObject* previewPrefab = Engine::Resources::Load<GameObject>("ItemBuildingPrefab/CraftingTable_Preview");
    ASSERT_NE(previewPrefab, nullptr);
    EXPECT_EQ(previewPrefab->GetComponent<InteractListener>(), nullptr) << "a preview is no table yet";

    const GameObject* prefab = Engine::Resources::Load<GameObject>("ItemBuildingPrefab/CraftingTable");
    ASSERT_NE(prefab, nullptr);
    GameObject* table = Engine::Instantiate(prefab);
    table->transform()->SetPosition(inReach);
    Look();
    ASSERT_NE(interact->_targetTrfm.Get(), nullptr) << "the ray meets the table";
    EXPECT_EQ(interact->_targetTrfm.Get(), table->transform());
    interact->Interact();
    ASSERT_NE(canvas->currCraftingTableScreen.Get(), nullptr) << "the table's screen opened";
    EXPECT_NE(canvas->currCraftingTableScreen->GetComponent<CraftingTableManager>(), nullptr);
    interact->Interact();
    Steps(1);
    EXPECT_EQ(canvas->currCraftingTableScreen.Get(), nullptr) << "a second use shuts it";
}

TEST_F(PlayerInteractTest, PcMode_EReleasedInteractsOnlyInPcMode)
{
    GameObject* door = Target(Kind::Hinge, 1.5f, "door");
    // Wide, so the view settling over the frames still meets it.
    door->GetComponent<Engine::BoxCollider>()->SetSize({6.0f, 6.0f, 0.5f});
    auto* hinge = door->AddComponent<Interactable_Hinge>();
    hinge->ForceClose();
    Look();
    Engine::ScriptedInput::LoadText("0 key down E\n0.03 key up E\n", "test");
    Steps(6);
    EXPECT_FALSE(hinge->IsOpen()) << "PC mode is off";
    CanvasUIManager::ControlsPcMode = true;
    Engine::ScriptedInput::LoadText("0 key down E\n0.03 key up E\n", "test");
    Steps(6);
    EXPECT_TRUE(hinge->IsOpen()) << interact->InteractRequests() << " presses";
}

// Ten units lie there; the first pick-up has room for 4, the second for the other 6. Nothing
// is created or lost, whether the stack is loot or was dropped by the player.
TEST_F(PlayerInteractTest, PickUp_MovesExactlyWhatLiesThere)
{
    for (const bool droppedByPlayer : {false, true}) {
        SCOPED_TRACE(droppedByPlayer ? "dropped stack" : "loot");
        inventory->StorageSpace = 1;
        inventory->InitializeItemPlaceholders();
        int added = 0;
        ASSERT_TRUE(inventory->AddItem(Copy("Wood", 26), true, added, true));
        Engine::Transform* ray = interact->transform();
        const auto wood = Copy("Wood", 10);
        GameObject* lying = loot->DropItem(wood, ray->position() + ray->forward() * 1.5f, droppedByPlayer);
        ASSERT_NE(lying, nullptr);
        InReach(lying, 1.5f);
        Engine::Ref<GameObject> lyingRef = lying;
        Look();
        interact->Interact();
        EXPECT_EQ(Held("Wood"), 30);
        EXPECT_EQ(wood->currentAmount, 6);
        Steps(1);
        ASSERT_TRUE(lyingRef) << "6 are still there";

        // The player used 6; the rest now fits.
        inventory->CurrentItems().front()->currentAmount = 24;
        InReach(lying, 1.5f);
        Look();
        interact->Interact();
        Steps(1);
        EXPECT_EQ(Held("Wood"), 30);
        EXPECT_FALSE(lyingRef) << "all 10 taken";
        inventory->RemoveItemOnIndex(0);
    }
}

} // namespace
