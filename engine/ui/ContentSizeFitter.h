#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

// Sizes its rectangle to what the content asks for (a text's preferred size, or a layout
// group's); applied by the UI system before the children are laid out.
class ContentSizeFitter : public Behaviour {
    QV_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter& other) = default;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();
};

} // namespace Engine
