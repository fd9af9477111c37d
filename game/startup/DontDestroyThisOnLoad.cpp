/*
 * Requests persistence at the first enable; m_Done skips repeats.
 */
#include "game/startup/DontDestroyThisOnLoad.h"

#include "engine/core/Lifetime.h"

void DontDestroyThisOnLoad::OnEnable()
{
    if (m_Done) return;
    m_Done = true;
    Engine::DontDestroyOnLoad(gameObject());
}
