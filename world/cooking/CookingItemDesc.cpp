/*
 * Turns a click on a food icon into a ReadyFood call on the spot held by the player's
 * PlayerCooking. If the player, that component or the spot is absent, the click does nothing.
 */
#include "world/cooking/CookingItemDesc.h"

#include "engine/ui/Selectable.h"
#include "game/player/PlayerSetup.h"
#include "world/cooking/Interactable_CampCooking.h"
#include "world/cooking/PlayerCooking.h"

void CookingItemDesc::Awake()
{
    if (Engine::Button* button = GetComponent<Engine::Button>()) button->onClick.AddListener([this] { Choose(); }, this);
}

void CookingItemDesc::Choose()
{
    const PlayerSetup* player = PlayerSetup::Instance.Get();
    const PlayerCooking* cooking = player ? player->CharacterCooking.Get() : nullptr;
    if (Interactable_CampCooking* spot = cooking ? cooking->currCookingDevice.Get() : nullptr) spot->ReadyFood(foodItem);
}
