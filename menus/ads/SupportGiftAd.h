#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace Engine {
class Text;
}

// Counts the support gifts the player has given and shows the number.
class SupportGiftAd : public Engine::MonoBehaviour {
    QV_COMPONENT(SupportGiftAd)

public:
    static constexpr std::string_view CounterKey = "SupportGift";
    static Engine::Ref<SupportGiftAd> Instance;

    Engine::Ref<Engine::Text> SupportGiftCounter;

    void Start() override;
    void OnDestroy() override;
    void AddCounter();
    int Counter() const { return _counter; }

private:
    void ShowCount();
    int _counter = 0;
};
