/*
 * Runs the save hub against real files in a temporary folder and checks what reaches the disk and
 * what a later load makes of it. BuildWorld creates the player, clock and hub; Load hands the hub
 * its references and steps frames until its savers are done, and only after that does SaveAll
 * write. To stand for a new run of the game, a test calls Runtime::Shutdown, builds the world
 * again and loads from the same folder. Write faults, a replaced session clock and damaged files
 * bring on the failures, and DamagedSaveTest adds helpers that save twice and spoil files.
 */
#include "SaveTestSupport.h"

#include "content/Content.h"
#include "content/DatabaseContent.h"
#include "content/PlayerContent.h"
#include "core/common/EngineSettings.h"
#include "core/data/ItemDatabase.h"
#include "core/items/BuildingItem.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/storage/StorageItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"
#include "save/BuildingsSaver.h"
#include "save/CarStorageItemsSaver.h"
#include "save/CarsSaver.h"
#include "save/GameSavingManager.h"
#include "save/PlacedItemsSaver.h"
#include "save/SaveDataPathsGenerator.h"
#include "save/StorageItemsSaver.h"
#include "save/WorldDataSaver.h"
#include "world/building/BuildingDescription.h"
#include "world/time/DayTimeManager.h"
#include "world/vehicles/CarControlListener.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr int TestWorldScene = 97;

// A game world as the game scene holds it: the game's catalogues, the player template, the clock
// and the hub, in a scene whose index allows saving.
class SaveHubTest : public SaveTesting::SaveFolderTest {
protected:
    // The scene is registered with an empty builder, so BuildWorld has to fill it by hand.
    // Preferences are wiped here and again in TearDown so that no key, such as WorldMapToLoad,
    // passes from one test to another.
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        PlayerPrefs::DeleteAll();
        Global::RegisterEngineSettings();
        Content::RegisterAll();
        SceneManager::RegisterScene(TestWorldScene, "SaveHubWorld", [] {});
    }
    // The time scale and IsInGame are global and tests change them. GoogleTest runs TearDown after
    // a failed ASSERT too, so they are put back in that case as well.
    void TearDown() override
    {
        Time::SetTimeScale(1.0f);
        GameplayManager::IsInGame = false;
        PlayerPrefs::DeleteAll();
        SaveFolderTest::TearDown();
    }

    // Can be called again after Runtime::Shutdown; player, clock and hub then point at the new
    // objects. The catalogues are in place before the player is made, and the hub has no
    // references until Load sets them.
    void BuildWorld()
    {
        SceneManager::LoadSceneImmediate(TestWorldScene);
        Content::AddGameDatabases(GameObject::Create("Databases"));
        const GameObject* prefab = Resources::Load<GameObject>(Content::PlayerTemplatePath);
        ASSERT_NE(prefab, nullptr);
        player = Instantiate(prefab)->GetComponent<PlayerSetup>();
        player->Initialize();
        clock = GameObject::Create("Sun")->AddComponent<DayTimeManager>();
        hub = GameObject::Create("GameSavingManager")->AddComponent<GameSavingManager>();
    }

    // The start-up's load: references, then one saver per frame until all are done.
    void Load(const std::string& name = "Alpha")
    {
        // One name serves as both character and world, which is why the tests find files under
        // plyr/Alpha and wrld/Alpha alike.
        hub->SetManagerReferences(player, clock, name, name);
        hub->InitializeLoad();
        // Ten savers at one per frame need far fewer than 60 frames. The limit turns a load that
        // never ends into a failed check instead of a hang.
        for (int i = 0; i < 60 && !hub->IsLoadingDone(); ++i) Frames(1);
        ASSERT_TRUE(hub->IsLoadingDone());
        // Saving is switched on last, so a test of the disabled state has to clear the flag after
        // calling Load.
        hub->IsSavingEnabled = true;
    }

    // Needs BuildWorld first and a name the catalogue holds, because the result is dereferenced
    // directly.
    int ItemId(const char* name) const { return ItemDatabase::Instance->GetItem(std::string_view(name))->itemID; }
    // Goes through player on each call, so it follows the new player after a rebuild; a reference
    // kept across Runtime::Shutdown would not.
    PlayerItemsDatabase& Inventory() const { return *player->itemDatabase(); }

    static std::string Main(const std::string& file) { return Read(Save(file)); }

    // Set by BuildWorld and not owned here. They are stale from Runtime::Shutdown until the next
    // BuildWorld.
    PlayerSetup* player = nullptr;
    DayTimeManager* clock = nullptr;
    GameSavingManager* hub = nullptr;
};

// World files expected to hold an empty array after a save in SaveThenLoad, which creates nothing
// beyond what BuildWorld does.
const char* const kWorldFiles[] = {"wrld/Alpha/wrldbldngs.json", "wrld/Alpha/crs.json", "wrld/Alpha/plcditms.json",
                                   "wrld/Alpha/idsstrg.json"};

// The order matters beyond this test: others reach savers by index (1 for the inventory, 3 for the
// world record) and pick a failing write by counting savers. A saver inserted in the middle shifts
// those numbers.
TEST_F(SaveHubTest, Creation_AddsTheTenSaversInOrderAndPublishesTheRegistries)
{
    BuildWorld();
    std::vector<std::string> names;
    for (const auto& saver : hub->SaversList) names.emplace_back(saver->SaverName());
    EXPECT_EQ(names, (std::vector<std::string>{"PlayerDataSaver", "PlayerItemsSaver", "PlayerHotkeysSaver",
                                               "WorldDataSaver", "BuildingsSaver", "CarsSaver", "PlacedItemsSaver",
                                               "StorageItemsSaver", "CarStorageItemsSaver", "PlantsSaver"}));
    ASSERT_EQ(hub->SaversList.size(), 10u);
    EXPECT_EQ(GameSavingManager::BuildingsSaver(), hub->SaversList[4].Get());
    EXPECT_EQ(GameSavingManager::CarsSaver(), hub->SaversList[5].Get());
    EXPECT_EQ(GameSavingManager::PlacedItemsSaver(), hub->SaversList[6].Get());
    EXPECT_EQ(GameSavingManager::StorageItemsSaver(), hub->SaversList[7].Get());
    EXPECT_EQ(GameSavingManager::CarStorageItemsSaver(), hub->SaversList[8].Get());
    EXPECT_FALSE(hub->IsLoadingDone()) << "no save may happen before the first load";

    // While the first hub lives, a second one gets no savers. With nothing to load it counts as
    // done at once, unlike the first.
    auto* inert = GameObject::Create("Second")->AddComponent<GameSavingManager>();
    EXPECT_TRUE(inert->SaversList.empty());
    EXPECT_TRUE(inert->IsLoadingDone());

    Destroy(hub->gameObject());
    Frames(1);
    EXPECT_EQ(GameSavingManager::StorageItemsSaver(), nullptr) << "a gone hub's registry reads as none";
}

// Makes three saves: one of live changes, one of the state just loaded, and one after the clock
// has run on. The first two must give the same text.
TEST_F(SaveHubTest, SaveThenLoad_RestoresInventoryHotkeysPoseAndWorldRecord)
{
    BuildWorld();
    Load();
    ASSERT_TRUE(clock->DoneSetup) << "without a world record the clock starts a new world";
    EXPECT_NEAR(clock->WorldData->CurrentTime, 45.0f, 0.5f) << "only the frames since the start move it";

    ASSERT_TRUE(Inventory().AddItem(ItemId("Wood"), 5));
    ASSERT_TRUE(Inventory().AddItem(ItemId("Axe"), 1));
    clock->WorldData->TotalDays = 12;
    clock->CurrentTime = 100.0f;
    clock->SetTime(100.0f);
    player->transform()->SetPosition({120.0f, 3.0f, 140.0f});
    player->CharacterHealth->currentHunger = 25;
    player->CharacterHealth->currentThirst = 40;
    hub->SaveAll();
    ASSERT_TRUE(hub->LastSaveSucceeded());
    const std::string session = hub->LastSessionID();
    // A tag holds two lines, the flag and the session id. Both folders carry the same id, which
    // ties the character and the world to one save.
    EXPECT_EQ(Main("plyr/Alpha/IsSavingDoneTag.json"), "true\n" + session);
    EXPECT_EQ(Main("wrld/Alpha/IsSavingDoneTag.json"), "true\n" + session);
    for (const char* file : kWorldFiles) EXPECT_EQ(Main(file), "[]") << file;
    EXPECT_EQ(Read(Save("Backups/Alpha/" + session + "/plyr/Alpha/itms.json")), Main("plyr/Alpha/itms.json"));
    const std::string inventoryText = Main("plyr/Alpha/itms.json");
    const std::string worldText = Main("wrld/Alpha/wrldnf.json");
    // In an array of objects the brace sits one level deep (two spaces) and its first key two
    // levels deep (four spaces), which is the pattern searched for.
    EXPECT_NE(inventoryText.find("\n  {\n    \""), std::string::npos) << "two-space indents:\n" << inventoryText;

    // A second run of the game on the same folder, paused while it loads so that the clock
    // shows exactly what the record handed it.
    Runtime::Shutdown();
    BuildWorld();
    Time::SetTimeScale(0.0f);
    Load();
    const ItemList& slots = Inventory().CurrentItems();
    ASSERT_GE(slots.size(), 2u);
    int wood = 0, axes = 0;
    // A stack may be spread over several slots, so Wood is counted by amount and the axe by slot.
    for (const auto& item : slots) {
        if (item->itemID == ItemId("Wood")) wood += item->currentAmount;
        if (item->itemID == ItemId("Axe")) ++axes;
    }
    EXPECT_EQ(wood, 5);
    EXPECT_EQ(axes, 1);
    EXPECT_EQ(clock->WorldData->TotalDays, 12);
    EXPECT_FLOAT_EQ(clock->WorldData->CurrentTime, 100.0f);
    EXPECT_NEAR(player->transform()->position().x, 120.0f, 1e-3f);
    EXPECT_NEAR(player->transform()->position().z, 140.0f, 1e-3f);
    // The body comes back at its own height (not its model's, 0.8 m lower) and hungry as it was.
    EXPECT_NEAR(player->transform()->position().y, 3.0f, 1e-3f);
    EXPECT_EQ(player->CharacterHealth->CurrentHunger(), 25);
    EXPECT_EQ(player->CharacterHealth->CurrentThirst(), 40);

    hub->SaveAll();
    ASSERT_TRUE(hub->LastSaveSucceeded());
    // Ids are digits of fixed width with the year first, so comparing them as strings orders them
    // by time.
    EXPECT_GT(hub->LastSessionID(), session);
    EXPECT_EQ(Main("plyr/Alpha/itms.json"), inventoryText) << "save, load, save gives the same text";
    EXPECT_EQ(Main("wrld/Alpha/wrldnf.json"), worldText);

    // Running on, the clock moves and the next save carries its advance.
    Time::SetTimeScale(1.0f);
    // The time scale was 0 up to here and the clock stood at 100, so the bounds below show that
    // these frames move it, by less than one unit.
    Frames(50);
    EXPECT_GT(clock->CurrentTime, 100.0f);
    EXPECT_LT(clock->CurrentTime, 101.0f);
    hub->SaveAll();
    ASSERT_TRUE(hub->LastSaveSucceeded());
    const auto saved = nlohmann::json::parse(Main("wrld/Alpha/wrldnf.json"));
    EXPECT_FLOAT_EQ(saved.at("CurrentTime").get<float>(), clock->CurrentTime);
    EXPECT_EQ(saved.at("TotalDays").get<int>(), 12);
}

TEST_F(SaveHubTest, SaveAll_IsRefusedWhileDisabledOrLoading)
{
    BuildWorld();
    hub->SetManagerReferences(player, clock, "Alpha", "Alpha");
    // Enabled on purpose, so that the flag cannot be the reason for the refusal checked below.
    hub->IsSavingEnabled = true;
    hub->SaveAll();
    EXPECT_TRUE(AllFiles().empty()) << "savers that never loaded refuse the save";
    Load();
    // The lists hold paths, not contents. No save has gone through yet in this test, so a tag
    // written by the refused save would show up as a new path.
    const auto before = AllFiles();
    hub->IsSavingEnabled = false;
    hub->SaveAll();
    EXPECT_EQ(AllFiles(), before) << "not even the tags are written";
}

// The file layer's writes in order: tags false (character main and backup, world main and
// backup), then each saver's main file and backup copy.
TEST_F(SaveHubTest, AFailedWrite_LeavesTheTagsFalseAndTheNextLoadReadsTheLastWholeSave)
{
    // Writes 1 to 4 are the tags, and each saver then takes two. The player record is 5 and 6, the
    // inventory 7 and 8, the hotkeys 9 and 10, the world record 11 and 12; buildings, cars and
    // placed items follow, so the eighth saver, for storage items, starts at 19.
    const struct {
        const char* name;
        int failingWrite;
    } cases[] = {{"player record", 5}, {"inventory", 7}, {"inventory backup", 8}, {"world record", 11},
                 {"storage id list", 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWorld();
        Load();
        ASSERT_TRUE(Inventory().AddItem(ItemId("Wood"), 3));
        hub->SaveAll();
        ASSERT_TRUE(hub->LastSaveSucceeded());

        ASSERT_TRUE(Inventory().AddItem(ItemId("Wood"), 4));
        int writes = 0;
        // The counter moves only on the "write" stage, so syncs and renames do not shift the
        // numbers. It equals the chosen number once, so exactly one write fails.
        FileSystem::SetWriteFaultForTesting([&](std::string_view stage) { return stage == "write" && ++writes == c.failingWrite; });
        hub->SaveAll();
        // The callback refers to this iteration's counter, so it must be gone before the iteration
        // ends.
        FileSystem::SetWriteFaultForTesting(nullptr);
        EXPECT_FALSE(hub->LastSaveSucceeded());
        EXPECT_TRUE(Main("plyr/Alpha/IsSavingDoneTag.json").starts_with("false"));
        EXPECT_TRUE(ErrorLogged("The save is incomplete"));

        Runtime::Shutdown();
        BuildWorld();
        Load();
        // The whole save held 3 Wood and the failed one 3 + 4 = 7. In the last case the
        // inventory's own writes, 7 and 8, have passed before number 19 fails, yet 3 must come
        // back: the tags decide for the save as a whole.
        int wood = 0;
        for (const auto& item : Inventory().CurrentItems())
            if (item->itemID == ItemId("Wood")) wood += item->currentAmount;
        EXPECT_EQ(wood, 3) << "the backup of the last whole save is read";
        Runtime::Shutdown();
        std::filesystem::remove_all(FileManager::SaveFolder());
    }
}

TEST_F(SaveHubTest, SaveAll_FlushesItsFilesInOneBatchBetweenTheTags)
{
    BuildWorld();
    Load();
    ASSERT_TRUE(Inventory().AddItem(ItemId("Wood"), 2));
    // The "false" tags must be on disk before any other file is replaced, the "true" ones last.
    std::vector<std::string> stages;
    // Returning false lets the stage go ahead, so this callback only records the order.
    FileSystem::SetWriteFaultForTesting([&](std::string_view stage) {
        stages.emplace_back(stage);
        return false;
    });
    hub->SaveAll();
    FileSystem::SetWriteFaultForTesting(nullptr);
    ASSERT_TRUE(hub->LastSaveSucceeded());
    EXPECT_EQ(FileManager::LastBatchBarriers(), 2);
    EXPECT_FALSE(FileManager::IsSaveBatchOpen());
    // Four tag writes (write, sync, rename each), the staged files, one batch sync, their
    // renames, then four tag writes again.
    ASSERT_GT(stages.size(), 24u);
    const std::vector<std::string> tagWrite = {"write", "sync", "rename"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(stages[i], tagWrite[i % 3]) << i;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(stages[stages.size() - 12 + i], tagWrite[i % 3]) << i;
    // Between the tag groups there is a single sync, however many files the savers write.
    EXPECT_EQ(std::count(stages.begin() + 12, stages.end() - 12, std::string("sync")), 1);
}

TEST_F(SaveHubTest, LoadType_GoesBackToMainFilesOnceTheirTagsPass)
{
    BuildWorld();
    Load();
    // This whole save provides the backup that the load after the failed save falls back on.
    hub->SaveAll();
    int writes = 0;
    // Write 7 is the inventory's main file, so the tags have been set to false by then and stay
    // so.
    FileSystem::SetWriteFaultForTesting([&](std::string_view stage) { return stage == "write" && ++writes == 7; });
    hub->SaveAll();
    FileSystem::SetWriteFaultForTesting(nullptr);
    Load();
    EXPECT_EQ(hub->LoadType->DataToLoad, DataLoadType::LoadType::BackupFile);
    // A whole save writes the tags as true again, so the choice of backup files must not stick for
    // the next load.
    hub->SaveAll();
    ASSERT_TRUE(hub->LastSaveSucceeded());
    Load();
    EXPECT_EQ(hub->LoadType->DataToLoad, DataLoadType::LoadType::SaveFile);
}

TEST_F(SaveHubTest, SessionIds_StrictlyIncreaseWhenTheClockStandsOrStepsBack)
{
    BuildWorld();
    LocalDateTime now{2026, 12, 31, 23, 59, 59, 999};
    // The source reads the local variable by reference, so assigning to it below moves the clock.
    SaveSessionClock::SetSourceForTesting([&] { return now; });
    // An id is year, month, day, hour, minute, second and millisecond run together, 17 digits. A
    // repeated instant adds one millisecond to the last id, which here carries 23:59:59.999 on 31
    // December over into the new year.
    EXPECT_EQ(hub->NextSessionID(), "20261231235959999");
    EXPECT_EQ(hub->NextSessionID(), "20270101000000000") << "the same millisecond gives the next one";
    now = LocalDateTime{2026, 3, 1, 8, 0, 0, 0};
    EXPECT_EQ(hub->NextSessionID(), "20270101000000001") << "a clock set back never issues an older id";
    // Later than the last id issued, so the clock's own time is used again. 2028 is a leap year,
    // which makes 29 February a valid date.
    now = LocalDateTime{2028, 2, 29, 1, 2, 3, 4};
    EXPECT_EQ(hub->NextSessionID(), "20280229010203004");
}

TEST_F(SaveHubTest, TimedSaving_SavesOnlyWhenStartedWithoutARoutineAndWaitsInScaledTime)
{
    BuildWorld();
    Load();
    GameplayManager::IsInGame = true;
    // Counts saves by their backup sessions, since each save that goes through leaves one.
    const auto sessions = [] { return SaveDataPathsGenerator::GetCharacterBackupIDs("Alpha").size(); };
    LocalDateTime now{2026, 1, 1, 0, 0, 0, 0};
    // The clock stands still for the whole test. Saves still get separate sessions because
    // NextSessionID moves on by a millisecond each time.
    SaveSessionClock::SetSourceForTesting([&] { return now; });

    // A period of zero starts no routine and saves nothing.
    hub->StartTimedSaving(0.0f);
    EXPECT_FALSE(hub->IsTimedSavingRunning());
    hub->StartTimedSaving(0.1f);
    EXPECT_EQ(sessions(), 1u) << "a start without a routine saves at once";
    hub->StartTimedSaving(0.1f);
    hub->StartTimedSaving(0.2f);
    EXPECT_EQ(sessions(), 1u) << "settings starting it again do not save";
    EXPECT_TRUE(hub->IsTimedSavingRunning());

    Time::SetTimeScale(0.0f);
    // 100 frames of 0.25 s are 25 s of real time, longer than either period, but no scaled time at
    // all.
    Frames(100, 0.25f);
    EXPECT_EQ(sessions(), 1u) << "a paused game does not save";
    Time::SetTimeScale(1.0f);
    // Periods are in minutes, so 0.2 is 12 s. These 44 frames make 11 s, by which time the earlier
    // period of 0.1, or 6 s, would have saved; the next 8 bring it to 13 s and past the new one.
    Frames(44, 0.25f);
    EXPECT_EQ(sessions(), 1u) << "the restarted wait is the new period";
    Frames(8, 0.25f);
    EXPECT_EQ(sessions(), 2u);
    hub->StopTimedSaving();
    EXPECT_FALSE(hub->IsTimedSavingRunning());
}

TEST_F(SaveHubTest, CarIds_FreshCarsGetFreeIdsAndSavedIdsStay)
{
    BuildWorld();
    // A trunk file of an earlier car: a new car must not open it.
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Save("wrld/Alpha/itms_crstrg0.json"), "[]"));
    Load();
    // The record is shared with the controls, so an id assigned during Initialize can be read back
    // from it here.
    const auto car = [](int instanceID) {
        auto record = std::make_shared<Car>();
        record->InstanceID = instanceID;
        auto* controls = GameObject::Create("Car")->AddComponent<CarControlListener>();
        controls->Initialize(record);
        return record->InstanceID;
    };
    // Follows the ids in use: the trunk file blocks 0 for a fresh car, so it gets 1. The saved 0
    // is kept, the second 0 finds both 0 and 1 taken and gets 2, and 7 is free and stays.
    EXPECT_EQ(car(Car::NoInstanceID), 1) << "id 0 names a trunk file";
    EXPECT_EQ(car(0), 0) << "a saved 0 is a real id";
    EXPECT_EQ(car(0), 2) << "a duplicate gets a new one";
    EXPECT_EQ(car(7), 7);
    EXPECT_EQ(GameSavingManager::CarsSaver()->RegisteredCount(), 4);
}

TEST_F(SaveHubTest, ACrateReusingADestroyedCratesId_StartsEmpty)
{
    BuildWorld();
    Load();
    // Builds a storage building the way the game knows one: a StorageItemDatabase and a
    // BuildingDescription on the same object, with an item of type Storage.
    const auto crate = [&] {
        GameObject* object = GameObject::Create("Crate");
        auto* storage = object->AddComponent<StorageItemDatabase>();
        auto item = std::make_shared<BuildingItem>();
        item->buildingType = BuildingItem::BuildingType::Storage;
        object->AddComponent<BuildingDescription>()->Initialize(item);
        return storage;
    };
    StorageItemDatabase* first = crate();
    ASSERT_TRUE(first->AddItem(ItemId("Wood"), 6));
    const int id = first->StorageInstanceID();
    Destroy(first->gameObject());
    // Gives the engine a frame to carry out the destruction before the next crate asks for an id.
    Frames(1);
    StorageItemDatabase* second = crate();
    EXPECT_EQ(second->StorageInstanceID(), id) << "the freed id is reused";
    // The id is the same, so the 6 Wood of the first crate would turn up here if its contents were
    // still kept under that id.
    for (const auto& item : second->CurrentItems()) EXPECT_TRUE(item->IsNull());
}

TEST_F(SaveHubTest, ADamagedWorldRecord_StartsANewWorldOnTheChosenMap)
{
    PlayerPrefs::SetInt("WorldMapToLoad", 0);
    // The text breaks off inside the object, so it cannot be parsed. Its 4 must not leak into the
    // new world, where TotalDays is expected to be 1.
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Save("wrld/Alpha/wrldnf.json"), "{\"TotalDays\": 4, "));
    BuildWorld();
    Load();
    ASSERT_TRUE(clock->DoneSetup) << "the start-up never waits for a clock without a record";
    // A new world starts at 03:00 on day 0, and its first start opens day 1.
    EXPECT_EQ(clock->WorldData->TotalDays, 1);
    EXPECT_TRUE(clock->WorldData->IsDayTime);
    EXPECT_NEAR(clock->WorldData->CurrentTime, 45.0f, 0.5f) << "only the frames since the start move it";
    EXPECT_EQ(clock->WorldData->WorldName, "Alpha");
    EXPECT_TRUE(ErrorLogged("wrldnf.json cannot be read"));
}

// Damaged main files are read from the newest backup session that holds a usable copy; with none
// the saver starts on defaults and the damaged file is held until the player saves.
class DamagedSaveTest : public SaveHubTest {
protected:
    // Two saves: 5 Wood on day 12, then 7 Wood on day 13 (the main files' own session).
    void SaveTwice()
    {
        BuildWorld();
        Load();
        ASSERT_TRUE(Inventory().AddItem(ItemId("Wood"), 5));
        clock->WorldData->TotalDays = 12;
        hub->SaveAll();
        ASSERT_TRUE(hub->LastSaveSucceeded());
        first = hub->LastSessionID();
        // 5 + 2 = 7 Wood. Amount and day both differ between the saves, so a test can tell which
        // session each file came from.
        ASSERT_TRUE(Inventory().AddItem(ItemId("Wood"), 2));
        clock->WorldData->TotalDays = 13;
        hub->SaveAll();
        ASSERT_TRUE(hub->LastSaveSucceeded());
        second = hub->LastSessionID();
        // The files are damaged with no game running, and NextRun needs the engine shut down
        // before it builds a world.
        Runtime::Shutdown();
    }
    void NextRun()
    {
        // Messages of the earlier run are dropped so that Warned sees only what this load reports.
        gameMessages.messages.clear();
        BuildWorld();
        Load();
        Frames(2); // the player hears of restored files on a frame after the load
    }
    int Wood() const
    {
        int wood = 0;
        for (const auto& item : Inventory().CurrentItems())
            if (item->itemID == ItemId("Wood")) wood += item->currentAmount;
        return wood;
    }
    // Looks at warnings only and at their content, not their title.
    bool Warned(std::string_view text) const
    {
        for (const auto& m : gameMessages.messages)
            if (m.level == Global::Debugging::MessageLevel::Warning && m.content.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The word "missing" deletes the file; any other text becomes its whole content.
    static void Damage(const std::filesystem::path& file, const std::string& how)
    {
        if (how == "missing") {
            std::filesystem::remove(file);
            return;
        }
        ASSERT_TRUE(FileSystem::WriteAllTextAtomic(file, how));
    }

    std::string first, second;
};

TEST_F(DamagedSaveTest, ADamagedMainFile_IsReadFromTheMainFilesOwnBackupSession)
{
    struct Kind {
        const char* file;
        const char* wrongTop;
    };
    // The wrong top level is valid JSON of the other kind: the inventory is an array and the world
    // record an object.
    const Kind kinds[] = {{"plyr/Alpha/itms.json", "{}"}, {"wrld/Alpha/wrldnf.json", "[]"}};
    for (const Kind& kind : kinds) {
        const std::string deep = std::string(1000, '[') + std::string(1000, ']');
        // 40 MiB of spaces between brackets is still a valid empty array, so for the inventory
        // only its size can rule it out. Without that check it would load as an empty inventory.
        const std::string huge = "[" + std::string(40u << 20, ' ') + "]";
        for (const std::string& damage : {std::string("[{\"itemID\": 3, \"currentAm"), std::string("null"),
                                          std::string(kind.wrongTop), deep, huge, std::string("missing")}) {
            // The text is cut to 24 characters because the large case would fill the trace.
            SCOPED_TRACE(std::string(kind.file) + " damaged as " + damage.substr(0, 24));
            std::filesystem::remove_all(FileManager::SaveFolder());
            SaveTwice();
            Damage(Save(kind.file), damage);
            NextRun();
            // 7 Wood and day 13 belong to the second save; 5 and 12 would mean that the older
            // session was read.
            EXPECT_EQ(Wood(), 7);
            EXPECT_EQ(clock->WorldData->TotalDays, 13);
            EXPECT_TRUE(ErrorLogged("cannot be read"));
            EXPECT_TRUE(Warned("Restored from an earlier save")) << "the player hears of it once loaded";
            // Index 1 is the inventory's saver and 3 the world record's. A file restored from a
            // backup is not held, so later saves write it as usual.
            EXPECT_FALSE(hub->SaversList[std::string(kind.file).find("itms") != std::string::npos ? 1 : 3]->IsHeld());
            Runtime::Shutdown();
        }
    }
}

TEST_F(DamagedSaveTest, AnUnusableBackupCopy_IsPassedOverForAnOlderOne)
{
    SaveTwice();
    Damage(Save("plyr/Alpha/itms.json"), "null");
    // Spoils the newest copy as well, which leaves the first session, with 5 Wood, as the only
    // usable one.
    Damage(Save("Backups/Alpha/" + second + "/plyr/Alpha/itms.json"), "[");
    NextRun();
    EXPECT_EQ(Wood(), 5) << "restored from the older session";
    EXPECT_EQ(clock->WorldData->TotalDays, 13) << "other files still come from the main files";
}

TEST_F(DamagedSaveTest, WithNoUsableCopy_DefaultsAreHeldUntilThePlayerSaves)
{
    SaveTwice();
    // With the backups gone, the damaged main file is the only trace of the inventory.
    std::filesystem::remove_all(Save("Backups"));
    const std::string damaged = "[{\"itemID\": 3, \"curr";
    Damage(Save("plyr/Alpha/itms.json"), damaged);
    NextRun();
    EXPECT_EQ(Wood(), 0);
    EXPECT_TRUE(hub->SaversList[1]->IsHeld());
    EXPECT_TRUE(Warned("Could not be restored and start anew: itms.json"));

    hub->SaveAll();
    EXPECT_TRUE(hub->LastSaveSucceeded()) << "an automatic save passes a held file over, not as a failure";
    EXPECT_EQ(Main("plyr/Alpha/itms.json"), damaged) << "nothing the player made is overwritten with defaults";
    // A held saver writes no backup copy either, so the defaults cannot later pass for a usable
    // session.
    EXPECT_EQ(Read(Save("Backups/Alpha/" + hub->LastSessionID() + "/plyr/Alpha/itms.json")), "<missing>");

    ASSERT_TRUE(Inventory().AddItem(ItemId("Wood"), 1));
    // A save the player asks for lifts the hold: the damaged text is kept beside the file under a
    // new name and the current inventory takes its place.
    hub->SaveAllForPlayer();
    EXPECT_TRUE(hub->LastSaveSucceeded());
    EXPECT_EQ(Read(Save("plyr/Alpha/itms.json.damaged")), damaged);
    EXPECT_FALSE(hub->SaversList[1]->IsHeld());
    Runtime::Shutdown();
    NextRun();
    EXPECT_EQ(Wood(), 1);
    EXPECT_FALSE(ErrorLogged("cannot be read"));
}

// A first run has neither main files nor backups. That must not count as damage, unlike a main
// file that is missing while a backup session still holds it.
TEST_F(DamagedSaveTest, FilesNeverWritten_StartFreshWithoutReports)
{
    BuildWorld();
    Load();
    EXPECT_FALSE(ErrorLogged("cannot be read"));
    EXPECT_FALSE(Warned("Restored"));
    for (const auto& saver : hub->SaversList) EXPECT_FALSE(saver->IsHeld()) << saver->SaverName();
}

TEST_F(SaveHubTest, GetAllCharacters_DecodesFolderNamesInOrdinalOrder)
{
    BuildWorld();
    // Ordinal order compares character codes, so "Z" (90) comes before "b" (98) and the capitals
    // come first. The names are saved in another order, so the result cannot just be the order of
    // creation.
    for (const char* name : {"bravo", "Alpha", "Zoë"}) {
        Load(name);
        hub->SaveAll();
    }
    EXPECT_EQ(GameSavingManager::GetAllCharacters(), (std::vector<std::string>{"Alpha", "Zoë", "bravo"}));
    EXPECT_EQ(GameSavingManager::GetAllWorlds(), (std::vector<std::string>{"Alpha", "Zoë", "bravo"}));
}

} // namespace
