#pragma once

class CanvasUIManager;

namespace Engine {
class GameObject;
}

namespace Content {

inline constexpr const char* TouchControlsTemplatePath = "UI/Controls/TouchControls";
inline constexpr const char* JoystickTemplatePath = "UI/Controls/Joystick";

// Registers the touch controls' templates: the layout (look area, stick area, button sets,
// driving controls, PC-mode toggle) and the stick.
void RegisterControlsContent();
// Puts the touch controls on the game canvas and hands their parts to the canvas hub.
Engine::GameObject* AddTouchControls(CanvasUIManager* canvas);
// The same for an instantiated game canvas, whose own unbound control sets it hides.
void AddTouchControlsToGameCanvas(Engine::GameObject* canvas);

} // namespace Content
