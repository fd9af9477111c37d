/*
 * Keeps the clock value, the world record and the object's rotation in step. Awake claims the
 * shared instance and provides an empty record if none is set, which SetWorldData later replaces.
 * SetWorldData and ForceMorningTime set CurrentTime themselves and then call SetTime, which writes
 * only the record and the rotation.
 */
#include "world/daytime/DayTimeManager.h"

#include "core/types/DifficultyType.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/startup/GameplayManager.h"

#include <algorithm>
#include <cmath>

Engine::Ref<DayTimeManager> DayTimeManager::Instance;

void DayTimeManager::Awake()
{
    // The first instance to wake keeps the role; a later one returns without creating a record.
    if (Instance) return;
    Instance = this;
    if (!WorldData) WorldData = std::make_shared<WorldDataWrapper>();
}

void DayTimeManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void DayTimeManager::SetWorldData(std::shared_ptr<WorldDataWrapper> worldData)
{
    if (!worldData) return;
    WorldData = std::move(worldData);
    CurrentTime = WorldData->CurrentTime;
    IsDayTime = CurrentTime > 180.0f;
    SetTime(CurrentTime);
    DoneSetup = true;
    if (GameplayManager* game = GameplayManager::Instance.Get())
        game->GameDifficulty.SetDifficulty(static_cast<Global::Types::DifficultyType::Difficulty>(WorldData->Difficulty));
}

void DayTimeManager::SetTime(float time)
{
    if (WorldData) WorldData->CurrentTime = time;
    // Wraps the clock into one turn: 400 becomes 40 and -30 becomes 330.
    const float t = std::clamp(time - 360.0f * std::floor(time / 360.0f), 0.0f, 360.0f);
    transform()->SetEulerAngles({t, 0.0f, 0.0f});
}

void DayTimeManager::ForceMorningTime()
{
    // The day starts at 180 clock units; an hour is 15.
    CurrentTime = 195.0f;
    IsDayTime = true;
    if (WorldData) WorldData->IsDayTime = true;
    SetTime(CurrentTime);
}
