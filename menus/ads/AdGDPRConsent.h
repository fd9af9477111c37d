#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace Engine {
class Button;
}

// The data-collection question, asked once: the answer is stored before anyone is told of it,
// then the popup goes.
class AdGDPRConsent : public Engine::MonoBehaviour {
    QV_COMPONENT(AdGDPRConsent)

public:
    using AcceptDataCollection = Engine::Event<bool>;

    static constexpr std::string_view PlayerPrefsID_AcceptDataCollect = "AcceptDataCollection_GDPR";

    AcceptDataCollection OnAcceptDataCollection;
    Engine::Ref<Engine::Button> AcceptButton;
    Engine::Ref<Engine::Button> DeclineButton;

    void Awake() override;
    void AcceptDataCollect();
    void DeclineDataCollect();
    void Close();

private:
    void Answer(bool accept);
    bool m_Answered = false;
};
