#pragma once

#include "core/common/Debugging.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string_view>

namespace Widgets {

// Every widget reports its errors with its object's name as the caller.
inline void ReportError(const Engine::Component& widget, std::string_view title, std::string_view content)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, title, content, {},
                             widget.gameObject() ? std::string_view(widget.gameObject()->name) : std::string_view());
}

} // namespace Widgets
