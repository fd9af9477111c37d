#include "combat/ai/AISetup.h"

#include "combat/ai/AIMovement.h"
#include "combat/health/AIHealth.h"

void AISetup::Start() { RegisterAI(); }

void AISetup::RegisterAI()
{
    if (m_Registered) return;
    m_Registered = true;
    if (::AIMovement* movement = AIMovement.Get()) movement->Initialize(this);
    if (::AIHealth* health = AIHealth.Get()) health->Initialize(this);
}
