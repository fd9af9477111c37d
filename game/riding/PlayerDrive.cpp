#include "game/riding/PlayerDrive.h"

#include "game/player/PlayerSetup.h"

void PlayerDrive::RideCar(Engine::Transform* Car)
{
    if (Car == nullptr || IsRiding) {
        IsRiding = false;
        seatIndex = -1;
    }
}
