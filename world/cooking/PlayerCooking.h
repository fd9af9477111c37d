/*
 * Declares the component that stands between the cooking screen and a cooking spot: it holds the
 * current spot, forwards choices and button presses to it, and handles the player's movement,
 * camera and finished food.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>

class IItem;
class Interactable_CampCooking;
class PlayerSetup;

// The player side of camp cooking.
class PlayerCooking : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerCooking)

public:
    Engine::Ref<PlayerSetup> playerManager;
    // Replaced at each InitializeCooking; while it is null, the food calls do nothing.
    Engine::Ref<Interactable_CampCooking> currCookingDevice;

    void Initialize(PlayerSetup* Setup);
    void InitializeCooking(Interactable_CampCooking* cookingDevice);
    void InitializeCookingView(Engine::Transform* firePos, Engine::Transform* cameraPos);
    void ChooseFood(const std::shared_ptr<IItem>& item);
    void CookNow();
    void StopCooking();
    void ExitCooking();
};
