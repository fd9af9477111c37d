/*
 * Runs one food at a time on a cooking spot. Interact opens the screen if a fire is found,
 * ReadyFood shows the chosen food and looks up its cooked and burnt models, StartCooking takes one
 * raw unit from the inventory and starts the timer, and StopCooking_GetItemID ends the run and
 * reports the resulting item. The steps share isCooking, which blocks a new choice, a second start
 * and the clearing of the food. The timer coroutine runs on the spot itself, so the player can
 * leave and return to a food still on the fire.
 */
#include "world/cooking/Interactable_CampCooking.h"

#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/cooking/ItemsDisplayManager.h"
#include "world/cooking/PlayerCooking.h"

#include <exception>
#include <set>
#include <string_view>

using Global::Debugging;

namespace {

void Tip(std::string_view title, std::string_view text, float seconds)
{
    if (ToolTipManager* tips = ToolTipManager::Instance.Get())
        tips->ShowToolTip(title, text, seconds, ToolTipManager::UiClickType::None);
}

// "Pork_Raw" gives "Raw"; a name without "_" gives an empty string, which the "Raw" test then
// rejects.
std::string LastPart(const std::string& name)
{
    const std::size_t cut = name.rfind('_');
    return cut == std::string::npos ? std::string() : name.substr(cut + 1);
}

// Raw foods that can never be cooked are reported once, when the first cooking spot wakes.
void ReportUncookableFoods()
{
    static std::set<std::string> reported;
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    if (!items) return;
    for (const auto& item : items->items) {
        if (!item || LastPart(item->itemName) != "Raw") continue;
        const std::string base = Interactable_CampCooking::BaseName(item->itemName);
        if (base.empty() || reported.count(item->itemName) > 0) continue;
        const bool cooked = items->GetItem(base + "_Cooked", true) != nullptr;
        const bool burnt = items->GetItem(base + "_Burnt", true) != nullptr;
        if (cooked && burnt) continue;
        reported.insert(item->itemName);
        Debugging::Print(Debugging::MessageLevel::Warning, "Food cannot be cooked",
                         item->itemName + " has no " + (cooked ? base + "_Burnt" : base + "_Cooked") + " in the catalogue.");
    }
}

} // namespace

std::string Interactable_CampCooking::BaseName(const std::string& itemName)
{
    // "Pork_Raw" has its first "_" at index 4, so the base is "Pork".
    const std::size_t cut = itemName.find('_');
    return cut == std::string::npos ? std::string() : itemName.substr(0, cut);
}

void Interactable_CampCooking::Awake() { ReportUncookableFoods(); }

// If the canvas or the screen is absent, the display reference ends up null and later button and
// grid updates are skipped.
void Interactable_CampCooking::BindScreen(PlayerSetup* playerManager)
{
    interactingPlayer = playerManager;
    CanvasUIManager* canvas = CanvasUIManager::Instance.Get();
    CurrCookingScreen = canvas ? canvas->OpenCookingScreen() : nullptr;
    Engine::GameObject* screen = CurrCookingScreen.Get();
    _itemsDisplayManager = screen ? screen->GetComponentInChildren<ItemsDisplayManager>(true) : nullptr;
}

void Interactable_CampCooking::Interact(PlayerSetup* playerManager)
{
    // Returning to a running spot skips the fire check and keeps the food name and timer; only the
    // screen is bound again, with the done button showing.
    if (isCooking) {
        BindScreen(playerManager);
        if (ItemsDisplayManager* display = _itemsDisplayManager.Get()) display->EnableDoneCooking();
    } else {
        if (!CheckIfCanCook()) {
            if (CurrCookingScreen) {
                interactingPlayer = nullptr;
                CloseCookScreen();
            }
            return;
        }
        // Forgets an earlier choice, so StartCooking refuses until a food is picked on the newly
        // opened screen.
        _foodName = NoFood;
        BindScreen(playerManager);
    }
    if (playerManager) {
        if (PlayerCooking* cooking = playerManager->CharacterCooking.Get()) {
            // The spot must be handed over before the view is set up, because
            // InitializeCookingView reads it from currCookingDevice.
            cooking->InitializeCooking(this);
            cooking->InitializeCookingView(firePosition.Get(), cameraPosition.Get());
        }
    }
}

bool Interactable_CampCooking::CheckIfCanCook()
{
    if (CheckForFireSource()) return true;
    Tip("No fire.", "I think I should put a campfire below this to cook food!", 2.0f);
    return false;
}

bool Interactable_CampCooking::CheckForFireSource() const
{
    const Engine::Transform* fire = firePosition.Get();
    if (!fire) return false;
    // All layers except number 2 are searched.
    const std::uint32_t mask = ~(1u << 2);
    for (const Engine::Collider* col : Engine::Physics::OverlapSphere(fire->position(), FireSearchRadius, mask)) {
        const std::string& name = col->gameObject()->name;
        // A prefix test, so a name with something added after "Campfire" still counts as a fire.
        if (name.size() > 7 && name.starts_with("Campfire")) return true;
    }
    return false;
}

void Interactable_CampCooking::ReadyFood(const std::shared_ptr<IItem>& item)
{
    // A choice made during cooking is ignored; otherwise it would replace the food and the models
    // that the timer is going to show.
    if (isCooking || !item) return;
    const std::string base = BaseName(item->itemName);
    if (base.empty()) return;
    if (Engine::GameObject* last = lastFood.Get()) Engine::Destroy(last);
    _foodName = base;
    DisplayFood(item->itemPrefab.Get());
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    // For "Pork_Raw" these look up "Pork_Cooked" and "Pork_Burnt". A missing one leaves its prefab
    // null, and StartCooking then refuses the food.
    const auto cooked = items ? items->GetItem(base + "_Cooked", true) : nullptr;
    const auto burnt = items ? items->GetItem(base + "_Burnt", true) : nullptr;
    cookedPrefab = cooked ? cooked->itemPrefab : nullptr;
    burntPrefab = burnt ? burnt->itemPrefab : nullptr;
    lastFood = currentFood;
    if (ItemsDisplayManager* display = _itemsDisplayManager.Get()) display->EnableStartCooking();
}

void Interactable_CampCooking::DisplayFood(const Engine::GameObject* foodObject)
{
    Engine::Quaternion rotation = Engine::Quaternion::identity();
    if (Engine::GameObject* shown = currentFood.Get()) {
        // The new model takes over the old one's angle, so the food does not jump back to its
        // starting pose when it changes from raw to cooked or burnt.
        rotation = shown->transform()->localRotation();
        Engine::Destroy(shown);
    }
    // Cleared before the early return, so a missing prefab or food position leaves the spot empty
    // instead of pointing at a model being destroyed.
    currentFood = nullptr;
    _currentFoodTrfm = nullptr;
    if (!foodObject || !foodPosition) return;
    Engine::GameObject* food = Engine::Instantiate(foodObject, foodPosition.Get(), false);
    food->transform()->SetLocalPosition(Engine::Vector3::zero());
    food->transform()->SetLocalRotation(rotation);
    currentFood = food;
    _currentFoodTrfm = food->transform();
    // A model on the spit, not a thing to pick up or push about.
    if (auto* body = food->GetComponent<Engine::Rigidbody>()) Engine::Destroy(body);
    if (auto* col = food->GetComponent<Engine::Collider>()) Engine::Destroy(col);
    // A model may carry its collider on a child; only the first child is looked at.
    if (food->transform()->childCount() > 0) {
        if (auto* col = food->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Collider>()) Engine::Destroy(col);
    }
}

void Interactable_CampCooking::StartCooking()
{
    if (isCooking) return;
    if (!cookedPrefab || !burntPrefab || _foodName == NoFood) {
        Tip("Error", "Can't cook this food!", 2.0f);
        return;
    }
    try {
        PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
        if (!inventory) return;
        const std::string raw = _foodName + "_Raw";
        // The amounts before and after decide whether a unit was taken: 3 then 2 goes on, 3 then 3
        // stops with nothing on the fire.
        const int before = inventory->GetCurrentAmount(raw);
        inventory->RemoveItem(raw, 1);
        // Only food that really left the bag goes on the fire.
        if (inventory->GetCurrentAmount(raw) >= before) return;
        Tip("Now cooking!", "Wait until it turns color and stop cooking! \nDon't let it burn!", 7.0f);
        if (ItemsDisplayManager* display = _itemsDisplayManager.Get()) display->EnableDoneCooking();
        // Redraws the grid so that it shows the amount left after the removal.
        UpdateItemsDisplay();
        isCooking = true;
        RotateFood(true);
        // Two timers running at once would both change the same food.
        if (m_CookTimer.IsRunning()) StopCoroutine(m_CookTimer);
        m_CookTimer = StartCoroutine(CookTimer());
    } catch (const std::exception&) {
        // The spot stays as it was; the player can try again.
    }
}

// With the default times the food is raw until 7 s, cooked from 7 s and burnt from 17 s, as the
// second wait starts when the first ends. Nothing ends the run here: a burnt food stays until
// StopCooking_GetItemID is called.
Engine::Routine Interactable_CampCooking::CookTimer()
{
    co_await Engine::WaitForSeconds(cookingTimer_Cooked);
    DisplayFood(cookedPrefab.Get());
    _cooked = true;
    Tip("Cooked!", "Stop cooking now!", 3.0f);
    co_await Engine::WaitForSeconds(cookingTimer_Burnt);
    DisplayFood(burntPrefab.Get());
    _burnt = true;
}

// Returns the catalogue id of the food in its present state, or -1 when no food is chosen or there
// is no catalogue. Stopped after 5 s, "Pork" gives the id of "Pork_Raw"; after 9 s, that of
// "Pork_Cooked".
int Interactable_CampCooking::StopCooking_GetItemID()
{
    if (_foodName == NoFood) return -1;
    if (Engine::GameObject* food = currentFood.Get()) Engine::Destroy(food);
    currentFood = nullptr;
    const std::string base = _foodName;
    _foodName = NoFood;
    // Must be cleared before CloseCookScreen, which returns at once while cooking is on.
    isCooking = false;
    RotateFood(false);
    CloseCookScreen();
    StopAllCoroutines();
    m_eRotate.Reset();
    m_CookTimer.Reset();

    std::string result = base + "_Raw";
    ToolTipManager* tips = ToolTipManager::Instance.Get();
    // Tested before _cooked, because a burnt food has both flags set.
    if (_burnt) {
        if (tips) tips->ShowTimedToolTip("Oh no!", "You burned the food!", 1.0f, 5.0f);
        result = base + "_Burnt";
    } else if (_cooked) {
        if (tips) tips->ShowTimedToolTip("Nice!", "You successfully cooked the food!", 1.0f, 5.0f);
        result = base + "_Cooked";
    }
    // Both flags are reset for the next food, which would otherwise come off the fire already
    // cooked or burnt.
    _cooked = false;
    _burnt = false;
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    return items ? items->GetItemID(result) : -1;
}

// Drops the chosen food and its model, unless it is cooking. The canvas screen itself is closed
// from PlayerCooking::ExitCooking.
void Interactable_CampCooking::CloseCookScreen()
{
    if (isCooking) return;
    _foodName = NoFood;
    if (Engine::GameObject* food = currentFood.Get()) Engine::Destroy(food);
    currentFood = nullptr;
}

void Interactable_CampCooking::UpdateItemsDisplay()
{
    if (ItemsDisplayManager* display = _itemsDisplayManager.Get()) display->RefreshItems();
}

// A running turn is stopped first, so repeated calls cannot stack coroutines and speed up the
// spin.
void Interactable_CampCooking::RotateFood(bool rotate)
{
    if (m_eRotate.IsRunning()) StopCoroutine(m_eRotate);
    m_eRotate.Reset();
    if (rotate) m_eRotate = StartCoroutine(Rotate());
}

Engine::Routine Interactable_CampCooking::Rotate()
{
    while (true) {
        co_await Engine::WaitForEndOfFrame();
        // Read anew each frame, so the turn carries on with whichever model DisplayFood put there
        // last. Scaling by the frame time keeps the speed steady: a frame of 0.02 s turns the food
        // by 0.2.
        if (Engine::Transform* food = _currentFoodTrfm.Get())
            food->Rotate(Engine::Vector3(0.0f, 0.0f, 10.0f * Engine::Time::deltaTime()), Engine::Space::Self);
    }
}
