/*
 * Moves an image's alpha towards a stored target a little each frame. Fade changes only the
 * target, while OneShotFade changes only the current alpha, so Update brings the flash back by
 * itself.
 */
#include "ui/widgets/UIAnimationImageFader.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using Global::Debugging;

void UIAnimationImageFader::Awake()
{
    // An image assigned beforehand is kept. Its starting alpha becomes the target, so nothing
    // fades until asked.
    if (!image) image = gameObject()->GetComponent<Engine::Image>();
    if (const Engine::Image* img = image.Get()) m_Target = img->color.a;
}

void UIAnimationImageFader::Update()
{
    Engine::Image* img = image.Get();
    if (img == nullptr) return;
    // MoveTowards never oversteps the target. At FadeSpeed 2 and a 0.1 second frame the alpha
    // moves by up to 0.2, so 0 to 1 takes five frames.
    img->color.a = Engine::Mathf::MoveTowards(img->color.a, m_Target, FadeSpeed * Engine::Time::deltaTime());
}

void UIAnimationImageFader::Fade(float Opacity)
{
    if (!image) {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't fade image", "No image to fade", {}, gameObject()->name);
        return;
    }
    const float target = Engine::Mathf::Clamp01(Opacity);
    if (target == m_Target) return;
    m_Target = target;
}

void UIAnimationImageFader::OneShotFade(float Opacity)
{
    Engine::Image* img = image.Get();
    if (img == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't one shot fade image", "No image to fade", {},
                         gameObject()->name);
        return;
    }
    // m_Target is left alone, which is what makes the flash temporary.
    img->color.a = Engine::Mathf::Clamp01(Opacity);
}

Engine::Color UIAnimationImageFader::CurrentColor() const
{
    const Engine::Image* img = image.Get();
    if (img == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't get current color", "No image", {},
                         gameObject()->name);
        // Without an image the caller gets fully transparent black.
        return Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return img->color;
}
