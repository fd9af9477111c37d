/*
 * Thanks the player for a donation and keeps a count per tier in PlayerPrefs, both through Thank.
 */
#include "menus/links/IAPShopManager.h"

#include "engine/core/Lifetime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "menus/mainmenu/MainMenuManager.h"

Engine::Ref<IAPShopManager> IAPShopManager::Instance;

void IAPShopManager::Start() { Instance = this; }

void IAPShopManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void IAPShopManager::Thank(int dollars, const std::string& text)
{
    MainMenuManager* menu = MainMenuManager::Instance.Get();
    const Engine::GameObject* prefab = DeveloperMessage.Get();
    if (menu != nullptr && prefab != nullptr) {
        Engine::GameObject* panel = Engine::Instantiate(prefab, menu->SceneCanvas.Get());
        currDeveloperMessage = panel;
        Engine::Transform* box = panel->transform()->childCount() > 0 ? panel->transform()->GetChild(0) : nullptr;
        // The text goes to the second child of the panel's first child; with any other layout the
        // prefab's own text stays.
        Engine::Transform* label = box && box->childCount() > 1 ? box->GetChild(1) : nullptr;
        if (Engine::Text* shown = label ? label->GetComponent<Engine::Text>() : nullptr) shown->text = text;
    }
    // Counted even when no panel could be shown. Tier 5 uses the key SUPPORTED_5Dollar, which
    // holds 1 after the first donation and 2 after the second.
    const std::string key = "SUPPORTED_" + std::to_string(dollars) + "Dollar";
    Engine::PlayerPrefs::SetInt(key, Engine::PlayerPrefs::HasKey(key) ? Engine::PlayerPrefs::GetInt(key) + 1 : 1);
}
