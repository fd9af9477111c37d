#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"

#include <string>

// A link button: the app link first, the web link when the app link cannot be opened.
class UiUrlRedirect : public Engine::MonoBehaviour {
    QV_COMPONENT(UiUrlRedirect)

public:
    std::string ApplicationUrl;
    std::string WebUrl;
    // The template's binding, made when the button wakes.
    Engine::Ref<Engine::Button> button;

    void Awake() override;
    void OpenUrl();

    // Opens the address; when it cannot be opened the player is shown it instead.
    static bool Open(const std::string& url);

private:
    Engine::Routine OpenUrlEnum();
    Engine::Coroutine _openUrlEnum;
};
