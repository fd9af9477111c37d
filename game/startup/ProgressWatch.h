#pragma once

#include "engine/core/Time.h"

// Tells a slow step from a hung one: a wait times out only after `limit` seconds of real time
// in which the watched progress did not change.
class ProgressWatch {
public:
    static constexpr double DefaultLimitSeconds = 30.0;

    explicit ProgressWatch(double limit = DefaultLimitSeconds) : m_Limit(limit) { Restart(); }

    void Restart(double progress = -1.0)
    {
        m_Progress = progress;
        m_Since = Engine::Time::realtimeSinceStartupAsDouble();
    }

    // Feeds the current progress; true once it has stood still for the whole limit.
    bool Stalled(double progress)
    {
        const double now = Engine::Time::realtimeSinceStartupAsDouble();
        if (progress != m_Progress) {
            m_Progress = progress;
            m_Since = now;
            return false;
        }
        return now - m_Since >= m_Limit;
    }

private:
    double m_Limit;
    double m_Progress = -1.0;
    double m_Since = 0.0;
};
