/*
 * Passes skills-screen presses to the shared PlayerSkillsManager: a row press carries its
 * statType, the button press carries nothing; without a manager both are ignored.
 */
#include "game/progression/PlayerStatsManagerCaller.h"

#include "game/progression/PlayerSkillsManager.h"

void PlayerStatsManagerCaller::LevelUpStat()
{
    if (PlayerSkillsManager* skills = PlayerSkillsManager::Instance.Get()) skills->LevelUpStat(statType);
}

void PlayerStatsManagerCaller::LevelUpStatNow()
{
    if (PlayerSkillsManager* skills = PlayerSkillsManager::Instance.Get()) skills->LevelUpStatGranted();
}
