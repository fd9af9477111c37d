#include "game/player/PlayerSetup.h"

Engine::Ref<PlayerSetup> PlayerSetup::Instance;

void PlayerSetup::Initialize()
{
    if (!Instance) Instance = this;
    isLocalPlayer = true;
}
