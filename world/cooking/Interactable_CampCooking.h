#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>

class ItemsDisplayManager;
class PlayerSetup;

// A cooking spot above a campfire: a raw food turns cooked after 7 s on the fire and burnt 10 s
// later. Foods are named X_Raw, X_Cooked and X_Burnt.
class Interactable_CampCooking : public Engine::MonoBehaviour {
    QV_COMPONENT(Interactable_CampCooking)

public:
    static constexpr float FireSearchRadius = 0.2f;
    static inline const std::string NoFood = "Null";

    Engine::Ref<PlayerSetup> interactingPlayer;
    Engine::Ref<Engine::GameObject> CurrCookingScreen;
    bool isCooking = false;
    Engine::Ref<Engine::Transform> foodPosition;
    Engine::Ref<Engine::Transform> firePosition;
    Engine::Ref<Engine::Transform> cameraPosition;
    Engine::Ref<Engine::GameObject> currentFood;
    Engine::Ref<Engine::GameObject> cookedPrefab;
    Engine::Ref<Engine::GameObject> burntPrefab;
    Engine::Ref<Engine::GameObject> lastFood;
    float cookingTimer_Cooked = 7.0f;
    float cookingTimer_Burnt = 10.0f;

    void Awake() override;
    void Interact(PlayerSetup* playerManager);
    bool CheckIfCanCook();
    bool CheckForFireSource() const;
    void ReadyFood(const std::shared_ptr<IItem>& item);
    void DisplayFood(const Engine::GameObject* foodObject);
    void StartCooking();
    int StopCooking_GetItemID();
    void CloseCookScreen();
    void UpdateItemsDisplay();
    void RotateFood(bool rotate);

    const std::string& FoodName() const { return _foodName; }
    bool IsCooked() const { return _cooked; }
    bool IsBurnt() const { return _burnt; }
    // The food's base name: the part before the first "_"; empty when the name has no "_".
    static std::string BaseName(const std::string& itemName);

private:
    void BindScreen(PlayerSetup* playerManager);
    Engine::Routine CookTimer();
    Engine::Routine Rotate();

    std::string _foodName = NoFood;
    Engine::Ref<Engine::Transform> _currentFoodTrfm;
    Engine::Ref<ItemsDisplayManager> _itemsDisplayManager;
    bool _cooked = false;
    bool _burnt = false;
    Engine::Coroutine m_eRotate;
    Engine::Coroutine m_CookTimer;
};
