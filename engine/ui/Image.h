#pragma once

#include "engine/ui/Graphic.h"

#include <memory>

namespace Engine {

class Sprite;

// A sprite (or, without one, a plain colour) filling the rectangle, optionally filled part way.
class Image : public Graphic {
    QV_COMPONENT(Image)
public:
    // Tiled images are drawn as Simple ones.
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial90: BottomLeft 0, TopLeft 1,
    // TopRight 2, BottomRight 3. Radial180 and Radial360: Bottom 0, Left 1, Top 2, Right 3.
    Image() = default;
    Image(const Image& other) = default;

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced images: draw the middle part as well as the border.
    bool fillCenter = true;

    float fillAmount() const { return m_FillAmount; }
    void SetFillAmount(float value);   // clamped to [0, 1]

    void Populate(UiDrawList& list, const UiDrawContext& context) override;

private:
    float m_FillAmount = 1.0f;
};

} // namespace Engine
