#pragma once

namespace Engine {
class GameObject;
}

// The hub's dealings with the storage screens, in a unit of their own: the storage model's
// headers and the UI text component cannot meet in one source (both are Engine::Text).
namespace CanvasStorageScreens {

// Destroys the open container screen: the grid's parent, or the grid itself when that parent
// is the canvas.
void CloseContainerScreen();
// Binds a new inventory screen's grid to the player's inventory.
void BindInventoryScreen(Engine::GameObject* screen);

} // namespace CanvasStorageScreens
