#include "combat/equipment/IEquipment.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerSetup.h"
#include "world/spawn/ItemsDescription.h"

void IEquipment::SetItemDescription(std::shared_ptr<IItem> itemDescription)
{
    m_ItemDescription = std::move(itemDescription);
    if (m_ItemDescription) equipmentType = m_ItemDescription->itemType;
}

void IEquipment::InitializeAsEquipped(PlayerSetup* caller)
{
    m_IsEquipped = true;
    m_EquipmentOwner = caller;
    if (auto* body = GetComponent<Engine::Rigidbody>()) Engine::Destroy(body);
    Engine::Transform* model = transform();
    if (model->childCount() > 0) {
        Engine::GameObject* first = model->GetChild(0)->gameObject();
        if (first->GetComponent<ItemsDescription>()) Engine::Destroy(first);
    }
    model->SetLocalPosition(Engine::Vector3::zero());
    model->SetLocalRotation(Engine::Quaternion::identity());
}
