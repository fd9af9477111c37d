#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The settings model. So far it applies what the game scene needs at start-up; the settings
// screens and every stored value come with its own work.
class SettingsManager : public Engine::MonoBehaviour {
    QV_COMPONENT(SettingsManager)

public:
    // The settings applied when a game scene starts; the first live one.
    static Engine::Ref<SettingsManager> SettingsStartupInstance;

    void Awake() override;
    void OnDestroy() override;

    static constexpr float DefaultLookSensitivity = 7.5f;
    static constexpr float DefaultLookSmoothness = 0.5f;
    static constexpr int DefaultDrawDistance = 50;

    // Reads the stored settings and applies them.
    void LoadAndRunSettings();

    // Each stores its value and applies it where its target exists.
    void ChangeDrawDistance(int Value);
    void ChangeViewSensitivity(float Value);
    void ChangeViewSmoothness(float Value);
    void TurnFloatingJoystick(bool onOrOff);

    int TimesApplied() const { return m_Applied; }

private:
    int m_Applied = 0;
};
