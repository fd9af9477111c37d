/*
 * Runs the campfire cooking flow from opening a spot to taking the food off, and checks timing,
 * item counts, notices and the screen. A spot needs a campfire under it before Interact opens the
 * screen; ReadyFood then chooses the food, CookNow takes one raw piece from the bag, and
 * StopCooking hands back whatever the elapsed time has made of it. The spot keeps the cooking
 * state, so closing the screen does not end the cooking.
 */
#include "../GameWorldFixture.h"
#include "../UiTextProbe.h"

#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/canvas/CanvasUIManager.h"
#include "world/cooking/CookingItemDesc.h"
#include "world/cooking/Interactable_CampCooking.h"
#include "world/cooking/ItemsDisplayManager.h"
#include "world/cooking/PlayerCooking.h"

#include <gtest/gtest.h>

#include <string>

namespace WorldTests {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// Adds a cooking player, a canvas with a hand-made screen and one spot at (20, 0, 20) to the world
// fixture. No fire is lit, so each test that cooks calls LightFire first.
class CookingTest : public GameWorldFixture {
protected:
    void SetUp() override
    {
        GameWorldFixture::SetUp();
        // The component is added and linked before StartPlayer, so the player starts with cooking
        // already in place.
        cooking = playerObject->AddComponent<PlayerCooking>();
        player->CharacterCooking = cooking;
        StartPlayer();

        canvas = GameObject::Create("GameCanvas")->AddComponent<CanvasUIManager>();
        canvas->CookingScreen = ScreenTemplate();

        GameObject* spotObject = GameObject::Create("CookingSpot");
        spotObject->transform()->SetPosition({20.0f, 0.0f, 20.0f});
        spot = spotObject->AddComponent<Interactable_CampCooking>();
        // With the spot at (20, 0, 20) the food hangs at (20, 1, 20) and the fire belongs at (20,
        // 0, 20), where LightFire puts it.
        spot->foodPosition = Child(spotObject, "Food", {0.0f, 1.0f, 0.0f});
        spot->firePosition = Child(spotObject, "Fire", {0.0f, 0.0f, 0.0f});
        spot->cameraPosition = Child(spotObject, "Camera", {1.0f, 1.0f, 0.0f});
    }

    // Parenting with false keeps the local pose instead of the world pose; the local position is
    // then set, so the point moves with its parent.
    static Engine::Transform* Child(GameObject* parent, const std::string& name, const Vector3& at)
    {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        child->transform()->SetLocalPosition(at);
        return child->transform();
    }

    // Children of a template are made as templates too, so the screen's parts do not act as live
    // objects of the world.
    static GameObject* TemplateChild(GameObject* parent, const std::string& name)
    {
        GameObject* child = GameObject::CreateTemplate(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }

    // Builds the least that ItemsDisplayManager needs: a grid, two buttons, a cell and a food
    // icon. The amount text must stay the icon's first child, because the screen test reads it by
    // that index.
    static GameObject* ScreenTemplate()
    {
        GameObject* screen = GameObject::CreateTemplate("CookingScreen");
        auto* display = screen->AddComponent<ItemsDisplayManager>();
        display->itemsParent = TemplateChild(screen, "Grid")->transform();
        GameObject* start = TemplateChild(screen, "Start");
        start->AddComponent<Engine::Button>();
        GameObject* done = TemplateChild(screen, "Done");
        done->AddComponent<Engine::Button>();
        display->startCookingBtn = start;
        display->doneCookingBtn = done;
        display->itemSlot = GameObject::CreateTemplate("Cell");
        GameObject* icon = GameObject::CreateTemplate("FoodIcon");
        icon->AddComponent<Engine::Image>();
        icon->AddComponent<Engine::Button>();
        icon->AddComponent<CookingItemDesc>();
        AddUiText(TemplateChild(icon, "Amount"));
        display->itemIcon = icon;
        return screen;
    }

    // The name counts as much as the place, since Interact refuses objects that are not campfires.
    // The frame at the end lets the physics take in the new collider before the spot looks for it.
    GameObject* LightFire(const std::string& name = "Campfire_Wood", const Vector3& offset = {})
    {
        GameObject* fire = GameObject::Create(name);
        fire->transform()->SetPosition(spot->firePosition->position() + offset);
        fire->AddComponent<Engine::BoxCollider>()->SetSize({0.6f, 0.3f, 0.6f});
        Frames(1);
        return fire;
    }

    // Looked up afresh each time, since reopening can bring another screen; null while none is
    // open.
    ItemsDisplayManager* Display() const
    {
        GameObject* screen = canvas->lastCookingScreen.Get();
        return screen ? screen->GetComponent<ItemsDisplayManager>() : nullptr;
    }

    // Opens the spot, picks the slot's food and starts it.
    void CookFrom(int slot)
    {
        // The order is fixed: the spot has to be open and the food chosen before CookNow can start
        // it. The slot must hold an item.
        spot->Interact(player);
        spot->ReadyFood(inventory->CurrentItems()[static_cast<std::size_t>(slot)]);
        cooking->CookNow();
    }

    PlayerCooking* cooking = nullptr;
    CanvasUIManager* canvas = nullptr;
    Interactable_CampCooking* spot = nullptr;
};

TEST_F(CookingTest, Done_GivesRawCookedOrBurntByTimeWithItsNotice)
{
    // The seven-second mark falls between 345 and 351 frames, so a frame lasts about 0.02 s. The
    // cases thus stop at roughly 6.9, 7.02, 16.9 and 17.1 s, just either side of cooked and of
    // burnt.
    const struct {
        int frames;
        const char* result;
        const char* notice;
    } cases[] = {{345, "Chicken_Raw", ""}, {351, "Chicken_Cooked", "Nice!"}, {845, "Chicken_Cooked", "Nice!"},
                 {855, "Chicken_Burnt", "Oh no!"}};
    LightFire();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        // Clears the first ten slots, so food gained in the previous case does not add to this
        // one's counts.
        for (int i = 0; i < 10; ++i) inventory->RemoveItemOnIndex(i);
        Put(0, "Chicken_Raw", 3);
        CookFrom(0);
        ASSERT_TRUE(spot->isCooking);
        EXPECT_EQ(Owned("Chicken_Raw"), 2);
        Frames(c.frames);
        cooking->StopCooking();
        EXPECT_FALSE(spot->isCooking);
        EXPECT_EQ(spot->FoodName(), Interactable_CampCooking::NoFood);
        // Raw food goes back to the two left in the bag and makes 3; cooked or burnt food is a new
        // item, so there is 1. The std::string makes the comparison go by text and not by pointer.
        EXPECT_EQ(Owned(c.result), c.result == std::string("Chicken_Raw") ? 3 : 1);
        // The notice is read 55 frames, about 1.1 s, after stopping; a case with an empty notice
        // checks nothing here.
        Frames(55);
        if (*c.notice) {
            EXPECT_EQ(tooltips->LastTitle(), c.notice);
        }
        cooking->ExitCooking();
        Frames(1);
    }
}

TEST_F(CookingTest, Done_WithAFullBagDropsTheFoodAtTheSpot)
{
    LightFire();
    FillBag("Wood");
    // Two raw pieces matter: cooking takes one and the other keeps slot 0 occupied, so the bag has
    // no room for the cooked one.
    Put(0, "Chicken_Raw", 2);
    CookFrom(0);
    // About 8 s, past cooked and well short of burnt.
    Frames(400);
    cooking->StopCooking();
    EXPECT_EQ(Owned("Chicken_Cooked"), 0);
    GameObject* dropped = GameObject::Find("Chicken_Cooked(Clone)");
    ASSERT_NE(dropped, nullptr);
    EXPECT_LT(Vector3::Distance(dropped->transform()->position(), spot->transform()->position()), 1.5f);
}

TEST_F(CookingTest, FoodNames_CookTheBaseBeforeTheFirstUnderscore)
{
    // Each food takes the catalogue's current size as its ID, so the IDs of the four added here
    // differ. The prefab is given because the spot needs a model to show.
    auto food = [this](const std::string& name) {
        auto item = ItemTests::MakeFood(static_cast<int>(catalogue->items.size()));
        item->itemName = name;
        item->name = name;
        item->itemPrefab = GameObject::CreateTemplate(name);
        catalogue->items.push_back(item);
    };
    for (const char* name : {"A_B_Raw", "A_Raw", "A_Cooked", "A_Burnt"}) food(name);
    LightFire();
    // "A_B_Raw" is cut at its first underscore to "A", so the spot would cook A_Cooked and take an
    // A_Raw, although the chosen stack is another item.
    Put(0, "A_B_Raw", 2);
    spot->Interact(player);
    spot->ReadyFood(inventory->CurrentItems()[0]);
    EXPECT_EQ(spot->FoodName(), "A");
    ASSERT_TRUE(spot->cookedPrefab);
    // Starting takes an A_Raw; with none in the bag nothing goes on the fire.
    cooking->CookNow();
    EXPECT_FALSE(spot->isCooking);
    EXPECT_EQ(Owned("A_B_Raw"), 2);
    Put(1, "A_Raw", 1);
    cooking->CookNow();
    EXPECT_TRUE(spot->isCooking);
    EXPECT_EQ(Owned("A_Raw"), 0);
    // The chosen stack is untouched: the piece that went on the fire was the A_Raw from slot 1.
    EXPECT_EQ(Owned("A_B_Raw"), 2);
}

TEST_F(CookingTest, FoodWithoutCookedForm_IsRefusedAndReportedOnce)
{
    auto fish = ItemTests::MakeFood(static_cast<int>(catalogue->items.size()));
    fish->itemName = "Fish_Raw";
    fish->itemPrefab = GameObject::CreateTemplate("Fish_Raw");
    catalogue->items.push_back(fish);
    // SetUp's spot was made before the fish joined the catalogue, and these two after it. One
    // report between them means the second spot did not repeat it.
    GameObject::Create("Spot2")->AddComponent<Interactable_CampCooking>();
    GameObject::Create("Spot3")->AddComponent<Interactable_CampCooking>();
    int reportsOfFish = 0;
    for (const auto& m : reports.messages) reportsOfFish += m.content.find("Fish_Raw") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reportsOfFish, 1);

    LightFire();
    Put(0, "Fish_Raw", 1);
    // The refusal leaves the bag as it was: the fish is still there and an error notice is shown.
    CookFrom(0);
    EXPECT_FALSE(spot->isCooking);
    EXPECT_EQ(Owned("Fish_Raw"), 1);
    EXPECT_EQ(tooltips->LastTitle(), "Error");
}

TEST_F(CookingTest, Interact_NeedsACampfireRightUnderTheSpot)
{
    // Both full campfire names pass, while a name one letter short fails. Moved 1 m sideways, the
    // 0.6 m wide box starts 0.7 m from the spot and no longer lies under it.
    const struct {
        const char* name;
        Vector3 offset;
        bool cooks;
    } cases[] = {{"Campfire_Wood", {}, true}, {"Campfire", {}, true}, {"Campfir", {}, false},
                 {"Rock", {}, false}, {"Campfire_Wood", {1.0f, 0.0f, 0.0f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* fire = LightFire(c.name, c.offset);
        spot->Interact(player);
        EXPECT_EQ(canvas->lastCookingScreen.Get() != nullptr, c.cooks);
        if (!c.cooks) {
            EXPECT_EQ(tooltips->LastTitle(), "No fire.");
        }
        cooking->ExitCooking();
        // The fire has to be gone before the next case, or a leftover campfire would let a wrong
        // name or place pass.
        Engine::Destroy(fire);
        Frames(2);
    }
}

TEST_F(CookingTest, Screen_ListsEachRawStackWithItsAmountAndCapsTheCells)
{
    LightFire();
    Put(0, "Chicken_Raw", 3);
    Put(1, "Wood", 2);
    Put(2, "Chicken_Raw", 5);
    Put(3, "Chicken_Cooked", 1);
    Put(4, "Beef_Raw", 1);
    spot->Interact(player);
    Frames(2);
    ItemsDisplayManager* display = Display();
    ASSERT_NE(display, nullptr);
    // Five slots are filled but three hold raw food. The two chicken stacks stay apart, so the
    // cells read 3, 5 and 1 in slot order.
    ASSERT_EQ(display->filteredItems.size(), 3u);
    Engine::Transform* grid = display->itemsParent.Get();
    ASSERT_EQ(grid->childCount(), 3u);
    const char* amounts[] = {"3", "5", "1"};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(grid->GetChild(i)->childCount(), 1u);
        GameObject* icon = grid->GetChild(i)->GetChild(0)->gameObject();
        EXPECT_EQ(UiTextOf(icon->transform()->GetChild(0)->gameObject()), amounts[i]);
    }

    // Tapping an icon puts the food on the spot and offers the start button.
    grid->GetChild(1)->GetChild(0)->gameObject()->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(spot->FoodName(), "Chicken");
    EXPECT_TRUE(display->startCookingBtn->activeSelf());
    EXPECT_FALSE(display->doneCookingBtn->activeSelf());
    ASSERT_TRUE(spot->currentFood);
    EXPECT_EQ(spot->currentFood->transform()->parent(), spot->foodPosition.Get());

    // More foods than cells: the grid stops at the cells it made.
    for (std::size_t i = 0; i < grid->childCount(); ++i) Engine::Destroy(grid->GetChild(i)->gameObject());
    // Lets the destroyed cells leave the grid, so the count below covers just the cells made by
    // AddSlots.
    Frames(1);
    display->filteredItems.assign(150, inventory->CurrentItems()[0]);
    display->AddSlots(150);
    display->AddItemsToSlots();
    EXPECT_EQ(grid->childCount(), static_cast<std::size_t>(ItemsDisplayManager::MaxCells));
}

TEST_F(CookingTest, Cooking_SpinsTheFoodAndSwapsItsModelAtSevenSeconds)
{
    LightFire();
    Put(0, "Chicken_Raw", 1);
    CookFrom(0);
    ASSERT_TRUE(spot->currentFood);
    EXPECT_EQ(spot->currentFood->name, catalogue->GetItem("Chicken_Raw")->itemPrefab->name + "(Clone)");
    EXPECT_TRUE(Display()->doneCookingBtn->activeSelf());
    Frames(100);
    const float spun = spot->currentFood->transform()->localEulerAngles().z;
    // Two seconds of cooking turn the food by 20 degrees, which is 10 degrees a second.
    EXPECT_NEAR(spun, 20.0f, 1.0f);
    Frames(260);
    EXPECT_TRUE(spot->IsCooked());
    EXPECT_EQ(spot->currentFood->name, catalogue->GetItem("Chicken_Cooked")->itemPrefab->name + "(Clone)");
    // 360 frames are 7.2 s, hence 72 degrees. The cooked model carries on from the raw one's
    // angle; starting from zero at the swap would give about 2.
    EXPECT_NEAR(spot->currentFood->transform()->localEulerAngles().z, 72.0f, 1.5f);
    // Leaving keeps the food cooking; coming back offers the done button.
    cooking->ExitCooking();
    Frames(1);
    EXPECT_TRUE(spot->isCooking);
    // Opening the spot again is enough: the food is not chosen or started a second time, since the
    // spot still holds it.
    spot->Interact(player);
    Frames(1);
    EXPECT_TRUE(Display()->doneCookingBtn->activeSelf());
}

} // namespace
} // namespace WorldTests
