/*
 * Clamps the timing settings as they are set, and reads real time from a clock if there is one.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace Engine {

double SteadyClock::Now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The floor stops a zero or negative step: 0 becomes 0.0001.
void Time::SetFixedDeltaTime(float seconds) { s_FixedDeltaTime = std::max(seconds, 0.0001f); }

void Time::SetMaximumDeltaTime(float seconds) { s_MaximumDeltaTime = std::max(seconds, 0.0001f); }

void Time::SetTimeScale(float scale) { s_TimeScale = std::max(scale, 0.0f); }

void Time::SetClock(std::shared_ptr<IClock> clock)
{
    // With 12 s of unscaled time and a new clock reading 100, the start becomes 88, so a later
    // reading of 101 gives 13.
    s_Clock = std::move(clock);
    // Real time goes on from where it stands, whichever source it now comes from.
    s_ClockStart = s_Clock ? s_Clock->Now() - s_UnscaledTime : 0.0;
}

double Time::RealtimeNow()
{
    if (s_Clock) return s_Clock->Now() - s_ClockStart;
    return s_UnscaledTime;
}

void Time::Reset()
{
    s_DeltaTime = 0.0f;
    s_UnscaledDeltaTime = 0.0f;
    s_Time = 0.0;
    s_UnscaledTime = 0.0;
    s_FixedTime = 0.0;
    s_FixedDeltaTime = 0.02f;
    s_MaximumDeltaTime = 1.0f / 3.0f;
    s_TimeScale = 1.0f;
    s_FrameCount = 0;
    s_InFixedTimeStep = false;
    s_Clock.reset();
    s_ClockStart = 0.0;
}

} // namespace Engine
