/*
 * Declares a small component that holds two images and lets callers replace their sprites
 * separately.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <memory>

// An icon with its frame.
class UIIcon : public Engine::MonoBehaviour {
    QV_COMPONENT(UIIcon)

public:
    // Either image may be unset; its setter then does nothing.
    Engine::Ref<Engine::Image> Icon;
    Engine::Ref<Engine::Image> IconContainer;

    void SetIcon(std::shared_ptr<Engine::Sprite> Value);
    void SetIconContainerIcon(std::shared_ptr<Engine::Sprite> Value);
};
