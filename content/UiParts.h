/*
 * Declares the builders that code-made screens share; each returned pointer is raw, and a null
 * parent makes a root object, as templates need.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

#include <string>

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
class Slider;
class Button;
} // namespace Engine

namespace Content {

// Small builders for screens made in code.
Engine::RectTransform* UiObject(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                                Engine::Vector2 position, Engine::Vector2 size);
// Replaces the anchors, size and position given earlier, so call it after UiObject.
void Stretch(Engine::RectTransform* rt);
// Adds a Text to the object of rt itself, not to a child.
Engine::Text* Label(Engine::RectTransform* rt, const std::string& text, int size, Engine::TextAnchor alignment);
// A screen-space canvas scaled from 1280 x 720.
Engine::GameObject* CreateCanvas(const std::string& name, int sortingOrder);
// The bar runs from 0 to 1 and is for display, not for input.
Engine::Slider* CreateBar(Engine::Transform* parent, Engine::Vector2 anchor, Engine::Vector2 position,
                          Engine::Vector2 size, const Engine::Color& fillColor);
Engine::Button* CreateButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                             Engine::Vector2 position, Engine::Vector2 size, const std::string& label);

} // namespace Content
