#pragma once

#include <string>

namespace Engine {
class GameObject;
}

// The user-interface text cannot share a source with the storage headers; tests reach it here.
namespace WorldTests {
void AddUiText(Engine::GameObject* owner);
std::string UiTextOf(const Engine::GameObject* owner);
} // namespace WorldTests
