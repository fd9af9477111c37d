/*
 * Moves the crosshair's scale towards a target and picks random screen points inside the circle
 * which that target describes. Both change methods stop the running coroutine, record the old and
 * new targets and start another, so that one coroutine at a time drives the size. The coroutines
 * call Step at the end of a frame until AtTarget holds; a kick then returns to its resting target
 * through SizeRoutine. Start has to come first, since it finds the transform and measures the
 * width.
 */
#include "ui/crosshair/CrosshairController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/progression/PlayerStats.h"

Engine::Ref<CrosshairController> CrosshairController::Instance;

void CrosshairController::Start()
{
    Instance = this;
    myTrfm = dynamic_cast<Engine::RectTransform*>(transform());
    targetScale = Engine::Vector3::one();
    // Without a shootArea the width stays 0, and every random point falls on the screen's centre.
    startWidth = shootArea ? shootArea->rect().width : 0.0f;
    screenCenter = Engine::Vector2(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())) * 0.5f;

    // A step, not a proportional scale: half the size only at the maximum Accuracy level.
    scaleMultiplier = 1.0f;
    if (PlayerStats* stats = PlayerStats::Instance.Get()) {
        const int level = stats->GetStatLevel(PlayerStats::PlayerStatsList::Accuracy);
        const int maxLevel = stats->GetStatMaxLevel(PlayerStats::PlayerStatsList::Accuracy);
        // Integer division makes the step: level 4 of 5 gives 0 and multiplier 1, level 5 of 5
        // gives 1 and multiplier 0.5.
        const int q = maxLevel > 0 ? Engine::Mathf::Clamp(level / maxLevel, 0, 1) : 0;
        scaleMultiplier = 1.0f - 0.5f * static_cast<float>(q);
    }
}

float CrosshairController::CanvasScaleFactor() const
{
    const Engine::Canvas* canvas = GetComponentInParent<Engine::Canvas>(true);
    if (canvas == nullptr) return 1.0f;
    if (Engine::Canvas* root = const_cast<Engine::Canvas*>(canvas)->rootCanvas()) return root->scaleFactor();
    return canvas->scaleFactor();
}

bool CrosshairController::AtTarget() const
{
    const Engine::Transform* t = myTrfm.Get();
    // A lost transform counts as arrived; otherwise the coroutines would wait forever, as Step
    // does nothing without one.
    if (t == nullptr) return true;
    const Engine::Vector3 d = t->localScale() - targetScale;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-5f * 1e-5f;
}

void CrosshairController::Step(float rate)
{
    Engine::Transform* t = myTrfm.Get();
    const float dt = Engine::Time::deltaTime();
    // The factor already reached would keep pulling the size on every frame: a paused frame
    // must leave it where it is.
    if (t == nullptr || dt <= 0.0f) return;
    // The factor grows while the remaining distance shrinks. From scale 1 to 2 at rate 1 with 0.1
    // s frames, the size goes to 1.1, then 1.1 + 0.9 * 0.2 = 1.28, and lands exactly once the
    // factor reaches 1.
    scaleLerper += rate * dt;
    const Engine::Vector3 scale = t->localScale();
    t->SetLocalScale(scale + (targetScale - scale) * Engine::Mathf::Clamp01(scaleLerper));
}

Engine::Routine CrosshairController::SizeRoutine()
{
    scaleLerper = 0.0f;
    while (!AtTarget()) {
        co_await Engine::WaitForEndOfFrame();
        Step(targetScale.x > lastTargetScale.x ? lerpSpeed : lerpToSmallSpeed);
    }
}

Engine::Routine CrosshairController::KickRoutine(Engine::Vector3 restTarget)
{
    scaleLerper = 0.0f;
    while (!AtTarget()) {
        co_await Engine::WaitForEndOfFrame();
        Step(lerpSpeed);
    }
    // Back to the resting size held before the kick; the multiplier is already in it.
    lastTargetScale = targetScale;
    targetScale = restTarget;
    co_await SizeRoutine();
}

void CrosshairController::ChangeScale(float TargetScale)
{
    if (targetScale.x == TargetScale) return;
    if (playedOnce) StopCoroutine(scaleUpdateRoutine);
    lastTargetScale = targetScale;
    targetScale = Engine::Vector3::one() * (scaleMultiplier * TargetScale);
    scaleUpdateRoutine = StartCoroutine(SizeRoutine());
    playedOnce = true;
}

void CrosshairController::ChangeScaleOneShot(float TargetScale)
{
    if (targetScale.x == TargetScale) return;
    if (playedOnce) StopCoroutine(scaleUpdateRoutine);
    // Taken before targetScale is overwritten, because KickRoutine needs it to find the way back.
    const Engine::Vector3 rest = targetScale;
    lastTargetScale = targetScale;
    targetScale = Engine::Vector3::one() * TargetScale;
    scaleUpdateRoutine = StartCoroutine(KickRoutine(rest));
    playedOnce = true;
}

Engine::Vector3 CrosshairController::GetRandomPointInsideCrosshair()
{
    if (!myTrfm) return Engine::Vector3::zero();
    // The window may have been resized since the first frame, and the canvas scale with it.
    screenCenter = Engine::Vector2(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())) * 0.5f;
    const float widthPixels = startWidth * CanvasScaleFactor();
    const Engine::Vector2 p = Engine::Random::insideUnitCircle();
    // The target size counts, not the size drawn so far. A width of 100 at canvas scale 2 and
    // target 1.5 gives a radius of 150 pixels.
    randomScreenPoint2D = screenCenter + p * (targetScale.x * 0.5f * widthPixels);
    return Engine::Vector3(randomScreenPoint2D.x, randomScreenPoint2D.y, 0.0f);
}
