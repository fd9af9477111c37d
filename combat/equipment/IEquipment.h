#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

class PlayerSetup;

// The base of every held-item handler.
class IEquipment : public Engine::MonoBehaviour {
public:
    std::shared_ptr<IItem> m_ItemDescription;
    Engine::Ref<PlayerSetup> m_EquipmentOwner;
    bool m_IsEquipped = false;
    IItem::ItemType equipmentType = IItem::ItemType::None;

    virtual void SetItemDescription(std::shared_ptr<IItem> itemDescription);
    // Takes the model in hand: the owner, no body, no world-item child, at the hand's origin.
    virtual void InitializeAsEquipped(PlayerSetup* caller);
};
