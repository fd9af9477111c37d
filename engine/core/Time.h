#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

// Source of real time; tests replace it to move real time apart from frame time.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0;
};

class SteadyClock final : public IClock {
public:
    double Now() const override;
};

class ManualClock final : public IClock {
public:
    double Now() const override { return m_Now; }
    void Advance(double seconds) { m_Now += seconds; }
    void Set(double seconds) { m_Now = seconds; }

private:
    double m_Now = 0.0;
};

class Time {
public:
    // Scaled; inside a physics step it equals fixedDeltaTime.
    static float deltaTime() { return s_DeltaTime; }
    static float unscaledDeltaTime() { return s_UnscaledDeltaTime; }
    static float time() { return static_cast<float>(s_Time); }
    static double timeAsDouble() { return s_Time; }
    static float unscaledTime() { return static_cast<float>(s_UnscaledTime); }
    static float fixedTime() { return static_cast<float>(s_FixedTime); }
    static float fixedDeltaTime() { return s_FixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime() { return s_MaximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds);
    static float timeScale() { return s_TimeScale; }
    // 0 pauses: no physics steps, scaled waits stand still.
    static void SetTimeScale(float scale);
    static float realtimeSinceStartup() { return static_cast<float>(RealtimeNow()); }
    static double realtimeSinceStartupAsDouble() { return RealtimeNow(); }
    static std::uint64_t frameCount() { return s_FrameCount; }
    static bool inFixedTimeStep() { return s_InFixedTimeStep; }

    // With no clock set, real time is the sum of the unscaled frame times.
    static void SetClock(std::shared_ptr<IClock> clock);
    static std::shared_ptr<IClock> Clock() { return s_Clock; }

    static void Reset();

private:
    friend class Runtime;
    static double RealtimeNow();

    static inline float s_DeltaTime = 0.0f;
    static inline float s_UnscaledDeltaTime = 0.0f;
    static inline double s_Time = 0.0;
    static inline double s_UnscaledTime = 0.0;
    static inline double s_FixedTime = 0.0;
    static inline float s_FixedDeltaTime = 0.02f;
    static inline float s_MaximumDeltaTime = 1.0f / 3.0f;
    static inline float s_TimeScale = 1.0f;
    static inline std::uint64_t s_FrameCount = 0;
    static inline bool s_InFixedTimeStep = false;
    static inline std::shared_ptr<IClock> s_Clock;
    static inline double s_ClockStart = 0.0;
};

} // namespace Engine
