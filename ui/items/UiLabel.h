#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <string>

// The UI text component and the engine's text formatting share the name Engine::Text, so a
// source that reaches the storage model cannot include the UI header: it works on labels
// through these calls instead.
namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace UiLabel {

// The text component on the object itself; none when absent.
Engine::Text* On(Engine::GameObject* go);
// Nothing for a missing label.
void Set(Engine::Text* label, const std::string& text);
void Set(const Engine::Ref<Engine::Text>& label, const std::string& text);
void SetColor(Engine::Text* label, const Engine::Color& colour);
void SetColor(const Engine::Ref<Engine::Text>& label, const Engine::Color& colour);
// Empty for a missing label.
std::string Get(const Engine::Text* label);
std::string Get(const Engine::Ref<Engine::Text>& label);
bool Exists(const Engine::Ref<Engine::Text>& label);

} // namespace UiLabel
