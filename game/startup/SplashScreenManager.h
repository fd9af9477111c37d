#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

// Fades the splash picture and then asks the loader for the main menu.
class SplashScreenManager : public Engine::MonoBehaviour {
    QV_COMPONENT(SplashScreenManager)

public:
    Engine::Color startColor{1.0f, 1.0f, 1.0f, 0.0f};
    Engine::Color targetColor{1.0f, 1.0f, 1.0f, 1.0f};
    float duration = 2.0f;
    float timer = 0.0f;
    Engine::Ref<Engine::Image> myImg;
    bool done = false;

    void OnEnable() override;
    void Update() override;

private:
    bool m_Enabled = false;
};
