#include "ui/items/InventoryItemDesc.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"

void InventoryItemDesc::SetSelectedState(bool Selected)
{
    Engine::Image* target = image.Get();
    if (target == nullptr) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error,
                                 "An error has occured while setting item selected state",
                                 "Inventory Item Description image not set.", {}, gameObject()->name);
        return;
    }
    target->color = Selected ? SelectedColor : UnselectedColor;
}
