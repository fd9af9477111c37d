/*
 * Runs a game session from scene load to exit and keeps the lifetime counters in the preferences.
 * A single-mode scene load reaches OnSceneLoaded, which reads the hand-over keys and starts
 * InitializeGame. That coroutine spawns the player, loads the save, applies settings, gives
 * starting items and only then turns on movement and saving. m_InWorld is set at its end and
 * cleared by LeaveWorld; between the two, Update counts play time. The first instance owns the
 * shared Instance, the scene listener and the difficulty source, and gives them up in OnDestroy.
 */
#include "game/startup/GameplayManager.h"

#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/data/ItemSpawnDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/types/Common.h"
#include "core/types/WeatherType.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Text.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/ProgressWatch.h"
#include "game/startup/SceneLoader.h"
#include "menus/ads/AdManager.h"
#include "menus/settings/SettingsManager.h"
#include "save/GameSavingManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/time/DayTimeManager.h"

#include <algorithm>
#include <cctype>

using Global::Debugging;
using Level = Global::Debugging::MessageLevel;
using ZombieSet = Global::Types::SpawnerType::ZombieSpawnSetDifficulty;

Engine::Ref<GameplayManager> GameplayManager::Instance;
bool GameplayManager::IsInGame = false;

// Scheduled together in step 7 of InitializeGame when the world record says the starting items
// were already given.
const std::vector<GameplayManager::TimedTip> GameplayManager::ReturningTips{
    {"Developer: ", "How's your day? :)", 10, 7},
    {"Developer: ", "Good to hear that!", 18, 7},
    {"You: ", "What time is it?", 30, 5},
    {"Developer: ", "Lagging? Or want better graphics? Go ahead and change game settings", 50, 7},
};

// Scheduled instead of the returning tips when the starting items have not been given yet, or when
// there is no world record.
const std::vector<GameplayManager::TimedTip> GameplayManager::FirstEntryTips{
    {"Hey there beta player!", "  -developer", 10, 14},
    {"Welcome to Quorvale!", "  -developer", 20, 14},
    {"Developer: ", "I wish you enjoy this game!", 35, 14},
    {"Developer: ", "This is an open world zombie survival game", 50, 14},
    {"Developer: ", "Your goal is to survive -eat, drink, slay zombies with guns, baseball bats, etc.", 65, 14},
    {"Developer: ",
     "Go and build your house, open your inventory (that button below). Chop trees and craft house parts c:", 80, 19},
    {"Developer: ", "Good luck on your journey.", 100, 10},
    {"Developer: ", "Lagging? Or want better graphics? Go ahead and change your game settings.", 200, 10},
    {"Developer: ", "Settings is in the pause menu", 210, 10},
};

// Starting items by occupation name. An amount of 0 calls AddItem without an amount, so repeated
// entries are repeated calls: the three Grenade rows of Police make three. Wood with 5 is one call
// that passes the amount.
const std::vector<GameplayManager::Occupation> GameplayManager::Occupations{
    {"Farmer", {{"Axe", 0}, {"BottledWater", 0}, {"Corn", 0}, {"CraftingTable", 0}, {"Wood", 5}}},
    {"Police", {{"Pistol_10mm", 0}, {"Ammunition_Light", 0}, {"Ammunition_Light", 0}, {"Baton", 0}, {"Grenade", 0},
                {"Grenade", 0}, {"Grenade", 0}}},
    {"Mechanic", {{"Hammer", 0}, {"CraftingTable", 0}, {"BlowTorch", 0}, {"FuelCanister", 0}, {"FuelCanister", 0}}},
    {"Nurse", {{"KitchenKnife", 0}, {"Bandage", 0}, {"Bandage", 0}, {"Bandage", 0}, {"Bandage", 0}, {"Bandage", 0},
               {"MedKit", 0}, {"MedKit", 0}, {"MedKit", 0}, {"MedKit", 0}, {"MedKit", 0}, {"Apple", 0}, {"Apple", 0},
               {"Apple", 0}, {"BottledWater", 0}, {"BottledWater", 0}, {"BottledWater", 0}}},
    {"Military", {{"MP5", 0}, {"Ammunition_Light", 0}, {"Ammunition_Light", 0}, {"KitchenKnife", 0}, {"Grenade", 0},
                  {"Grenade", 0}, {"BottledWater", 0}, {"BottledWater", 0}, {"BottledWater", 0}}},
};

// Given after the occupation's items, and also when no occupation matches.
const std::vector<GameplayManager::StartingItem> GameplayManager::CommonItems{
    {"FlashLight", 0}, {"Map", 0},        {"Floor_Wood", 0},      {"Wall_Wood", 0},       {"Wall_Wood", 0},
    {"WallDoor_Wood", 0}, {"Door_Wood", 0}, {"Window_Wood", 0}, {"WallWindow_Wood", 0}, {"Roof_Wood", 0},
};

namespace {

// Comparing the sizes first keeps std::equal from reading past the end of b. The casts matter
// because std::tolower is undefined for a negative char other than EOF.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A hand-over index: a negative one is reported and read as 0.
int ReadIndexKey(std::string_view key)
{
    // A key that was never written reads as 0 and is not reported.
    const int value = Engine::PlayerPrefs::GetInt(key, 0);
    if (value >= 0) return value;
    Debugging::Print(Level::Warning, "Scene hand-over", "Negative value " + std::to_string(value) + " under \"" +
                                                            std::string(key) + "\"; 0 is used", {}, "GameplayManager");
    return 0;
}

void ReportMissing(std::string_view what)
{
    Debugging::Print(Level::Error, "Initialize Game", std::string(what) + " is missing from the game scene; skipped", {},
                     "Initialize");
}

double LoaderProgress()
{
    const SceneLoader* loader = SceneLoader::Instance.Get();
    return loader ? loader->LoadProgress() : 0.0;
}

// Without a loader there is nothing to wait for, so a scene started directly counts as loaded.
bool LoaderDone()
{
    const SceneLoader* loader = SceneLoader::Instance.Get();
    return loader == nullptr || loader->IsAllLoadingDone();
}

// Reports first and counts afterwards. InitializeGame starts the counter at 1 of 6 and calls this
// six times, so the bar shows 1/6, 2/6 and so on up to 6/6. A further call would go past the full
// bar unless loadingProcessesCount is raised with it. The counter also moves on when there is no
// loader.
void Progress(GameplayManager& game, std::string_view text)
{
    if (SceneLoader* loader = SceneLoader::Instance.Get())
        loader->UpdateLoadingProgress(game.currentProcessRunning / game.loadingProcessesCount, text);
    game.currentProcessRunning += 1.0f;
}

} // namespace

// The first instance takes over; a later one returns here with nothing read or registered, and
// m_Registered stays false for its OnDestroy.
void GameplayManager::Awake()
{
    if (Instance) return;
    Instance = this;
    // Minutes, stored as a whole number; the fraction from the last session is not carried over.
    if (Engine::PlayerPrefs::HasKey("TotalPlayTime"))
        totalPlayTime = static_cast<float>(Engine::PlayerPrefs::GetInt("TotalPlayTime"));
    if (Engine::PlayerPrefs::HasKey("TotalDaysSurvived"))
        totalDaysSurvived = Engine::PlayerPrefs::GetInt("TotalDaysSurvived");
    if (Engine::PlayerPrefs::HasKey("ZombieKills")) zombieKills = Engine::PlayerPrefs::GetInt("ZombieKills");
    GameDifficulty = DifficultyManager();
    // Looks up Instance at each call instead of holding a pointer, so the spawn database gets null
    // rather than a dead object.
    ItemSpawnDatabase::SetWorldDifficultySource([]() -> const DifficultyManager* {
        const GameplayManager* game = Instance.Get();
        return game ? &game->GameDifficulty : nullptr;
    });
    Engine::Ref<GameplayManager> self = this;
    // Passing this as the owner lets OnDestroy remove the listener by the same key. The handle is
    // checked on each event because the object may be gone by then.
    Engine::SceneManager::sceneLoaded.AddListener(
        [self](Engine::Scene scene, Engine::LoadSceneMode mode) {
            if (GameplayManager* game = self.Get()) game->OnSceneLoaded(scene, mode);
        },
        this);
    m_Registered = true;
}

void GameplayManager::OnEnable()
{
    if (m_Enabled) return;
    m_Enabled = true;
    SetUpAds();
}

// Both tests keep a surplus instance from taking away the listener or the difficulty source of the
// one in charge.
void GameplayManager::OnDestroy()
{
    if (m_Registered) Engine::SceneManager::sceneLoaded.RemoveListeners(this);
    if (Instance.Get() == this) {
        ItemSpawnDatabase::SetWorldDifficultySource(nullptr);
        Instance.Reset();
    }
}

void GameplayManager::SetUpAds()
{
    if (AdManager* ads = AdManager::Instance.Get()) ads->SetupAdsBegin();
}

// Uses real time, so a changed time scale or a paused game clock does not affect the count. The
// mark moves on in AddTotalPlayTime, which gives one addition about every 60 seconds.
void GameplayManager::Update()
{
    if (m_InWorld && Engine::Time::realtimeSinceStartupAsDouble() - _lastTotalPlayTime >= 60.0) AddTotalPlayTime();
}

void GameplayManager::OnApplicationQuit() { LeaveWorld(); }

// Adds the last part of a minute before clearing m_InWorld, since AddTotalPlayTime does nothing
// once the flag is false. A second call has no effect, so quitting right after a scene change
// counts nothing twice.
void GameplayManager::LeaveWorld()
{
    if (!m_InWorld) return;
    AddTotalPlayTime();
    m_InWorld = false;
}

// Only a single-mode load starts a new session; an additive one leaves the running world alone and
// just clears the tooltips.
void GameplayManager::OnSceneLoaded(const Engine::Scene& scene, Engine::LoadSceneMode mode)
{
    if (mode == Engine::LoadSceneMode::Single) {
        // Comes first so that the time played in the old world is booked before the new start-up
        // begins.
        LeaveWorld();
        IsInGame = true;
        // The names, map, difficulty and indices chosen before the load arrive through the
        // preferences and are copied here, before Initialize starts the routine that uses them.
        WorldNameLoaded = Engine::PlayerPrefs::GetString("WorldNameToLoad");
        WorldMapLoaded = ReadIndexKey("WorldMapToLoad");
        GameDifficulty.SetDifficulty(static_cast<DifficultyManager::DifficultyLevel>(
            Engine::PlayerPrefs::GetInt("WorldDifficultyToLoad", 0)));
        CharacterNameLoaded = Engine::PlayerPrefs::GetString("CharacterNameToLoad");
        CharacterOccupationLoaded = Engine::PlayerPrefs::GetString("CharOccupationToLoad");
        CharacterIndexLoaded = ReadIndexKey("CharacterIndexToLoad");
        Initialize(scene);
    }
    if (ToolTipManager* tips = ToolTipManager::Instance.Get()) tips->ClearAll();
}

// Stops a start-up still in progress, because two of them would each spawn a player and work on
// the same counters.
void GameplayManager::Initialize(const Engine::Scene& scene)
{
    if (Instance.Get() != this) return;
    if (_initializeGameEnum) StopCoroutine(_initializeGameEnum);
    m_StartupDone = false;
    _initializeGameEnum = StartCoroutine(InitializeGame(scene));
}

void GameplayManager::Log(std::string_view text) const
{
    Debugging::Print(Level::Log, "Initialize Game", text, {}, gameObject()->name);
}

// Start-up in numbered steps, spread over frames so that the loading screen can redraw. The order
// matters: the player exists before the save is loaded, the weather and the starting items depend
// on the loaded record, and movement and saving come last. A step that cannot go on calls
// AbandonToMainMenu and returns, which leaves m_InWorld and m_StartupDone false. Objects are held
// in Ref across the waits and tested again, since they may be destroyed in between.
Engine::Routine GameplayManager::InitializeGame(Engine::Scene scene)
{
    using Engine::WaitForEndOfFrame;
    using Engine::WaitForSecondsRealtime;

    // Scenes with a lower index are not game worlds. They only wait for the loader and close it;
    // no player is spawned and m_InWorld stays false, so no play time is counted there.
    if (scene.buildIndex < Global::Constants::Common::GameWorldsSceneIndex) {
        ProgressWatch watch;
        while (!LoaderDone()) {
            // The watch is fed the load progress on each frame, so the wait is given up on a stall
            // and not simply for being long.
            if (watch.Stalled(LoaderProgress())) {
                SceneLoader::AbandonToMainMenu("the scene load");
                co_return;
            }
            co_await WaitForEndOfFrame();
        }
        if (SceneLoader* loader = SceneLoader::Instance.Get()) loader->FinishLoading();
        co_await WaitForEndOfFrame();
        m_StartupDone = true;
        co_return;
    }

    // 2. Saving stays off until the game is ready, so a half-loaded world is never written.
    if (GameSavingManager* hub = GameSavingManager::Instance.Get()) hub->IsSavingEnabled = false;
    else ReportMissing("The save hub");
    // Reset on each start-up, because the counter still holds the end value of the previous one.
    nextProcessDelay = 0.5f;
    currentProcessRunning = 1.0f;
    loadingProcessesCount = 6.0f;
    const Engine::Scene active = Engine::SceneManager::GetActiveScene();
    const std::string sceneDetail = Engine::Text::Format("Scene index: [{0}]. Scene name: [{1}]", active.buildIndex,
                                                         active.name);
    Debugging::Print(Level::Log, "Scene loaded", "A new scene has been loaded", sceneDetail, "Initialize");
    // Gives a picture until the player has been spawned, and is switched off right after that.
    if (Engine::GameObject* backup = BackupCamera.Get()) backup->SetActive(true);
    Progress(*this, "Initializing zombie virus...");
    Log("Starting initialization");
    co_await WaitForEndOfFrame();
    // A real-time wait passes even when the time scale is 0; a wait on game time would hang there.
    co_await WaitForSecondsRealtime(nextProcessDelay);

    // 3.
    {
        ProgressWatch watch;
        while (!LoaderDone()) {
            if (watch.Stalled(LoaderProgress())) {
                SceneLoader::AbandonToMainMenu("the load of the game scene");
                co_return;
            }
            co_await WaitForEndOfFrame();
        }
    }
    // The scene load has finished by now, so the player is created in the loaded world and not in
    // the one being left.
    Engine::Ref<Engine::GameObject> spawnedCharacter = SpawnCharacter();
    // Tested before the backup camera goes off, so a failed spawn does not leave the scene without
    // a camera.
    if (!spawnedCharacter) {
        SceneLoader::AbandonToMainMenu("the player (no player template)");
        co_return;
    }
    if (Engine::GameObject* backup = BackupCamera.Get()) backup->SetActive(false);
    Progress(*this, "Generating zombie outbreak...");
    Log("Character spawned");
    co_await WaitForEndOfFrame();
    co_await WaitForSecondsRealtime(nextProcessDelay);

    // 4.
    Engine::Ref<PlayerSetup> playerSetup =
        spawnedCharacter ? spawnedCharacter->GetComponent<PlayerSetup>() : static_cast<PlayerSetup*>(nullptr);
    // Two waits have passed since the spawn, so this also catches a player destroyed in the
    // meantime.
    if (!playerSetup) {
        SceneLoader::AbandonToMainMenu("the player (the template has no PlayerSetup)");
        co_return;
    }
    // Has to come before step 5, which hands PlayerSetup::Instance to the save hub.
    playerSetup->Initialize();
    Progress(*this, "Fighting zombies...");
    Log("Character initialized");
    co_await WaitForEndOfFrame();
    co_await WaitForSecondsRealtime(nextProcessDelay);

    // 5.
    if (GameSavingManager* hub = GameSavingManager::Instance.Get()) {
        // The hub needs its references and both names before InitializeLoad starts the loading.
        hub->SetManagerReferences(PlayerSetup::Instance.Get(), DayTimeManager::Instance.Get(), CharacterNameLoaded,
                                  WorldNameLoaded);
        hub->InitializeLoad();
        ProgressWatch watch;
        Engine::Ref<GameSavingManager> hubRef = hub;
        // Ends also when the hub is destroyed during the wait; start-up then goes on without it.
        // The number of savers that have finished serves as the progress for the watch.
        while (hubRef && !hubRef->IsLoadingDone()) {
            if (watch.Stalled(hubRef->SaversDoneLoading())) {
                SceneLoader::AbandonToMainMenu("the load of the saved game");
                co_return;
            }
            co_await WaitForEndOfFrame();
        }
    }
    Progress(*this, "Losing against zombie outbreak...");
    Log("Save Data successfully loaded");
    co_await WaitForEndOfFrame();
    co_await WaitForSecondsRealtime(nextProcessDelay);

    // 6.
    if (SettingsManager* settings = SettingsManager::SettingsStartupInstance.Get()) settings->LoadAndRunSettings();
    else ReportMissing("The settings model");
    // Runs after the save load so that the camera's ambient follows the weather stored in the
    // world record.
    if (DayTimeManager* clock = DayTimeManager::Instance.Get()) {
        if (playerSetup && playerSetup->CharacterCam && clock->WorldData)
            playerSetup->CharacterCam->SetAmbient(Global::Types::WeatherType::ConvertToAmbient(
                static_cast<Global::Types::WeatherType::Weather>(clock->WorldData->CurrentWeather)));
    } else {
        ReportMissing("The world clock");
    }
    Progress(*this, "Setting up Quorvale world...");
    Log("Settings loaded | Camera ambient set");
    co_await WaitForEndOfFrame();
    co_await WaitForSecondsRealtime(nextProcessDelay);

    // 7.
    {
        // The record is filled by the load in step 5; read earlier, it could not tell a returning
        // player from a new one.
        DayTimeManager* clock = DayTimeManager::Instance.Get();
        WorldDataWrapper* record = clock ? clock->WorldData.get() : nullptr;
        ToolTipManager* tips = ToolTipManager::Instance.Get();
        if (tips == nullptr) ReportMissing("The tooltip service");
        // This flag, not the character, decides who is new, so a character entering a fresh world
        // gets the starting items there.
        if (record != nullptr && record->OccupationItemsGiven) {
            if (tips != nullptr) {
                tips->ShowToolTip("Welcome back!", "Quorvale: Zombie Survival " + Engine::Application::version(), 1.0f,
                                  ToolTipManager::UiClickType::None);
                for (const auto& tip : ReturningTips) tips->ShowTimedToolTip(tip.title, tip.text, tip.after, tip.shown);
            }
        } else {
            if (tips != nullptr)
                for (const auto& tip : FirstEntryTips) tips->ShowTimedToolTip(tip.title, tip.text, tip.after, tip.shown);
            GetCharacterOccupationItems();
            // Marks the record so that the next entry takes the welcome-back branch and does not
            // hand out the items a second time. It lasts only once the world is saved, and saving
            // is still off at this point.
            if (record != nullptr) record->OccupationItemsGiven = true;
            Debugging::Print(Level::Log, "New world data loaded.", "A new world data has been loaded.", sceneDetail,
                             "Initialize");
        }
    }
    Progress(*this, "Finishing up...");
    Log("Scheduled developer's dialog | New player items given");
    co_await WaitForEndOfFrame();
    co_await WaitForSecondsRealtime(nextProcessDelay);

    // 8.
    {
        Engine::Ref<DayTimeManager> clock = DayTimeManager::Instance.Get();
        ProgressWatch watch;
        // No clock, or one destroyed while waiting, ends the loop and start-up continues.
        while (clock && !clock->DoneSetup) {
            // The clock offers no measure of progress, so a constant is passed and the wait never
            // counts as advancing.
            if (watch.Stalled(0.0)) {
                SceneLoader::AbandonToMainMenu("the world clock's set-up (no world record was loaded)");
                co_return;
            }
            co_await WaitForEndOfFrame();
        }
    }
    // Asked again because the waits since step 4 span many frames.
    if (!playerSetup) {
        SceneLoader::AbandonToMainMenu("the player (it was destroyed during start-up)");
        co_return;
    }
    if (PlayerMovement* movement = playerSetup->CharacterMovement.Get()) movement->Initialize();
    // Done after the save load, which may have placed the player, and before step 9 lets them
    // move.
    playerSetup->FixLocation();
    Log("Daytime initialized | Player movement initialized");
    co_await WaitForEndOfFrame();
    co_await WaitForSecondsRealtime(nextProcessDelay);

    // 9.
    if (playerSetup && playerSetup->CharacterMovement) playerSetup->CharacterMovement->ActivateMovement();
    Log("Player movement enabled");
    co_await WaitForEndOfFrame();

    // 10.
    if (SceneLoader* loader = SceneLoader::Instance.Get()) loader->FinishLoading();
    Log("Done loading saved data");
    // Two more frames go by after the loading screen is closed before saving is allowed.
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();

    // 11.
    if (GameSavingManager* hub = GameSavingManager::Instance.Get()) hub->IsSavingEnabled = true;
    m_InWorld = true;
    // Starts the play time here, so the loading itself is not counted. Without this, the first
    // addition would reach back to an old mark.
    _lastTotalPlayTime = Engine::Time::realtimeSinceStartupAsDouble();
    m_StartupDone = true;
}

// Returns null without a template, after logging it; InitializeGame then goes back to the main
// menu.
Engine::GameObject* GameplayManager::SpawnCharacter()
{
    const Engine::GameObject* prefab = PlayerPrefab.Get();
    if (prefab == nullptr) {
        Debugging::Print(Level::Error, "Initialize Game", "No player template to spawn", {}, gameObject()->name);
        return nullptr;
    }
    return Engine::Instantiate(prefab);
}

// Gives the items of the loaded occupation, then the common ones. Both the inventory and the
// catalogue are needed, because items are listed by name and added by the id the catalogue
// returns.
void GameplayManager::GetCharacterOccupationItems()
{
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    const ItemDatabase* database = ItemDatabase::Instance.Get();
    if (inventory == nullptr || database == nullptr) {
        // With both missing, the message names the inventory.
        Debugging::Print(Level::Error, "Giving occupation items.",
                         inventory ? "No item catalogue; no items given." : "No player inventory; no items given.", {},
                         "GetCharacterOccupationItems");
        return;
    }
    auto give = [&](const std::vector<StartingItem>& items) {
        for (const auto& item : items) {
            const int id = database->GetItemID(item.name);
            if (item.amount > 0) inventory->AddItem(id, item.amount);
            else inventory->AddItem(id);
        }
    };
    // The first matching name wins. An empty or unknown occupation matches none, and the player
    // gets just the common items.
    for (const auto& occupation : Occupations) {
        if (EqualsIgnoringCase(CharacterOccupationLoaded, occupation.name)) {
            give(occupation.items);
            break;
        }
    }
    give(CommonItems);
    Debugging::Print(Level::Log, "Giving occupation items.",
                     "Giving [" + CharacterOccupationLoaded + "] occupation items to player.", {},
                     "GetCharacterOccupationItems");
}

// Picks the zombie set from the world's clock. By day it grows with the days passed: up to day 1
// the first set, 2 to 6 the second, 7 to 19 the third, from 20 the fourth. At night one set
// applies whatever the day. Without a clock or a record it is the first day set.
ZombieSet GameplayManager::GetZombieDifficulty() const
{
    const DayTimeManager* clock = DayTimeManager::Instance.Get();
    if (clock == nullptr || !clock->WorldData) return ZombieSet::Difficulty_1;
    if (!clock->WorldData->IsDayTime) return ZombieSet::Difficulty_Night_1;
    const int day = GetTotalDay();
    // Tested from the highest limit down; in the other order day 25 would already stop at the test
    // for more than 1.
    if (day >= 20) return ZombieSet::Difficulty_4;
    if (day > 6) return ZombieSet::Difficulty_3;
    if (day > 1) return ZombieSet::Difficulty_2;
    return ZombieSet::Difficulty_1;
}

// 0 stands for no clock or no record as well as for a stored 0, so callers cannot tell them apart.
int GameplayManager::GetTotalDay() const
{
    const DayTimeManager* clock = DayTimeManager::Instance.Get();
    return clock && clock->WorldData ? clock->WorldData->TotalDays : 0;
}

// Written at once, so the count does not depend on a world save.
void GameplayManager::AddTotalDaysSurvived()
{
    ++totalDaysSurvived;
    Engine::PlayerPrefs::SetInt("TotalDaysSurvived", totalDaysSurvived);
}

void GameplayManager::AddZombieKill()
{
    ++zombieKills;
    Engine::PlayerPrefs::SetInt("ZombieKills", zombieKills);
}

// Adds the real time since the last mark, in minutes, and writes the rounded total. With 10
// minutes so far, 75 seconds give 11.25 in memory and 11 in the preferences.
void GameplayManager::AddTotalPlayTime()
{
    if (!m_InWorld) return;
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    totalPlayTime += static_cast<float>((now - _lastTotalPlayTime) / 60.0);
    // Moves the mark together with the addition; otherwise the next call would count the same
    // seconds again.
    _lastTotalPlayTime = now;
    Engine::PlayerPrefs::SetInt("TotalPlayTime", Engine::Mathf::RoundToInt(totalPlayTime));
}
