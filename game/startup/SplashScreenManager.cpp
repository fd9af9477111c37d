/*
 * Blends the splash image from startColor to targetColor, then requests scene 1 once and removes
 * itself on a later update. The timer is a fraction of the fade, not seconds, and done separates
 * the fading updates from the final one.
 */
#include "game/startup/SplashScreenManager.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/startup/SceneLoader.h"

#include <algorithm>

void SplashScreenManager::OnEnable()
{
    // Enabling the object again does not restart the fade.
    if (m_Enabled) return;
    m_Enabled = true;
    myImg = gameObject()->GetComponent<Engine::Image>();
    timer = 0.0f;
}

void SplashScreenManager::Update()
{
    // Reached on the update after the load was requested, and independent of the timer, so the
    // pause set by the loader cannot hold it up.
    if (done) {
        Engine::Destroy(transform()->root()->gameObject());
        return;
    }
    Engine::Image* image = myImg.Get();
    if (image == nullptr) return;
    const float t = std::clamp(timer, 0.0f, 1.0f);
    image->color = Engine::Color(startColor.r + (targetColor.r - startColor.r) * t,
                                 startColor.g + (targetColor.g - startColor.g) * t,
                                 startColor.b + (targetColor.b - startColor.b) * t,
                                 startColor.a + (targetColor.a - startColor.a) * t);
    // With a duration of 2, a frame of 0.5 seconds adds 0.25, so four such frames finish the fade.
    timer += Engine::Time::deltaTime() / duration;
    if (timer >= 1.0f) {
        done = true;
        // The run's one loader, wherever it lives, so the splash can go away with its object.
        if (SceneLoader* loader = SceneLoader::Instance.Get()) {
            loader->LoadScene(1, {});
        } else {
            Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Splash screen",
                                     "No scene loader; loading the main menu directly", {}, gameObject()->name);
            Engine::SceneManager::LoadScene(1);
        }
    }
}
