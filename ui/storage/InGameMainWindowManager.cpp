/*
 * Each new window replaces the last as Instance, and closing destroys the object it sits on.
 */
#include "ui/storage/InGameMainWindowManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

Engine::Ref<InGameMainWindowManager> InGameMainWindowManager::Instance;

void InGameMainWindowManager::Awake() { Instance = this; }

void InGameMainWindowManager::CloseWindow() { Engine::Destroy(gameObject()); }
