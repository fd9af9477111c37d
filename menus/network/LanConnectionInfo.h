#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>

// One game offer heard on the local network. The network mode is switched off: nothing makes
// or sends offers; this only reads one.
struct LanConnectionInfo {
    std::string ipAddress;
    int port = 7777;
    std::string name = "-";
    int worldToLoad = 0;

    LanConnectionInfo() = default;
    // Offer texts with fewer than three ":" give port 7777, name "-" and world 0.
    LanConnectionInfo(std::string_view fromAddress, std::string_view data);
};

// Places of the network parts in the scenes; no fields, no behaviour.
class CustomNetworkDiscovery : public Engine::MonoBehaviour {
    QV_COMPONENT(CustomNetworkDiscovery)
};
class CustomNetworkManager : public Engine::MonoBehaviour {
    QV_COMPONENT(CustomNetworkManager)
};
class GameNetworkManager : public Engine::MonoBehaviour {
    QV_COMPONENT(GameNetworkManager)
};
class ClientGameNetworkManager : public Engine::MonoBehaviour {
    QV_COMPONENT(ClientGameNetworkManager)
};
// A list entry for one offer.
class ChooseLanGame_ClicksCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(ChooseLanGame_ClicksCaller)
public:
    LanConnectionInfo info;
};
