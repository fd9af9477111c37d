/*
 * Holds the colours as compile-time constants, in active and inactive pairs for a button and its
 * text.
 */
#pragma once

#include "engine/math/Color.h"

namespace Global::Constants {

// Enabled and disabled action buttons and their labels.
class UiColors {
public:
    UiColors() = delete;

    static constexpr Engine::Color ActiveButtonLight{0.8f, 0.6f, 0.2941f, 1.0f};
    // The first three components are equal, which gives a neutral grey.
    static constexpr Engine::Color InactiveButtonLight{0.566f, 0.566f, 0.566f, 1.0f};
    static constexpr Engine::Color ActiveButtonTextLight{1.0f, 0.9254f, 0.6745f, 1.0f};
    static constexpr Engine::Color InactiveButtonTextLight{0.4627f, 0.4627f, 0.4627f, 1.0f};
};

} // namespace Global::Constants
