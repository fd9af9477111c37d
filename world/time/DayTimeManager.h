#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "save/WorldDataWrapper.h"
#include "world/time/SkyConfig.h"

#include <memory>

namespace Engine {
class Light;
class Transform;
} // namespace Engine

// The world clock on the sun light: 360 units a cycle, 15 units an hour, one unit a degree of sun.
// It blends the sky around dawn and dusk and fires the day and night events.
class DayTimeManager : public Engine::MonoBehaviour {
    QV_COMPONENT(DayTimeManager)

public:
    static constexpr float s_MaxTime = 360.0f;
    static constexpr float s_StartTimeOfDay = 0.0f;
    static constexpr float s_StartTimeOfNight = 180.0f;
    static constexpr float s_SkyTransitionDur = 10.0f;

    static Engine::Ref<DayTimeManager> Instance;

    float TimeUpdateFreq = 5.0f;
    SkyConfig::List SkyConfigs;
    float DayDurationMinutes = 20.0f;
    float NightDurationMinutes = 10.0f;

    // The live world record; an empty one until a loaded record replaces it.
    std::shared_ptr<WorldDataWrapper> WorldData;
    float CurrentTime = 0.0f;
    bool IsDayTime = false;
    bool DoneSetup = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Starts the clock from a loaded world record and hands its difficulty to the game.
    void SetWorldData(std::shared_ptr<WorldDataWrapper> worldData);
    // Applies a clock value: sun, sky and the events; CurrentTime itself stays.
    void SetTime(float Time);
    // Jumps to 01:00 (after sleeping).
    void ForceMorningTime();
    void DayTime();
    void NightTime();

    // Sets the clouds' colour again for the weather now in force, under the sky applied last.
    void RefreshCloudColor();
    // The clouds' colour under a clock colour: in rain or snow the weather's preset shades the
    // clock's light (white by day, warm at dusk, dark at night); in other weather the clock's alone.
    Engine::Color CloudColorUnder(const Engine::Color& clockColor) const;

    static void ConvertToTimeFormat(float Time, int& Hour, int& Minute);
    // t - 360 * floor(t / 360), clamped to [0, 360].
    static float WrapTime(float t);

    // The sky applied last (a blend or a preset); none before the first application.
    const std::shared_ptr<SkyConfig>& AppliedSky() const { return _appliedSky; }
    float TimeMultiplier() const { return _timeMultiplier; }
    float DaySpeed() const { return _daySpeed; }
    float NightSpeed() const { return _nightSpeed; }

private:
    void ApplySky(const SkyConfig& sky);
    void ComputeSpeeds();

    float _timeUpdateDelay = 0.0f;
    float _daySpeed = 0.15f;
    float _nightSpeed = 0.3f;
    float _timeMultiplier = 0.15f;
    bool _goUpdate = false;
    Engine::Ref<Engine::Light> _light;
    Engine::Ref<Engine::Transform> _trfm;
    std::shared_ptr<SkyConfig> _appliedSky;
};
