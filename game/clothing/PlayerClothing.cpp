#include "game/clothing/PlayerClothing.h"

#include "game/player/CharacterInfo.h"
#include "game/player/PlayerSetup.h"
#include "core/items/ClothingItem.h"

#include <utility>

void PlayerClothing::SetClothing(const CharacterInfo& /*info*/) { ++m_Dressed; }

Engine::GameObject* PlayerClothing::ChangeCloth(std::shared_ptr<ClothingItem> Clothing, bool /*IsLoadOnly*/)
{
    // Dressing the model comes with the clothing's own work; the garment is remembered.
    if (Clothing) m_LastChanged = std::move(Clothing);
    return nullptr;
}
