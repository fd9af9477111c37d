/*
 * Wraps the engine's text component in free functions whose signatures need only forward
 * declarations.
 */
#include "UiTextProbe.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "world/crafting/CraftingScreen.h"

namespace WorldTests {

void AddUiText(Engine::GameObject* owner) { owner->AddComponent<Engine::Text>(); }

std::string UiTextOf(const Engine::GameObject* owner)
{
    const Engine::Text* text = owner->GetComponent<Engine::Text>();
    // An owner without a text component reads the same as one with blank text.
    return text ? text->text : std::string();
}

void SetDescriptionText(CraftingScreen& screen, Engine::GameObject* owner)
{
    screen.craftDescText = owner->GetComponent<Engine::Text>();
}

} // namespace WorldTests
