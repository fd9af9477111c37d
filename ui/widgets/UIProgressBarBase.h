#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// A bar that fills over a duration of scaled time and removes itself when full.
class UIProgressBarBase : public Engine::MonoBehaviour {
    QV_COMPONENT(UIProgressBarBase)

public:
    float Progress = 0.0f;

    void StartAutoProgress(float Duration);
    void StopAutoProgress();
    // Negative stores 0; 1 or more stores 1 and destroys the bar at the end of the frame.
    virtual void SetProgress(float progress);

    bool IsAutoProgressing() const { return _isAutoProgressing; }

private:
    Engine::Routine AutoProgress(float Duration);

    Engine::Coroutine _autoProgressEnum;
    bool _isAutoProgressing = false;
};
