#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

// The head-up crosshair: its size follows the movement state, kicks up after a shot and
// shrinks back, in scaled time. Shots aim through random points inside its target circle.
class CrosshairController : public Engine::MonoBehaviour {
    QV_COMPONENT(CrosshairController)

public:
    // Set on the first frame.
    static Engine::Ref<CrosshairController> Instance;

    float lerpSpeed = 1.0f;
    float lerpToSmallSpeed = 0.2f;
    // Its width is the crosshair's diameter at scale 1, in canvas units.
    Engine::Ref<Engine::RectTransform> shootArea;

    float scaleMultiplier = 1.0f;
    float startWidth = 0.0f;
    Engine::Vector2 screenCenter;
    Engine::Vector3 targetScale{1.0f, 1.0f, 1.0f};
    Engine::Vector3 lastTargetScale{1.0f, 1.0f, 1.0f};
    Engine::Ref<Engine::RectTransform> myTrfm;
    float scaleLerper = 0.0f;
    bool playedOnce = false;
    Engine::Vector2 randomScreenPoint2D;

    void Start() override;

    void ChangeScale(float TargetScale);
    void ChangeScaleOneShot(float TargetScale);
    // A screen point (pixels, z 0) inside the target circle around the screen's centre;
    // (0, 0, 0) before the first frame.
    Engine::Vector3 GetRandomPointInsideCrosshair();

    // Canvas units to screen pixels for this crosshair's canvas (1 without one).
    float CanvasScaleFactor() const;

private:
    Engine::Routine SizeRoutine();
    Engine::Routine KickRoutine(Engine::Vector3 restTarget);
    void Step(float rate);
    bool AtTarget() const;

    Engine::Coroutine scaleUpdateRoutine;
};
