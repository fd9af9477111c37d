#include "game/progression/PlayerSkillsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

Engine::Ref<PlayerSkillsManager> PlayerSkillsManager::Instance;

void PlayerSkillsManager::Awake() { Instance = this; }

void PlayerSkillsManager::Close()
{
    Engine::GameObject* parent = gameObject()->Parent();
    Engine::Destroy(parent != nullptr ? parent : gameObject());
}
