#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "ui/sound/UiClickSoundEffectManager.h"

#include <memory>

// Put on a button: plays its kind of click when the pointer is released on it.
class UiClickSoundEffect : public Engine::MonoBehaviour, public Engine::IPointerUpHandler {
    QV_COMPONENT(UiClickSoundEffect)

public:
    UiClickSoundEffectManager::UiClickType ClickType = UiClickSoundEffectManager::UiClickType::Click;
    std::shared_ptr<Engine::AudioClip> CustomClip;

    void OnPointerUp(Engine::PointerEventData& e) override;
};
