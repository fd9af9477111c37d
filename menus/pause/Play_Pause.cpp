/*
 * Switches a pause menu on and off, by key or by a call to PauseNow. No flag holds the state: a
 * child under Pause_Area means paused, and an empty area means running. Other objects must
 * therefore not be placed there.
 */
#include "menus/pause/Play_Pause.h"

#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "menus/ads/AdManager.h"
#include "ui/canvas/CanvasUIManager.h"

void Play_Pause::Start()
{
    if (CanvasUIManager::Instance.Get() != nullptr)
        Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Pause",
                                 "A pause toggle shares its scene with the game canvas; Escape would act twice", {},
                                 gameObject()->name);
    const Engine::GameObject* menu = pauseMenu.Get();
    // Time scale outlives a scene change, so a scene entered with time still stopped would stay
    // frozen without this.
    if (menu != nullptr && !menu->activeSelf() && Engine::Time::timeScale() != 1.0f) Engine::Time::SetTimeScale(1.0f);
}

void Play_Pause::Update()
{
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) PauseNow();
}

void Play_Pause::PauseNow()
{
    Engine::Transform* area = Pause_Area.Get();
    if (area == nullptr) return;
    if (area->childCount() == 0) {
        if (const Engine::GameObject* menu = pauseMenu.Get()) {
            Engine::GameObject* shown = Engine::Instantiate(menu, area);
            shown->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        }
        Engine::Time::SetTimeScale(0.0f);
    } else {
        // Only the first child is removed, which is the menu instantiated by the branch above.
        Engine::Destroy(area->GetChild(0)->gameObject());
        Engine::Time::SetTimeScale(1.0f);
        if (AdManager* ads = AdManager::Instance.Get()) ads->Close_Banner();
    }
    // Memory is freed as objects go; there is no collector to run here.
}
