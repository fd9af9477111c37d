#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

#include <memory>

namespace Engine {
class Text;
}
class InventoryItemDesc;

// The inventory screen's panel of worn garments: six slots refilled from the character's look
// record whenever the panel shows, and the button that takes the pressed garment off.
class UIClothingManager : public Engine::MonoBehaviour {
    QV_COMPONENT(UIClothingManager)

public:
    // The first live panel.
    static Engine::Ref<UIClothingManager> Instance;

    Engine::Ref<Engine::Transform> Equipment_Backpack;
    Engine::Ref<Engine::Transform> Equipment_Head;
    Engine::Ref<Engine::Transform> Equipment_Body;
    Engine::Ref<Engine::Transform> Equipment_Pants;
    Engine::Ref<Engine::Transform> Equipment_Eyes;
    Engine::Ref<Engine::Transform> Equipment_LowerFace;
    Engine::Ref<Engine::GameObject> itemIcon;
    Engine::Ref<Engine::Button> EquipButton;
    Engine::Ref<Engine::Text> EquipButtonText;
    Engine::Ref<Engine::GameObject> _selectedClothing;

    void Awake() override;
    void OnEnable() override;

    void CreateNewIcon(Engine::Transform* slotParent, const std::shared_ptr<IItem>& playeritem, bool iconInteractable);
    void SelectClothingItem(InventoryItemDesc* clothingIcon, const std::shared_ptr<IItem>& clothingItem);
    // Takes the pressed garment off while it is still worn.
    void UnequipItem();

private:
    void Fill();
    void SetButton(bool enabled);
};
