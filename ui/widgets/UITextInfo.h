#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

// A text row: title and body, each may be absent.
class UITextInfo : public Engine::MonoBehaviour {
    QV_COMPONENT(UITextInfo)

public:
    Engine::Ref<Engine::Text> Title;
    Engine::Ref<Engine::Text> Body;

    void SetTitle(const std::string& Value);
    void SetBody(const std::string& Value);
};
