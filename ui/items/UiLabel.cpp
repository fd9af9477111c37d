/*
 * Reads and writes a label's text and colour while tolerating a missing label; the Ref overloads
 * of Set, SetColor and Get forward to the pointer versions, which hold the null check.
 */
#include "ui/items/UiLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace UiLabel {

Engine::Text* On(Engine::GameObject* go) { return go != nullptr ? go->GetComponent<Engine::Text>() : nullptr; }

void Set(Engine::Text* label, const std::string& text)
{
    if (label != nullptr) label->text = text;
}

void Set(const Engine::Ref<Engine::Text>& label, const std::string& text) { Set(label.Get(), text); }

void SetColor(Engine::Text* label, const Engine::Color& colour)
{
    if (label != nullptr) label->color = colour;
}

void SetColor(const Engine::Ref<Engine::Text>& label, const Engine::Color& colour) { SetColor(label.Get(), colour); }

// An empty result can mean a missing label or one with no text; Exists tells them apart.
std::string Get(const Engine::Text* label) { return label != nullptr ? label->text : std::string{}; }

std::string Get(const Engine::Ref<Engine::Text>& label) { return Get(label.Get()); }

bool Exists(const Engine::Ref<Engine::Text>& label) { return label.Get() != nullptr; }

} // namespace UiLabel
