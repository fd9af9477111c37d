#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

// The donation screen: thanks the player for a support tier and counts it. A donation unlocks
// nothing; there is no store here, so the tier buttons call the handlers directly.
class IAPShopManager : public Engine::MonoBehaviour {
    QV_COMPONENT(IAPShopManager)

public:
    static Engine::Ref<IAPShopManager> Instance;

    Engine::Ref<Engine::GameObject> DeveloperMessage;
    Engine::Ref<Engine::GameObject> currDeveloperMessage;

    void Start() override;
    void OnDestroy() override;

    void Bought_Support_1Dollar() { Thank(1, "Thank you so much!"); }
    void Bought_Support_2Dollar() { Thank(2, "Wow! Thank you so much!"); }
    void Bought_Support_5Dollar() { Thank(5, "Wow really? Thank you so much!"); }
    void Bought_Support_20Dollar() { Thank(20, "Are you sure? Thank you so much!"); }
    void Bought_Support_50Dollar() { Thank(50, "Seriously? Thank you so much!"); }
    void Bought_Support_100Dollar() { Thank(100, "Woah! Thank you so much! Enjoy the game!"); }

private:
    void Thank(int dollars, const std::string& text);
};

// Holds the place of the store's purchase flow; no behaviour.
class IAPManager : public Engine::MonoBehaviour {
    QV_COMPONENT(IAPManager)
};
