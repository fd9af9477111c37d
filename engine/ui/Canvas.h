#pragma once

#include "engine/core/Behaviour.h"

#include <vector>

namespace Engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. A root canvas covers the screen: its rectangle is the screen size
// divided by scaleFactor, and one canvas unit is scaleFactor pixels. Canvases draw in
// sortingOrder (ties in creation order); a nested canvas draws with its parent unless it
// overrides sorting. Screen-space camera canvases are drawn as overlays; world-space canvases
// are laid out and hit-tested like overlays too.
class Canvas : public Behaviour {
    QV_COMPONENT(Canvas)
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;

    float scaleFactor() const { return m_ScaleFactor; }
    // Set by a CanvasScaler; values below 0.0001 are raised to it.
    void SetScaleFactor(float value);
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;

    void Awake() override;
    void OnDestroy() override;

    // Engine internals: root canvases and sorting overrides, in drawing order.
    static std::vector<Canvas*> DrawOrder();
    // Sizes a root canvas to the screen.
    void UpdateRootRect(int screenWidth, int screenHeight);
    std::uint64_t creationIndex() const { return m_Created; }

private:
    float m_ScaleFactor = 1.0f;
    bool m_Registered = false;
    std::uint64_t m_Created = 0;
};

} // namespace Engine
