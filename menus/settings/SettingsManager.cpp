/*
 * Reads the game settings from PlayerPrefs, shows them on the widgets and applies them to the
 * running game. Initialize fills the fields, mends bad values and sets the widgets; RunSettings
 * then passes each field to its Change or Turn method, which stores and applies it. The overloads
 * without arguments take their value from a slider and end in the same methods. Draw distance and
 * fog depend on each other, as do the auto-save switch and its period, so the order of those steps
 * matters. Widgets and game objects may be missing; the settings are still read and stored.
 */
#include "menus/settings/SettingsManager.h"

#include "core/common/Debugging.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Mathf.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "save/GameSavingManager.h"
#include "game/camera/PlayerCamera.h"
#include "game/controls/SwipeRotate_Camera.h"
#include "game/controls/VirtualJoystick.h"
#include "game/player/PlayerSetup.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/scenery/VegetationMainSpawner.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

using namespace Engine;
using Global::Debugging;

Ref<SettingsManager> SettingsManager::SettingsStartupInstance;

namespace {

// The fourteen keys; DefaultSettings deletes exactly these.
const char* const Keys[] = {"LookSensitivity", "LookSmoothness", "DrawDistance", "FogSwitch",   "AudioVolume",
                            "GameQuality",     "GameResolution", "WaterGraphics", "TargetFPS",  "ShadowSwitch",
                            "GrassSwitch",     "AutoSave",       "AutoSaveTimer", "FloatingJoystick"};

// Sets the slider without raising its change event, so showing a loaded value is not taken for a
// move by the player.
void SetSlider(const Ref<Slider>& s, float v)
{
    if (Slider* slider = s.Get()) slider->SetValueWithoutNotify(v);
}

void SetToggle(const Ref<Toggle>& t, bool v)
{
    if (Toggle* toggle = t.Get()) toggle->SetIsOnWithoutNotify(v);
}

// A missing key is created with the fallback. Of the stored values only 1 reads as true; a 2 reads
// as false.
bool ReadBool(const char* key, bool fallback)
{
    if (!PlayerPrefs::HasKey(key)) {
        PlayerPrefs::SetInt(key, fallback ? 1 : 0);
        return fallback;
    }
    return PlayerPrefs::GetInt(key, 0) == 1;
}

} // namespace

void SettingsManager::ReportOnce(const std::string& key, const std::string& what)
{
    // insert tells whether the key is new, so a setting prints one warning even when its bad value
    // is met again and again. A different fault of the same key stays silent too.
    if (m_Reported.insert(key).second)
        Debugging::Print(Debugging::MessageLevel::Warning, "Settings", what, {}, gameObject()->name);
}

float SettingsManager::Checked(const char* key, float v, float fallback, float lo, float hi)
{
    // This test must come before the range test: NaN compares false with both limits and would
    // pass as good. An infinite value also gets the fallback, not the nearest limit.
    if (!std::isfinite(v)) {
        ReportOnce(key, fmt::format("\"{}\" is not a number; {} is used", key, fallback));
        return fallback;
    }
    if (v < lo || v > hi) {
        const float c = Mathf::Clamp(v, lo, hi);
        ReportOnce(key, fmt::format("\"{}\" {} is outside {} to {}; {} is used", key, v, lo, hi, c));
        return c;
    }
    return v;
}

// Whole numbers have no NaN case, so no fallback is needed: a quality of 7 with limits -1 and 3
// becomes 3.
int SettingsManager::Checked(const char* key, int v, int lo, int hi)
{
    if (v < lo || v > hi) {
        const int c = std::clamp(v, lo, hi);
        ReportOnce(key, fmt::format("\"{}\" {} is outside {} to {}; {} is used", key, v, lo, hi, c));
        return c;
    }
    return v;
}

void SettingsManager::ConfigureSlider(Slider* slider, const Range& range)
{
    if (slider == nullptr) return;
    slider->SetWholeNumbers(range.wholeNumbers);
    slider->SetMinValue(range.min);
    slider->SetMaxValue(range.max);
}

void SettingsManager::Awake()
{
    if (IsSettingsStartup) SetAsStartupInstance();
}

// The first instance to get here wins; later ones return before the size is read. The display size
// is stored in PlayerPrefs so that other instances can scale from it as well.
void SettingsManager::SetAsStartupInstance()
{
    IsSettingsStartup = true;
    if (SettingsStartupInstance) return;
    SettingsStartupInstance = this;
    const Resolution display = Screen::currentResolution();
    // A display that reports no size falls back to the current screen size, each side on its own.
    Resolution_Width = display.width > 0 ? display.width : Screen::width();
    Resolution_Height = display.height > 0 ? display.height : Screen::height();
    PlayerPrefs::SetInt("RealScreenResolution_Height", Resolution_Height);
    PlayerPrefs::SetInt("RealScreenResolution_Width", Resolution_Width);
}

void SettingsManager::OnDestroy()
{
    if (SettingsStartupInstance.Get() == this) SettingsStartupInstance.Reset();
}

// Runs at each enabling, so a settings screen shown again reads the stored values afresh. Setting
// the flag keeps Start from doing the same work a second time.
void SettingsManager::OnEnable()
{
    HasInitialized = true;
    Initialize();
    RunSettings();
}

void SettingsManager::Start()
{
    if (HasInitialized) return;
    HasInitialized = true;
    Initialize();
    RunSettings();
}

// Reads and applies again on request, whatever HasInitialized says, and counts the call in
// m_Applied.
void SettingsManager::LoadAndRunSettings()
{
    Initialize();
    RunSettings();
    ++m_Applied;
}

// Writes the fallback when the key is missing, so the key exists after the first read. An audio
// volume stored as 1.5 with limits 0 and 1 returns 1 and is stored as 1. A stored NaN is replaced
// too, because it differs from every number.
float SettingsManager::ReadFloat(const char* key, float fallback, float lo, float hi)
{
    if (!PlayerPrefs::HasKey(key)) {
        PlayerPrefs::SetFloat(key, fallback);
        return fallback;
    }
    const float stored = PlayerPrefs::GetFloat(key, fallback);
    const float v = Checked(key, stored, fallback, lo, hi);
    // A mended value is written back, so the next reader sees a good one.
    if (v != stored) PlayerPrefs::SetFloat(key, v);
    return v;
}

// Works like ReadFloat, but a bad value moves to the nearest limit; the fallback serves a missing
// key only.
int SettingsManager::ReadInt(const char* key, int fallback, int lo, int hi)
{
    if (!PlayerPrefs::HasKey(key)) {
        PlayerPrefs::SetInt(key, fallback);
        return fallback;
    }
    const int stored = PlayerPrefs::GetInt(key, fallback);
    const int v = Checked(key, stored, lo, hi);
    if (v != stored) PlayerPrefs::SetInt(key, v);
    return v;
}

void SettingsManager::Initialize()
{
    currLookSensitivity = ReadFloat("LookSensitivity", 7.5f, LookSensitivityRange.min, LookSensitivityRange.max);
    SetSlider(viewSensitivity, currLookSensitivity);
    currLookSmoothness = ReadFloat("LookSmoothness", 0.5f, LookSmoothnessRange.min, LookSmoothnessRange.max);
    SetSlider(viewSmoothness, currLookSmoothness);
    DrawDistance = ReadInt("DrawDistance", 50, 1, 100);
    SetSlider(DrawDistanceSlider, static_cast<float>(DrawDistance));
    Fog = ReadBool("FogSwitch", true);
    SetToggle(FogSwitch, Fog);
    // Needs both values above, so it comes after them. With no stored settings the distance starts
    // at 50 with fog on, and this lowers it to 20.
    FixDrawDistance();
    AudioVolume = ReadFloat("AudioVolume", 1.0f, 0.0f, 1.0f);
    SetSlider(AudioVolumeSlider, AudioVolume);
    GameQuality = ReadInt("GameQuality", 0, -1, 3);
    SetSlider(gameQuality, static_cast<float>(GameQuality));
    // A stored 0 is let through here, but ChangeResolution later turns it into 3, the full size.
    ScreenResolution = ReadInt("GameResolution", 2, 0, 3);
    SetSlider(gameResolution, static_cast<float>(ScreenResolution));
    waterGraphics = ReadInt("WaterGraphics", 3, 0, 3);
    SetSlider(WaterGraphics, static_cast<float>(waterGraphics));
    // Any stored value is kept: only 0 and 1 change the cap.
    TargetFPS = PlayerPrefs::GetOrCreateInt("TargetFPS", 1);
    SetSlider(TargetFPSSlider, static_cast<float>(TargetFPS));
    Shadow = ReadBool("ShadowSwitch", false);
    SetToggle(ShadowSwitch, Shadow);
    Grass = ReadBool("GrassSwitch", true);
    SetToggle(GrassSwitch, Grass);
    // The switch decides for both keys: when it is missing, a stored period is overwritten with 3
    // as well.
    if (PlayerPrefs::HasKey("AutoSave")) {
        AutoSave = PlayerPrefs::GetInt("AutoSave", 0) == 1;
        // A period left out reads as the default rather than as no wait at all.
        AutoSaveTime = ReadFloat("AutoSaveTimer", 3.0f, AutoSaveTimerRange.min, AutoSaveTimerRange.max);
    } else {
        AutoSave = true;
        AutoSaveTime = 3.0f;
        PlayerPrefs::SetInt("AutoSave", 1);
        PlayerPrefs::SetFloat("AutoSaveTimer", 3.0f);
    }
    // The blocker is active while auto-save is off, and the slider is still set to the stored
    // period.
    if (GameObject* blocker = AutoSaveSliderBlocker.Get()) blocker->SetActive(!AutoSave);
    SetSlider(AutoSaveSlider, AutoSaveTime);
    SetToggle(AutoSaveSwitch, AutoSave);
    if (Text* t = autoSaveText.Get()) t->text = AutoSaveText(AutoSaveTime);
    FloatingJoystick = ReadBool("FloatingJoystick", false);
    SetToggle(FloatingJoystickSwitch, FloatingJoystick);
    // These two keys are only seeded here. They are not in Keys, so DefaultSettings leaves them as
    // they are.
    if (!PlayerPrefs::HasKey("GameSettings_UIPresets_Scale")) PlayerPrefs::SetFloat("GameSettings_UIPresets_Scale", 1.0f);
    if (!PlayerPrefs::HasKey("GameSettings_UIPresets_Transparency"))
        PlayerPrefs::SetFloat("GameSettings_UIPresets_Transparency", 0.4f);
}

// Applies the fields in a fixed order after Initialize has filled them. TurnAutoSave comes before
// AutoSaveTimer, and both pass the same period, so the second call does not count as a new start.
void SettingsManager::RunSettings()
{
    ChangeViewSensitivity(currLookSensitivity);
    ChangeViewSmoothness(currLookSmoothness);
    ChangeDrawDistance(DrawDistance);
    ChangeAudioVolume(AudioVolume);
    ChangeQuality(GameQuality);
    ChangeResolution(ScreenResolution);
    ChangeWaterGraphics(waterGraphics);
    ChangeTargetFPS(TargetFPS);
    TurnShadows(Shadow);
    TurnGrass(Grass);
    TurnFog(Fog);
    TurnAutoSave(AutoSave);
    AutoSaveTimer(AutoSaveTime);
    TurnFloatingJoystick(FloatingJoystick);
}

// Each stores its value and applies it where its target exists.
void SettingsManager::ChangeViewSensitivity(float Value)
{
    currLookSensitivity = Checked("LookSensitivity", Value, 7.5f, LookSensitivityRange.min, LookSensitivityRange.max);
    PlayerPrefs::SetFloat("LookSensitivity", currLookSensitivity);
    // The camera control may not exist, as in a menu; the stored value is then all that remains of
    // the change.
    if (SwipeRotate_Camera* look = SwipeRotate_Camera::Instance.Get()) look->SetSensitivity(currLookSensitivity);
}

void SettingsManager::ChangeViewSmoothness(float Value)
{
    currLookSmoothness = Checked("LookSmoothness", Value, 0.5f, LookSmoothnessRange.min, LookSmoothnessRange.max);
    PlayerPrefs::SetFloat("LookSmoothness", currLookSmoothness);
    if (SwipeRotate_Camera* look = SwipeRotate_Camera::Instance.Get()) look->SetSmoothness(currLookSmoothness);
}

// The camera gets ten times the setting: 50 becomes 500 without fog. With fog on, 50 is first cut
// to 20 and the camera gets 200, so the cut has to come before the store and the camera call.
void SettingsManager::ChangeDrawDistance(int Value)
{
    DrawDistance = Checked("DrawDistance", Value, 1, 100);
    // Fog hides what lies beyond: no point drawing it.
    FixDrawDistance();
    PlayerPrefs::SetInt("DrawDistance", DrawDistance);
    if (const PlayerSetup* player = PlayerSetup::Instance.Get(); player && player->CharacterCam)
        player->CharacterCam->SetCameraDrawDistance(DrawDistance * 10);
}

void SettingsManager::ChangeAudioVolume(float Volume)
{
    AudioVolume = Checked("AudioVolume", Volume, 1.0f, AudioVolumeRange.min, AudioVolumeRange.max);
    PlayerPrefs::SetFloat("AudioVolume", AudioVolume);
    AudioListener::SetVolume(AudioVolume);
}

// Maps the setting to an engine level, always an odd one: -1 gives 3, 0 gives 1, 1 and 2 both give
// 5, and 3 gives 7. The values do not rise in order, because -1 ranks above 0 and 1 shares the
// level of 2.
int SettingsManager::QualityLevelOf(int Value)
{
    const int v = std::clamp(Value, -1, 3);
    const int g = v == 1 ? 2 : std::abs(v);
    return 2 * g + 1;
}

void SettingsManager::ChangeQuality(int Value)
{
    GameQuality = Checked("GameQuality", Value, -1, 3);
    PlayerPrefs::SetInt("GameQuality", GameQuality);
    QualitySettings::SetQualityLevel(QualityLevelOf(GameQuality), true);
}

// Choice 1 is 75 percent, 2 is 90 percent, and any other value counts as 3, the full size. A
// full-screen display of 1920 by 1080 becomes 1728 by 972 with choice 2. The choice is stored
// before the early return, so it is kept without a window too.
void SettingsManager::ChangeResolution(int Value)
{
    ScreenResolution = Value == 1 || Value == 2 ? Value : 3;
    const float scale = Value == 2 ? 0.9f : Value == 1 ? 0.75f : 1.0f;
    PlayerPrefs::SetInt("GameResolution", ScreenResolution);
    // In a window the 100 % size is the window as the player sized it (the game then draws at
    // a share of it); full screen it is the display size read at start-up.
    // Without a window (headless) there is nothing to scale.
    if (!Screen::fullScreen() && !Screen::HasWindow()) return;
    int w = Screen::windowWidth();
    int h = Screen::windowHeight();
    if (Screen::fullScreen()) {
        // Scaling starts from the size kept at start-up, not the current one; otherwise each call
        // would shrink an already reduced size.
        w = Resolution_Width;
        h = Resolution_Height;
        if (w <= 0 || h <= 0) {
            // Not the start-up instance: the size the start-up read, else the display's.
            w = PlayerPrefs::GetInt("RealScreenResolution_Width", 0);
            h = PlayerPrefs::GetInt("RealScreenResolution_Height", 0);
            if (w <= 0 || h <= 0) {
                w = Screen::currentResolution().width;
                h = Screen::currentResolution().height;
            }
        }
    }
    // A size still unknown after all the fallbacks leaves the screen as it is.
    if (w > 0 && h > 0)
        Screen::SetResolution(Mathf::RoundToInt(static_cast<float>(w) * scale),
                              Mathf::RoundToInt(static_cast<float>(h) * scale), Screen::fullScreen());
}

// Only records the choice; nothing is applied here. The value is not checked on this path, but
// Initialize brings it into 0 to 3 at the next read.
void SettingsManager::ChangeWaterGraphics(int Value)
{
    waterGraphics = Value;
    PlayerPrefs::SetInt("WaterGraphics", Value);
}

void SettingsManager::ChangeTargetFPS(int Value)
{
    TargetFPS = Value;
    // 0 caps at 30 and 1 at 60. Another value stays in the field, but is neither applied nor
    // stored.
    if (Value != 0 && Value != 1) return;
    Application::SetTargetFrameRate(Value == 0 ? 30 : 60);
    PlayerPrefs::SetInt("TargetFPS", Value);
}

void SettingsManager::TurnShadows(bool onOrOff)
{
    Shadow = onOrOff;
    // Shadows are switched on the player's camera alone; without a player only the field and the
    // stored value change.
    if (const PlayerSetup* player = PlayerSetup::Instance.Get(); player && player->CharacterCam)
        if (Camera* camera = player->CharacterCam->playerCamera.Get()) camera->renderShadows = onOrOff;
    PlayerPrefs::SetInt("ShadowSwitch", onOrOff ? 1 : 0);
}

void SettingsManager::TurnGrass(bool onOrOff)
{
    Grass = onOrOff;
    // The list holds other kinds of spawner as well, so the type is tested before an object is
    // switched.
    for (const Ref<VegetationMainSpawner>& spawner : VegetationMainSpawner::MainSpawnerInstances)
        if (VegetationMainSpawner* s = spawner.Get();
            s && s->MainSpawnerType == Global::Types::SpawnerType::VegetationMainSpawnerType::Grass)
            s->gameObject()->SetActive(onOrOff);
    PlayerPrefs::SetInt("GrassSwitch", onOrOff ? 1 : 0);
}

void SettingsManager::TurnFog(bool onOrOff)
{
    Fog = onOrOff;
    RenderSettings::fog = onOrOff;
    // Fog must already be set, since FixDrawDistance returns early while it is false. Turning fog
    // off does not bring back the larger distance from before.
    if (onOrOff) FixDrawDistance();
    PlayerPrefs::SetInt("FogSwitch", onOrOff ? 1 : 0);
}

void SettingsManager::StartTimedSaving(float minutes)
{
    // An unchanged period keeps the running wait; a new one restarts the wait without a save of
    // its own, so a dragged slider fills no backups.
    // The hub keeps a running wait of the same period itself; it may also have come up after
    // this model first ran, so it is always told.
    if (minutes != m_TimedSavingPeriod) {
        // Remembers the period so that the same value, sent again by RunSettings, does not raise
        // the count of starts.
        m_TimedSavingPeriod = minutes;
        ++m_TimedSavingStarts;
    }
    if (GameSavingManager* hub = GameSavingManager::Instance.Get()) hub->StartTimedSaving(minutes);
}

void SettingsManager::StopTimedSaving()
{
    // No real period is negative, so the next start counts as new even with the period used
    // before.
    m_TimedSavingPeriod = -1.0f;
    if (GameSavingManager* hub = GameSavingManager::Instance.Get()) hub->StopTimedSaving();
}

void SettingsManager::TurnAutoSave(bool onOrOff)
{
    AutoSave = onOrOff;
    PlayerPrefs::SetInt("AutoSave", onOrOff ? 1 : 0);
    if (GameObject* blocker = AutoSaveSliderBlocker.Get()) blocker->SetActive(!onOrOff);
    // Uses the stored period, not the field; Initialize and AutoSaveTimer both keep that key
    // filled.
    if (onOrOff) StartTimedSaving(PlayerPrefs::GetFloat("AutoSaveTimer", 3.0f));
    else StopTimedSaving();
}

// A period of 2.5 reads "Save every 2.5 minute(s)".
std::string SettingsManager::AutoSaveText(float minutes) { return fmt::format("Save every {} minute(s)", minutes); }

void SettingsManager::AutoSaveTimer(float Value)
{
    AutoSaveTime = Checked("AutoSaveTimer", Value, 3.0f, AutoSaveTimerRange.min, AutoSaveTimerRange.max);
    PlayerPrefs::SetFloat("AutoSaveTimer", AutoSaveTime);
    if (Text* t = autoSaveText.Get()) t->text = AutoSaveText(AutoSaveTime);
    // With auto-save off the new period is only stored and shown; TurnAutoSave picks it up when
    // the switch goes on.
    if (AutoSave) StartTimedSaving(AutoSaveTime);
}

void SettingsManager::TurnFloatingJoystick(bool onOrOff)
{
    FloatingJoystick = onOrOff;
    PlayerPrefs::SetInt("FloatingJoystick", onOrOff ? 1 : 0);
    if (VirtualJoystickFloating* host = VirtualJoystickFloating::Instance.Get()) {
        host->FloatingJoystick = onOrOff;
        // Turning the option off also makes the host instantiate its joystick; turning it on
        // changes only the flag.
        if (!onOrOff) host->InstantiateJoyStick();
    }
}

namespace {
// A missing slider yields the current setting, so the caller applies the value it already has.
float SliderValue(const Ref<Slider>& s, float fallback) { return s ? s->value() : fallback; }
// Rounds to the nearest whole number, so a slider at 2.6 gives 3 rather than 2.
int SliderInt(const Ref<Slider>& s, int fallback) { return s ? Mathf::RoundToInt(s->value()) : fallback; }
} // namespace

// From here on, each overload without arguments reads its slider and leaves checking, storing and
// applying to the overload that takes a value.
void SettingsManager::ChangeViewSensitivity() { ChangeViewSensitivity(SliderValue(viewSensitivity, currLookSensitivity)); }
void SettingsManager::ChangeViewSmoothness() { ChangeViewSmoothness(SliderValue(viewSmoothness, currLookSmoothness)); }
void SettingsManager::ChangeDrawDistance() { ChangeDrawDistance(SliderInt(DrawDistanceSlider, DrawDistance)); }
void SettingsManager::ChangeQuality() { ChangeQuality(SliderInt(gameQuality, GameQuality)); }
void SettingsManager::ChangeResolution() { ChangeResolution(SliderInt(gameResolution, ScreenResolution)); }
void SettingsManager::ChangeWaterGraphics() { ChangeWaterGraphics(SliderInt(WaterGraphics, waterGraphics)); }
void SettingsManager::ChangeTargetFPS() { ChangeTargetFPS(SliderInt(TargetFPSSlider, TargetFPS)); }
void SettingsManager::AutoSaveTimer() { AutoSaveTimer(SliderValue(AutoSaveSlider, AutoSaveTime)); }

// Keeps the draw distance at 20 or less while fog is on. A distance already within that returns at
// once, so repeated calls show the tooltip only when something was lowered. The new value goes to
// the field, the store and the slider; the camera is left to ChangeDrawDistance.
void SettingsManager::FixDrawDistance()
{
    if (!Fog || DrawDistance <= 20) return;
    DrawDistance = 20;
    PlayerPrefs::SetInt("DrawDistance", 20);
    SetSlider(DrawDistanceSlider, 20.0f);
    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip("Setting draw distance to low.",
                          "Fog was enabled. We automatically lowered your draw distance settings.", 2.0f,
                          ToolTipManager::UiClickType::None);
}

void SettingsManager::SaveNow()
{
    if (GameSavingManager* hub = GameSavingManager::Instance.Get()) hub->SaveAllForPlayer();
}

// Deleting the keys makes Initialize take the missing-key path for each and write the defaults
// back, such as 2 for the resolution. RunSettings then applies them, so the defaults are written
// in one place only.
void SettingsManager::DefaultSettings()
{
    for (const char* key : Keys) PlayerPrefs::DeleteKey(key);
    Initialize();
    RunSettings();
}

void SettingsManager::ExitSettings() { Destroy(gameObject()); }
