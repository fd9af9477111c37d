/*
 * Moves its own object, and no child, to layer 17.
 */
#include "combat/ai/AISightTrigger.h"

#include "engine/core/GameObject.h"

void AISightTrigger::Initialize() { gameObject()->layer = 17; }
