#pragma once

#include "engine/ui/EventSystem.h"

#include <cstdint>
#include <map>

union SDL_Event;

namespace Engine {

// Mouse (left button) and touches from SDL events, in screen pixels from the bottom-left, for
// the UI event system.
class SdlPointerSource : public IPointerSource {
public:
    void HandleEvent(const SDL_Event& e);
    void GetPointers(std::vector<PointerInput>& out) override;

private:
    Vector2 FromWindow(std::uint32_t windowId, int x, int y) const;

    bool m_HasMouse = false;
    PointerInput m_Mouse;
    std::map<std::int64_t, PointerInput> m_Touches;
    std::map<std::int64_t, int> m_TouchIds;
    std::vector<std::int64_t> m_Ended;
};

} // namespace Engine
