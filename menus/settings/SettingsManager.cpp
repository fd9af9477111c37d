#include "menus/settings/SettingsManager.h"

Engine::Ref<SettingsManager> SettingsManager::SettingsStartupInstance;

void SettingsManager::Awake()
{
    if (!SettingsStartupInstance) SettingsStartupInstance = this;
}

void SettingsManager::OnDestroy()
{
    if (SettingsStartupInstance.Get() == this) SettingsStartupInstance.Reset();
}

void SettingsManager::LoadAndRunSettings()
{
    // The stored settings and what they drive come with the settings model's own work.
    ++m_Applied;
}
