/*
 * Fades images with coroutines that write a new colour at the end of each frame. In the fader,
 * Fade moves to a lasting target opacity, while OneShotFade jumps to an opacity and eases back to
 * that target; a shared flag makes the fade wait for the flash. UiImageFade instead runs between
 * two fixed colours when enabled, and can destroy its object afterwards.
 */
#include "ui/widgets/UIAnimationImageFader.h"
#include "ui/widgets/UiImageFade.h"
#include "ui/widgets/WidgetReport.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace {

constexpr const char* kTargetNotSet = "An error has occured while fading image. Target image is not set.";

Engine::Color WithAlpha(Engine::Color c, float a)
{
    c.a = a;
    return c;
}

} // namespace

// ---- UIAnimationImageFader ----

void UIAnimationImageFader::Awake()
{
    if (!_target) _target = GetComponent<Engine::Image>();
}

void UIAnimationImageFader::Fade(float Opacity)
{
    // Asking again for the current target leaves a running fade alone instead of restarting it.
    if (Engine::Mathf::Approximately(Opacity, _targetOpacity)) return;
    _targetOpacity = Engine::Mathf::Clamp01(Opacity);
    if (!_target) {
        Widgets::ReportError(*this, "Can't fade image", kTargetNotSet);
        return;
    }
    // Stopping the previous routine first keeps two fades from writing the same image in turn.
    StopCoroutine(_imageFadeEnum);
    _imageFadeEnum = StartCoroutine(FadeRoutine());
}

void UIAnimationImageFader::OneShotFade(float Opacity)
{
    if (!_target) {
        Widgets::ReportError(*this, "Can't one shot fade image", kTargetNotSet);
        return;
    }
    StopCoroutine(_imageOneShotFadeEnum);
    _imageOneShotFadeEnum = StartCoroutine(OneShotRoutine(Engine::Mathf::Clamp01(Opacity)));
}

Engine::Color UIAnimationImageFader::CurrentColor()
{
    if (Engine::Image* image = _target.Get()) return image->color;
    Widgets::ReportError(*this, "Can't get current color",
                         "An error has occured while getting the color of fading image. Target image is not set.");
    return Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
}

Engine::Routine UIAnimationImageFader::FadeRoutine()
{
    Engine::Image* start = _target.Get();
    if (start == nullptr) co_return;
    const Engine::Color from = start->color;
    const Engine::Color to = WithAlpha(from, _targetOpacity);
    float t = 0.0f;
    while (true) {
        co_await Engine::WaitForEndOfFrame();
        // Fetched again after each wait, because the image may have been destroyed in the
        // meantime.
        Engine::Image* image = _target.Get();
        if (image == nullptr) co_return;
        // The flash has the image; the fade holds its place until it is over.
        if (_isOneShotRunning) continue;
        if (t >= 1.0f) {
            image->color = to;
            co_return;
        }
        // Blends linearly on unscaled time, so it also runs while the game is paused. FadeSpeed 2
        // takes about half a second; from alpha 1 to 0, t = 0.25 gives 0.75.
        image->color = from + (to - from) * t;
        t += Engine::Time::unscaledDeltaTime() * FadeSpeed;
    }
}

Engine::Routine UIAnimationImageFader::OneShotRoutine(float Opacity)
{
    Engine::Image* start = _target.Get();
    if (start == nullptr) co_return;
    _isOneShotRunning = true;
    // Only red, green and blue matter here, as both ends of the flash set their own alpha. A flash
    // started during another therefore still returns to the target opacity.
    const Engine::Color base = start->color;
    const Engine::Color flash = WithAlpha(base, Opacity);
    float t = 0.0f;
    while (true) {
        co_await Engine::WaitForEndOfFrame();
        Engine::Image* image = _target.Get();
        if (image == nullptr) {
            _isOneShotRunning = false;
            co_return;
        }
        // Worked out each frame, so a Fade call made during the flash changes the opacity it
        // returns to.
        const Engine::Color back = WithAlpha(base, _targetOpacity);
        if (t >= 1.0f) {
            image->color = back;
            break;
        }
        image->color = flash + (back - flash) * t;
        t += Engine::Time::unscaledDeltaTime() * FadeSpeed;
    }
    // The flag is held for one more frame, so a waiting fade cannot overwrite the flash's last
    // colour in the frame that wrote it.
    co_await Engine::WaitForEndOfFrame();
    _isOneShotRunning = false;
}

// ---- UiImageFade ----

void UiImageFade::OnEnable()
{
    if (!_target) _target = GetComponent<Engine::Image>();
    if (!_target) {
        Widgets::ReportError(*this, "Can't fade image", kTargetNotSet);
        return;
    }
    if (_fadeStarted && RunOnce) return;
    StopCoroutine(_imageFadeEnum);
    _imageFadeEnum = StartCoroutine(FadeRoutine());
    // Set only after an image was found, so enabling without one does not use up the single run of
    // RunOnce.
    _fadeStarted = true;
}

Engine::Routine UiImageFade::FadeRoutine()
{
    float t = 0.0f;
    while (true) {
        co_await Engine::WaitForEndOfFrame();
        Engine::Image* image = _target.Get();
        if (image == nullptr) co_return;
        if (t >= 1.0f) {
            image->color = FinalColor;
            break;
        }
        image->color = InitialColor + (FinalColor - InitialColor) * t;
        // On scaled time the fade stands still while the time scale is 0.
        t += (UnscaledTime ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime()) * FadeSpeed;
    }
    if (!DeleteAfterFade) co_return;
    // Waits one more frame so that FinalColor can be seen before the object goes.
    co_await Engine::WaitForEndOfFrame();
    Engine::Destroy(gameObject());
}
