/*
 * Loads the real game content on the test ground and checks that cars, crafting, cooking and
 * farming are wired together as a player would meet them. The fixture registers the content, loads
 * the scene and runs a few frames, and the tests then find objects by name or load templates by
 * resource path. Some tests inspect a template directly, others instantiate it and check that the
 * copy refers to its own parts. The screen tests build the game databases themselves, because the
 * test ground is loaded without relying on them. Several parts are reached through static
 * instances, so creation comes before lookup.
 */
#include "content/Content.h"
#include "content/CraftingContent.h"
#include "content/DatabaseContent.h"
#include "core/data/CraftingTableDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "menus/world/MapList.h"
#include "support/EngineFixture.h"
#include "world/building/InteractListener.h"
#include "world/cooking/Interactable_CampCooking.h"
#include "world/cooking/ItemsDisplayManager.h"
#include "world/crafting/CraftingTableManager.h"
#include "world/vehicles/CarControlListener.h"
#include "world/vehicles/RadioStation.h"
#include "content/PlayerContent.h"
#include "engine/ui/Selectable.h"
#include "game/player/PlayerSetup.h"
#include "world/cooking/PlayerCooking.h"
#include "world/farming/FarmingMode.h"
#include "world/farming/PlantHandler.h"
#include "ui/canvas/CanvasUIManager.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include "support/TestGround.h"

namespace {

using Engine::GameObject;

class CarsCraftingContentTest : public TestSupport::EngineFixture {
protected:
    // Registration has to come before the scene load, because the scene is built from the
    // registered content. The three frames give the new objects time to start before a test looks
    // at them.
    void SetUp() override
    {
        EngineFixture::SetUp();
        Content::RegisterAll();
        Engine::SceneManager::LoadScene(TestSupport::TestGroundScene());
        Frames(3);
    }

    // The car is looked up by the name an instantiated copy carries, "(Clone)" included, so
    // renaming its template breaks the lookup. A missing object gives null, which callers assert
    // on before using it.
    static CarControlListener* MapCar()
    {
        GameObject* go = GameObject::Find("JeepBlue(Clone)");
        return go ? go->GetComponent<CarControlListener>() : nullptr;
    }
    // A missing object or a missing listener both read as None. A comparison with a real type then
    // fails as a plain test failure instead of dereferencing null.
    static InteractListener::ListenerType Kind(const char* name)
    {
        const GameObject* go = GameObject::Find(name);
        const auto* listener = go ? go->GetComponent<InteractListener>() : nullptr;
        return listener ? listener->_listenerType : InteractListener::ListenerType::None;
    }
};

TEST_F(CarsCraftingContentTest, TestGround_HasACarATableACampfireAndAPlot)
{
    CarControlListener* car = MapCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Seats.size(), 4u);
    EXPECT_EQ(car->carFuel, car->max_CarFuel);
    EXPECT_EQ(Kind("JeepBlue(Clone)"), InteractListener::ListenerType::VehicleLand);
    EXPECT_EQ(Kind("CraftingTable"), InteractListener::ListenerType::CraftingTable);
    EXPECT_EQ(Kind("CookingSpot"), InteractListener::ListenerType::CampCooking);
    const GameObject* spot = GameObject::Find("CookingSpot");
    ASSERT_NE(spot, nullptr);
    // Beyond the listener type, the spot must find a fire source by itself, which a cooking spot
    // placed without its fire would not.
    EXPECT_TRUE(spot->GetComponent<Interactable_CampCooking>()->CheckForFireSource());
    const GameObject* plot = GameObject::Find("FarmPlot");
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->CompareTag("Terrain"));
    ASSERT_TRUE(RadioStation::Instance);
    // The comparison is of whole vectors, so the order and the number of tracks count as well as
    // their names.
    EXPECT_EQ(RadioStation::Instance->GetTrackNames(),
              (std::vector<std::string>{"NIGHT DRIVE", "DUST ROAD", "LAST SIGNAL"}));
}

TEST_F(CarsCraftingContentTest, MapCar_DrivesUpTheRoadAndCrashesIntoTheWall)
{
    CarControlListener* car = MapCar();
    ASSERT_NE(car, nullptr);
    car->StartEngine();
    // The start duration is turned into frames of 0.02 s, with two to spare for rounding: a
    // duration of 1 s gives 50 + 2 = 52 frames. Pressing the gas before the engine is on would
    // test nothing.
    Frames(static_cast<int>(car->EngineStartDuration / 0.02f) + 2);
    ASSERT_TRUE(car->engineIsOn);
    // Just above a fifth of full health: the crash makes it smoke.
    car->carHealth = car->max_CarHealth / 5 + 1;
    // Position and fuel are read after the engine has started, so the later differences cover the
    // drive alone.
    const Engine::Vector3 start = car->transform()->position();
    const int fuel = car->carFuel;
    car->Gas(1);
    Frames(100);
    EXPECT_GT(Engine::Vector3::Distance(start, car->transform()->position()), 10.0f);
    // A hundred frames of 0.02 s are two seconds of driving, and exactly two units of fuel are
    // expected to be gone.
    EXPECT_EQ(car->carFuel, fuel - 2);
    Frames(100);
    // The crash has to take at least enough health to pass below the fifth, yet leave the car
    // alive. With a maximum of 1000 the car starts the drive at 201 and must end between 0 and
    // 200, both excluded.
    EXPECT_LT(car->carHealth, car->max_CarHealth / 5);
    EXPECT_GT(car->carHealth, 0);
    // The position along z shows that the wall stopped the car and that it did not pass through.
    EXPECT_LT(car->transform()->position().z, 111.5f);
    // The count is asserted first because the next line takes child 0 without a check of its own.
    ASSERT_GT(car->smokePosition->childCount(), 0u);
    EXPECT_EQ(car->smokePosition->GetChild(0)->gameObject()->name, "CarSmoke2(Clone)");
}

TEST_F(CarsCraftingContentTest, Screens_AreWiredToTheirParts)
{
    const auto* table = Engine::Resources::Load<GameObject>(Content::CraftingTableScreenPath);
    ASSERT_NE(table, nullptr);
    const auto* manager = table->GetComponent<CraftingTableManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->CraftHolder);
    EXPECT_TRUE(manager->CraftingSlotPrefab);
    EXPECT_TRUE(manager->craftButton);
    EXPECT_NE(table->transform()->Find("Description"), nullptr);
    EXPECT_TRUE(manager->CraftClip);
    // The databases are created here so that the crafting instance exists. The identity check then
    // proves that it opens the very template inspected above and not a second screen.
    Content::AddGameDatabases(GameObject::Create("Databases"));
    ASSERT_TRUE(CraftingTableDatabase::Instance);
    EXPECT_EQ(CraftingTableDatabase::Instance->CraftingScreenPrefab.Get(), table);

    const auto* cooking = Engine::Resources::Load<GameObject>(Content::CookingScreenPath);
    ASSERT_NE(cooking, nullptr);
    const auto* display = cooking->GetComponent<ItemsDisplayManager>();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->itemsParent);
    EXPECT_TRUE(display->itemSlot);
    EXPECT_TRUE(display->itemIcon);
    EXPECT_TRUE(display->startCookingBtn);
    EXPECT_TRUE(display->doneCookingBtn);
}

// Each copy of the cooking screen answers its own cancel press: bound on the template, the press
// reached the template's display and left the player in the cooking view.
TEST_F(CarsCraftingContentTest, CookingScreenCopy_CancelPressReachesItsOwnDisplay)
{
    const auto* cooking = Engine::Resources::Load<GameObject>(Content::CookingScreenPath);
    ASSERT_NE(cooking, nullptr);
    GameObject* copy = Engine::Instantiate(cooking);
    auto* display = copy->GetComponent<ItemsDisplayManager>();
    ASSERT_NE(display, nullptr);
    Engine::Transform* cancel = copy->transform()->Find("CancelCooking");
    ASSERT_NE(cancel, nullptr);
    auto* button = cancel->gameObject()->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    // Two rounds show that the binding survives its first press. Each round shows the start button
    // again, since the first press has hidden it.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        display->EnableStartCooking();
        // Without this assertion the check after the press could pass on a button that was never
        // shown.
        ASSERT_TRUE(display->startCookingBtn->activeSelf());
        button->onClick.Raise();
        EXPECT_FALSE(display->startCookingBtn->activeSelf()) << "the copy's own buttons are put away";
        EXPECT_FALSE(display->doneCookingBtn->activeSelf());
    }
}

// The player can cook at a camp and sow seeds: the template carries both parts, bound to its hub.
TEST_F(CarsCraftingContentTest, PlayerTemplate_CarriesCookingAndFarmingOnItsHub)
{
    const auto* prefab = Engine::Resources::Load<GameObject>(Content::PlayerTemplatePath);
    ASSERT_NE(prefab, nullptr);
    GameObject* player = Engine::Instantiate(prefab);
    auto* setup = player->GetComponent<PlayerSetup>();
    ASSERT_NE(setup, nullptr);
    auto* cooking = player->GetComponent<PlayerCooking>();
    auto* farming = player->GetComponent<FarmingMode>();
    ASSERT_NE(cooking, nullptr);
    ASSERT_NE(farming, nullptr);
    EXPECT_EQ(setup->CharacterCooking.Get(), cooking);
    EXPECT_EQ(setup->CharacterFarmingMode.Get(), farming);
    // The farming part must point at the copy's hub straight after instantiation, while the
    // cooking part is checked only after Initialize has run on the hub.
    EXPECT_EQ(farming->playerManager.Get(), setup) << "the copy's own hub, not the template's";
    setup->Initialize();
    EXPECT_EQ(cooking->playerManager.Get(), setup);
}

// The crafting screen has a way out: its close button shuts the table's screen, and the
// table opens again on the next use. With mouse and keyboard the cursor is free while it is
// open, so its recipes can be pointed at, and taken again for the view when it shuts.
TEST_F(CarsCraftingContentTest, CraftingScreen_CloseButtonClosesItAndTheTableOpensAgain)
{
    // The canvas is created first and given its own transform as the scene canvas, because the
    // crafting screen opened later is read back from this canvas.
    auto* canvas = GameObject::Create("GameCanvas")->AddComponent<CanvasUIManager>();
    canvas->SceneCanvas = canvas->transform();
    Content::AddGameDatabases(GameObject::Create("Databases"));
    CraftingTableDatabase* crafting = CraftingTableDatabase::Instance.Get();
    ASSERT_NE(crafting, nullptr);
    // The controls mode is static and outlives this canvas, so the value found here is put back at
    // the end.
    const bool wasPcMode = CanvasUIManager::ControlsPcMode;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        // The first visit runs with touch controls and the second with mouse and keyboard, so one
        // loop covers both modes and the reopening of the table.
        const bool pcMode = visit == 1;
        canvas->SetPcMode(pcMode);
        crafting->OpenCraftingTable();
        Frames(1);
        GameObject* screen = canvas->currCraftingTableScreen.Get();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Engine::Cursor::lockState(), Engine::CursorLockMode::None) << "the cursor points at the recipes";
        Engine::Transform* close = screen->transform()->Find("CloseButton");
        ASSERT_NE(close, nullptr);
        auto* button = close->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr);
        button->onClick.Raise();
        // A frame passes between the press and the check so that a deferred destruction of the
        // screen can take place.
        Frames(1);
        EXPECT_FALSE(canvas->currCraftingTableScreen) << "the pressed screen is gone";
        // The expected lock differs by visit: on visit 0 the cursor stays free after closing, on
        // visit 1 it is locked again.
        EXPECT_EQ(Engine::Cursor::lockState(), pcMode ? Engine::CursorLockMode::Locked : Engine::CursorLockMode::None)
            << "the view takes the mouse again";
    }
    canvas->SetPcMode(wasPcMode);
}

// Seeds in hand plant the kind data/plants.json names like them; a seed of a kind not grown
// there gets the blank kind, which refuses to plant.
TEST_F(CarsCraftingContentTest, SeedTemplates_CarryTheirPlantKindFromThePlantTable)
{
    // The corn row is the counterexample: its seed has a template and a handler, but its kind is
    // "Null" and it has no growth stages.
    const struct {
        const char* seed;
        const char* kind;
        bool hasStages;
    } cases[] = {{"Carrot_seed", "Carrot", true}, {"Apple_seed", "Apple", true}, {"Watermelon_seed", "Watermelon", true},
                 {"Corn_seed", "Null", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        const auto* templ = Engine::Resources::Load<GameObject>(std::string("ItemPrefab/") + c.seed);
        ASSERT_NE(templ, nullptr);
        const auto* handler = templ->GetComponent<PlantHandler>();
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->plantDesc.PlantName, c.kind);
        // The size test is needed beside all_of, which answers true for an empty list. Three
        // entries with one unset also count as no stages.
        const bool stages = handler->plantDesc.PlantPrefab.size() == 3u &&
                            std::all_of(handler->plantDesc.PlantPrefab.begin(), handler->plantDesc.PlantPrefab.end(),
                                        [](const auto& t) { return static_cast<bool>(t); });
        EXPECT_EQ(stages, c.hasStages);
    }
}

} // namespace
