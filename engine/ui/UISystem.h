#pragma once

#include <vector>

namespace Engine {

class Graphic;
struct UiDrawList;

// Runs the UI each frame: lays out the canvases, sends pointer events (Runtime::onUiEvents) and
// fills the render system's UI pass.
class UISystem {
public:
    static void Install();
    static bool installed() { return s_Installed; }

    // Root canvas sizes, anchored positions and layout groups, top-down.
    static void UpdateLayout(int screenWidth, int screenHeight);
    static void BuildDrawList(UiDrawList& list, int screenWidth, int screenHeight);

    struct DrawnGraphic {
        Graphic* graphic;
        int sortingOrder;
        int depth;           // position in the drawing order over all canvases
        bool blocksRaycasts;
    };
    // Every graphic that draws, in drawing order.
    static void CollectGraphics(std::vector<DrawnGraphic>& out);

private:
    static inline bool s_Installed = false;
};

} // namespace Engine
