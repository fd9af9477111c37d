#pragma once

#include "core/difficulty/DifficultyManager.h"
#include "core/types/SpawnerType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <string>
#include <string_view>
#include <vector>

class PlayerSetup;

// The manager of a run: learns which character and world the menus chose, owns the world
// difficulty, and runs the start-up routine each time a scene finishes loading in single mode.
// It also keeps the all-time counters in the preference store.
class GameplayManager : public Engine::MonoBehaviour {
    QV_COMPONENT(GameplayManager)

public:
    // Raised once the start-up has loaded the save (the built parts stand again) and before its
    // settings pass: what the map grows or bakes around the parts waits for it.
    static inline Engine::Event<> SaveApplied;

    struct TimedTip {
        std::string_view title;
        std::string_view text;
        float after;
        float shown;
    };
    struct StartingItem {
        std::string_view name;
        int amount;  // 0: one AddItem(id) call; otherwise one AddItem(id, amount) call
    };
    struct Occupation {
        std::string_view name;
        std::vector<StartingItem> items;
    };

    static const std::vector<TimedTip> ReturningTips;
    static const std::vector<TimedTip> FirstEntryTips;
    static const std::vector<Occupation> Occupations;
    static const std::vector<StartingItem> CommonItems;

    static Engine::Ref<GameplayManager> Instance;
    // True from the first single-mode scene load on.
    static bool IsInGame;

    DifficultyManager GameDifficulty;
    Engine::Ref<Engine::GameObject> PlayerPrefab;
    Engine::Ref<Engine::GameObject> BackupCamera;
    std::string WorldNameLoaded;
    std::string CharacterNameLoaded;
    std::string CharacterOccupationLoaded;
    int CharacterIndexLoaded = 0;
    int WorldMapLoaded = 0;
    float totalPlayTime = 0.0f;
    int totalDaysSurvived = 0;
    int zombieKills = 0;
    double _lastTotalPlayTime = 0.0;
    Engine::Coroutine _initializeGameEnum;

    float nextProcessDelay = 0.5f;
    float currentProcessRunning = 1.0f;
    float loadingProcessesCount = 6.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

    void OnSceneLoaded(const Engine::Scene& scene, Engine::LoadSceneMode mode);
    void Initialize(const Engine::Scene& scene);
    Engine::Routine InitializeGame(Engine::Scene scene);
    Engine::GameObject* SpawnCharacter();
    void GetCharacterOccupationItems();
    Global::Types::SpawnerType::ZombieSpawnSetDifficulty GetZombieDifficulty() const;
    int GetTotalDay() const;
    void AddTotalDaysSurvived();
    void AddZombieKill();
    // Adds the minutes since the last count, while in a world.
    void AddTotalPlayTime();

    // The player is in a game world (play time counts).
    bool IsInWorld() const { return m_InWorld; }
    // The start-up routine has run to its end for the current scene.
    bool IsStartupDone() const { return m_StartupDone; }

private:
    void SetUpAds();
    void Log(std::string_view text) const;
    void LeaveWorld();

    bool m_Enabled = false;
    bool m_Registered = false;
    bool m_InWorld = false;
    bool m_StartupDone = false;
};
