/*
 * Writes an item's amount into its icon's label; a label without Text is left alone.
 */
#include "world/cooking/ItemsDisplayManager.h"

#include "engine/ui/Text.h"

#include <string>

void ItemsDisplayManager::ShowAmount(Engine::GameObject* label, int amount)
{
    if (Engine::Text* text = label->GetComponent<Engine::Text>()) text->text = std::to_string(amount);
}
