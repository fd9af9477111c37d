#pragma once

#include <string>

namespace Engine {
class GameObject;
}
class CraftingScreen;

// The user-interface text cannot share a source with the storage headers; tests reach it here.
namespace WorldTests {
void AddUiText(Engine::GameObject* owner);
std::string UiTextOf(const Engine::GameObject* owner);
// Makes the text on `owner` the screen's recipe description.
void SetDescriptionText(CraftingScreen& screen, Engine::GameObject* owner);
} // namespace WorldTests
