#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <set>
#include <string>

namespace Engine {
class GameObject;
class Slider;
class Text;
class Toggle;
} // namespace Engine

// The player's settings: fourteen stored values, read (with their defaults written when
// missing), shown on the screen's controls and applied to the renderer, audio, frame rate,
// fog and the game's services that exist.
class SettingsManager : public Engine::MonoBehaviour {
    QV_COMPONENT(SettingsManager)

public:
    // The instance the game scene's start-up applies; the first one marked.
    static Engine::Ref<SettingsManager> SettingsStartupInstance;

    bool IsSettingsStartup = false;
    bool HasInitialized = false;
    int Resolution_Width = 0;
    int Resolution_Height = 0;

    float currLookSensitivity = 7.5f;
    float currLookSmoothness = 0.5f;
    int DrawDistance = 50;
    float AudioVolume = 1.0f;
    int GameQuality = 0;
    int ScreenResolution = 2;
    int waterGraphics = 3;
    int TargetFPS = 1;
    bool Shadow = false;
    bool Grass = true;
    bool Fog = true;
    bool AutoSave = true;
    float AutoSaveTime = 3.0f;
    bool FloatingJoystick = false;

    Engine::Ref<Engine::Slider> viewSensitivity, viewSmoothness, DrawDistanceSlider, AudioVolumeSlider, gameQuality,
        gameResolution, WaterGraphics, TargetFPSSlider, AutoSaveSlider;
    Engine::Ref<Engine::Toggle> FogSwitch, ShadowSwitch, GrassSwitch, AutoSaveSwitch, FloatingJoystickSwitch;
    Engine::Ref<Engine::Text> autoSaveText;
    Engine::Ref<Engine::GameObject> AutoSaveSliderBlocker;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Registers this instance as the start-up one when none is (it also reads the display size).
    void SetAsStartupInstance();

    void LoadAndRunSettings();
    void Initialize();
    void RunSettings();

    void ChangeViewSensitivity(float Value);
    void ChangeViewSmoothness(float Value);
    void ChangeDrawDistance(int Value);
    void ChangeAudioVolume(float Volume);
    void ChangeQuality(int Value);
    void ChangeResolution(int Value);
    void ChangeWaterGraphics(int Value);
    void ChangeTargetFPS(int Value);
    void TurnShadows(bool onOrOff);
    void TurnGrass(bool onOrOff);
    void TurnFog(bool onOrOff);
    void TurnAutoSave(bool onOrOff);
    void AutoSaveTimer(float Value);
    void TurnFloatingJoystick(bool onOrOff);

    // Slider forms.
    void ChangeViewSensitivity();
    void ChangeViewSmoothness();
    void ChangeDrawDistance();
    void ChangeQuality();
    void ChangeResolution();
    void ChangeWaterGraphics();
    void ChangeTargetFPS();
    void AutoSaveTimer();

    void FixDrawDistance();
    void SaveNow();
    void DefaultSettings();
    void ExitSettings();

    // The values a setting can take; the screens' sliders use the same ranges, and a value from
    // elsewhere (a stored key, a call) is clamped to them with a warning.
    struct Range {
        float min, max;
        bool wholeNumbers;
    };
    static constexpr Range LookSensitivityRange{0.1f, 20.0f, false};
    static constexpr Range LookSmoothnessRange{0.0f, 1.0f, false};
    static constexpr Range DrawDistanceRange{1.0f, 100.0f, true};
    static constexpr Range AudioVolumeRange{0.0f, 1.0f, false};
    static constexpr Range GameQualityRange{0.0f, 3.0f, true};
    static constexpr Range GameResolutionRange{1.0f, 3.0f, true};
    static constexpr Range WaterGraphicsRange{0.0f, 3.0f, true};
    static constexpr Range TargetFPSRange{0.0f, 1.0f, true};
    static constexpr Range AutoSaveTimerRange{1.0f, 30.0f, true};
    // Gives the slider the range and puts the value shown on it.
    static void ConfigureSlider(Engine::Slider* slider, const Range& range);

    // Renderer quality level of a quality setting.
    static int QualityLevelOf(int Value);
    // "Save every 2.5 minute(s)".
    static std::string AutoSaveText(float minutes);

    int TimesApplied() const { return m_Applied; }
    // Timed-saving periods started since this instance was made.
    int TimedSavingStarts() const { return m_TimedSavingStarts; }

private:
    float ReadFloat(const char* key, float fallback, float lo, float hi);
    int ReadInt(const char* key, int fallback, int lo, int hi);
    // A value given to a handler: not finite takes the fallback, outside the range is clamped;
    // either is reported once per key.
    float Checked(const char* key, float v, float fallback, float lo, float hi);
    int Checked(const char* key, int v, int lo, int hi);
    void ReportOnce(const std::string& key, const std::string& what);
    void StartTimedSaving(float minutes);
    void StopTimedSaving();

    std::set<std::string> m_Reported;

    int m_Applied = 0;
    int m_TimedSavingStarts = 0;
    float m_TimedSavingPeriod = -1.0f;
};
