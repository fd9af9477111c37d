#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

// An item icon in a grid, hotkey or clothing slot. So far its highlight.
class InventoryItemDesc : public Engine::MonoBehaviour {
    QV_COMPONENT(InventoryItemDesc)

public:
    Engine::Ref<Engine::Image> image;
    Engine::Color SelectedColor{1.0f, 0.949f, 0.0f, 1.0f};
    Engine::Color UnselectedColor{1.0f, 1.0f, 1.0f, 1.0f};

    void SetSelectedState(bool Selected);
};
