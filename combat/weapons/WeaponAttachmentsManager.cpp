#include "combat/weapons/WeaponAttachmentsManager.h"

#include "engine/core/Lifetime.h"

Engine::Ref<WeaponAttachmentsManager> WeaponAttachmentsManager::Instance;

void WeaponAttachmentsManager::Awake() { Instance = this; }

void WeaponAttachmentsManager::CloseScreen() { Engine::Destroy(gameObject()); }
