#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Camera;
class Canvas;
class RectTransform;
struct UiDrawList;

// Where a graphic is drawn: its local space to screen pixels, and the inherited fade.
struct UiDrawContext {
    Matrix4x4 localToScreen;
    float alpha = 1.0f;
    float pixelScale = 1.0f;   // screen pixels per local unit
};

// Base of everything a canvas draws. Draw order is hierarchy order: later siblings and
// children draw on top of earlier ones.
class Graphic : public Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

    Color color = Color::white();
    // Takes part in the event system's hit tests.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The colour transition of a selectable multiplies in here.
    const Color& tint() const { return m_Tint; }
    void SetTint(const Color& c) { m_Tint = c; }
    void CrossFadeColor(const Color& target, float /*duration*/, bool /*ignoreTimeScale*/, bool /*useAlpha*/)
    {
        m_Tint = target;
    }

    virtual void Populate(UiDrawList& list, const UiDrawContext& context) = 0;
    // True when the screen point falls on this graphic.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;

protected:
    Color FinalColor(const UiDrawContext& context) const;

private:
    Color m_Tint = Color::white();
};

} // namespace Engine
