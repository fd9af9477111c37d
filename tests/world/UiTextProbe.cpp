#include "UiTextProbe.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace WorldTests {

void AddUiText(Engine::GameObject* owner) { owner->AddComponent<Engine::Text>(); }

std::string UiTextOf(const Engine::GameObject* owner)
{
    const Engine::Text* text = owner->GetComponent<Engine::Text>();
    return text ? text->text : std::string();
}

} // namespace WorldTests
