/*
 * Puts one animal at the point, either straight from Start or once GameplayManager announces that
 * the save is applied. Both ways end in SpawnNow, which the _done flag limits to a single run; the
 * listener is removed there and again in OnDestroy.
 */
#include "world/spawn/MapAnimalPoint.h"

#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/startup/GameplayManager.h"
#include "save/GameSavingManager.h"

using Global::Debugging;

void MapAnimalPoint::Start()
{
    const GameSavingManager* hub = GameSavingManager::Instance.Get();
    // Without a start-up to load a save (a bare map), the animal stands at once.
    if (GameplayManager::Instance == nullptr || hub == nullptr || hub->IsLoadingDone()) {
        SpawnNow();
        return;
    }
    // The callback tests the Ref before using it, as the event can come long after Start; `this`
    // is the key RemoveListeners goes by.
    Engine::Ref<MapAnimalPoint> self(this);
    GameplayManager::SaveApplied.AddListener(
        [self] {
            if (MapAnimalPoint* point = self.Get()) point->SpawnNow();
        },
        this);
}

void MapAnimalPoint::OnDestroy() { GameplayManager::SaveApplied.RemoveListeners(this); }

Engine::GameObject* MapAnimalPoint::SpawnNow()
{
    if (_done) return _spawned.Get();
    // Set before the load, so a template that isn't found is reported once and not tried again.
    _done = true;
    GameplayManager::SaveApplied.RemoveListeners(this);
    const Engine::GameObject* templ = Engine::Resources::Load<Engine::GameObject>(AnimalTemplate);
    if (templ == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Animal Spawner", "There is no animal template " + AnimalTemplate,
                         {}, gameObject()->name);
        return nullptr;
    }
    _spawned = Engine::Instantiate(templ, transform()->position(), transform()->rotation());
    return _spawned.Get();
}
