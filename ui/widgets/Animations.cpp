/*
 * Runs a set of small, independent widget effects, each keeping its state in its own fields.
 * Colour easing, the flip-book, the bobbing motion and the blinker advance in Update on the
 * engine's clock. The press scaling and the slider visibility act only when their pointer or
 * slider event arrives.
 */
#include "ui/widgets/Animation_ChangeFrame.h"
#include "ui/widgets/Animation_ForwardBackward.h"
#include "ui/widgets/ColorLerper.h"
#include "ui/widgets/UIAnimationImageBlinker.h"
#include "ui/widgets/UiAnimationScaleOnClick.h"
#include "ui/widgets/UISliderVisibility.h"
#include "ui/widgets/WidgetReport.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <string>

// ---- ColorLerper ----

void ColorLerper::Start()
{
    // The image is preferred, and a text is looked up only when the object has no image. One
    // reference set beforehand turns the search off.
    if (!text && !image) {
        if (auto* own = GetComponent<Engine::Image>()) image = own;
        else text = GetComponent<Engine::Text>();
    }
    if (overrideStartColor) {
        if (Engine::Text* t = text.Get()) t->color = startColor;
        if (Engine::Image* i = image.Get()) i->color = startColor;
    }
}

void ColorLerper::Update()
{
    const float factor = Engine::Mathf::Clamp01(Engine::Time::deltaTime() * Speed);
    // Each frame covers a share of the remaining distance, so the change slows near the target. At
    // Speed 1 and 0.02 seconds a frame, a channel going from 0 to 1 reads 0.02, then 0.0396. The
    // clamp keeps a long frame from overshooting.
    auto ease = [&](Engine::Color& c) { c = c + (targetColor - c) * factor; };
    if (Engine::Text* t = text.Get()) ease(t->color);
    if (Engine::Image* i = image.Get()) ease(i->color);
}

// ---- Animation_ChangeFrame ----

void Animation_ChangeFrame::Update()
{
    if (!Animate) return;
    timer += Engine::Time::deltaTime();
    if (timer < frameTransitionTime) return;
    // The timer is not reset here, so raising LoopCount or clearing currLoopCount makes the next
    // Update step at once.
    if (LimitedLoopCount && currLoopCount >= LoopCount) return;
    // Time beyond the threshold is dropped, so one long frame still advances a single step.
    timer = 0.0f;
    currFrame += frameDir;
    const int count = static_cast<int>(frames.size());
    const int last = count - 1;
    if (pingpong) {
        // Reaching either end turns the direction and counts as a loop. Three frames starting at 0
        // show 1, 2, 1, 0, which is two loops.
        if (currFrame <= 0 || currFrame >= last) {
            frameDir = -frameDir;
            if (LimitedLoopCount) ++currLoopCount;
        }
        // A book of one frame has nowhere to turn to.
        currFrame = count > 0 ? Engine::Mathf::Clamp(currFrame, 0, last) : 0;
    } else if (currFrame >= count) {
        currFrame = 0;
        if (LimitedLoopCount) ++currLoopCount;
    }
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* frame = frames[static_cast<std::size_t>(i)].Get();
        if (frame == nullptr) continue;
        if (i == currFrame) frame->SetActive(true);
        else if (frame->activeSelf()) frame->SetActive(false);
    }
}

// ---- Animation_ForwardBackward ----

void Animation_ForwardBackward::Start()
{
    if (!myTrfm) myTrfm = transform();
    startPos = myTrfm->localPosition();
}

void Animation_ForwardBackward::Update()
{
    if (!move) return;
    Engine::Transform* t = myTrfm.Get();
    if (t == nullptr) return;
    // PingPong runs between 0 and distance, and half of it is taken off to centre the motion.
    // Distance 1 gives z from -0.5 to 0.5, and at speed 2 a full cycle lasts one second. Only z is
    // replaced, so x and y stay free for others to move.
    pingpongNum = Engine::Mathf::PingPong(Engine::Time::time() * speed, distance);
    Engine::Vector3 p = t->localPosition();
    p.z = pingpongNum - distance / 2.0f;
    t->SetLocalPosition(p);
}

// ---- UIAnimationImageBlinker ----

void UIAnimationImageBlinker::Awake()
{
    if (!_targetImage) _targetImage = GetComponent<Engine::Image>();
    if (!_targetImage && !_targetSprite) _targetSprite = GetComponent<Engine::SpriteRenderer>();
    if (Engine::Image* image = _targetImage.Get()) _targetColor = image->color;
    else if (Engine::SpriteRenderer* sprite = _targetSprite.Get()) _targetColor = sprite->color;
    else
        Widgets::ReportError(*this, "Cannot get UI Animation Image Blinker reference image",
                             "Image does not exist on this object");
}

void UIAnimationImageBlinker::Update()
{
    // Alpha falls to 0 and then jumps back to the top: 0.1 less a step of 0.3 wraps to 0.8.
    _blinker = Engine::Mathf::Repeat(_blinker - Engine::Time::deltaTime() * BlinkSpeed, 1.0f);
    Engine::Color c = _targetColor;
    c.a = _blinker;
    if (Engine::Image* image = _targetImage.Get()) image->color = c;
    else if (Engine::SpriteRenderer* sprite = _targetSprite.Get()) sprite->color = c;
}

// ---- UiAnimationScaleOnClick ----

void UiAnimationScaleOnClick::OnPointerDown(Engine::PointerEventData&)
{
    // A zero vector means no scale has been recorded yet. Later presses keep the first recording,
    // so a release returns to the size before the first press.
    if (_initScale.x == 0.0f && _initScale.y == 0.0f && _initScale.z == 0.0f) _initScale = transform()->localScale();
    transform()->SetLocalScale(transform()->localScale() * ScaleMultiplier);
}

void UiAnimationScaleOnClick::OnPointerUp(Engine::PointerEventData&) { transform()->SetLocalScale(_initScale); }

// ---- UISliderVisibility ----

void UISliderVisibility::OnValueChanged(const Engine::Slider& slider)
{
    switch (CheckType) {
    case VisibilityCheckType::ShowIfNotFull: gameObject()->SetActive(slider.value() < slider.maxValue()); return;
    case VisibilityCheckType::ShowIfLessThanValue: gameObject()->SetActive(slider.value() <= InputValue); return;
    }
    // Reached only when CheckType matches neither case, since both return; visibility then stays
    // as it was.
    Widgets::ReportError(*this, "Cannot set UiSliderVisiblity",
                         "Check type [" + std::to_string(static_cast<int>(CheckType)) + "] is not handled");
}
