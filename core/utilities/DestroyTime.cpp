/*
 * Schedules the removal of its own object when the component starts.
 */
#include "core/utilities/DestroyTime.h"

#include "engine/core/Lifetime.h"

void DestroyTime::Start() { Engine::Destroy(gameObject(), destroyTime); }
