#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

// A colour swatch of the creator: its own image's colour, passed on as skin tone or hair colour.
class SkinTone_Slot : public Engine::MonoBehaviour {
    QV_COMPONENT(SkinTone_Slot)

public:
    Engine::Color myColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Start() override;
    void ClickedSkinTone();
    void ClickedHairColor();
};
