#pragma once

#include "engine/ui/EventSystem.h"

namespace Engine {

// Pointers from the engine's Input (mouse left button and touches), so that whatever feeds
// Input -- a script in headless runs, or the window -- also drives the UI.
class InputPointerSource : public IPointerSource {
public:
    void GetPointers(std::vector<PointerInput>& out) override;
};

} // namespace Engine
