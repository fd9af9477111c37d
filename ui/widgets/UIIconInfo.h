#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

// An info row: title, body and icon. Each part may be absent and is then skipped.
class UIIconInfo : public Engine::MonoBehaviour {
    QV_COMPONENT(UIIconInfo)

public:
    Engine::Ref<Engine::Text> Title;
    Engine::Ref<Engine::Text> Body;
    Engine::Ref<Engine::Image> Icon;
    Engine::Ref<Engine::Image> IconContainer;

    void SetTitle(const std::string& Value);
    void SetBody(const std::string& Value);
    void SetIcon(std::shared_ptr<Engine::Sprite> Value);
    void SetIconContainerIcon(std::shared_ptr<Engine::Sprite> Value);
};
