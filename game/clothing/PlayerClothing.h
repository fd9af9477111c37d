#pragma once

#include "core/items/ClothingItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

class PlayerSetup;
class CharacterInfo;

// The player's worn clothing. So far it takes the character's look; dressing the model comes
// with the clothing's own work.
class PlayerClothing : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerClothing)

public:
    Engine::Ref<PlayerSetup> setup;

    void SetClothing(const CharacterInfo& info);
    int TimesDressed() const { return m_Dressed; }
    // First person hides what would block the view; the model's variants come with dressing.
    void FirstPersonView(bool mode) { m_FirstPerson = mode; }
    bool IsFirstPersonView() const { return m_FirstPerson; }

    // Puts a garment on: its inventory slot is emptied and, unless dressing from the record, the
    // garment worn there before goes back to the inventory. None when refused.
    Engine::GameObject* ChangeCloth(const std::shared_ptr<ClothingItem>& Clothing, bool IsLoadOnly);
    // Takes a worn garment off: back to the inventory, or dropped in front of the player when the
    // bag is full.
    void RemoveCloth(const std::shared_ptr<ClothingItem>& clothingInfo);

private:
    void SetGarmentId(ClothingItem::GarmentType type, int id);
    void UpdateInventorySpace();

    int m_Dressed = 0;
    std::vector<std::shared_ptr<ClothingItem>> _equippedClothings;
    bool m_FirstPerson = false;
};
