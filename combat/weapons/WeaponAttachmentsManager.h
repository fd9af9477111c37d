#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The weapon attachments screen. So far how it closes.
class WeaponAttachmentsManager : public Engine::MonoBehaviour {
    QV_COMPONENT(WeaponAttachmentsManager)

public:
    static Engine::Ref<WeaponAttachmentsManager> Instance;

    void Awake() override;
    // Destroys the screen.
    void CloseScreen();
};
