/*
 * Runs the game canvas: it creates screens from prefabs, keeps the open ones on a stack, and
 * drives the head-up controls and drag state. Most openers go through MakeScreen and then
 * ScreensOpen_Add, which frees the cursor in PC mode; closing takes the screen off the stack
 * before destroying it. Escape removes the top entry, or toggles the pause when the stack is
 * empty. Screens are held as weak references, so one that destroys itself leaves a dead entry
 * until a purge. Several windows, such as toasts and player stats, are not put on the stack here.
 */
#include "ui/canvas/CanvasUIManager.h"

#include "combat/weapons/GunAttachment_Interact.h"
#include "combat/weapons/WeaponAttachmentsManager.h"
#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"
#include "game/progression/PlayerSkillsManager.h"
#include "game/startup/GameplayManager.h"
#include "ui/canvas/CanvasStorageScreens.h"
#include "ui/canvas/SaveHubLink.h"
#include "ui/hotkeys/InventoryHotKeysManager.h"
#include "ui/sound/ButtonsSoundManager.h"
#include "ui/widgets/UIToast.h"
#include "world/crafting/CraftingTableManager.h"

#include <fmt/core.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

// Empty until a hub has woken; the latest one to wake takes the place.
Engine::Ref<CanvasUIManager> CanvasUIManager::Instance;

namespace {

using Global::Debugging;

// For optional parts: an unset or destroyed object is skipped without a report, where Required
// would log it.
void Show(const Engine::Ref<Engine::GameObject>& go, bool value)
{
    if (Engine::GameObject* g = go.Get()) g->SetActive(value);
}

// Null when there is no player yet as well as when the player has no camera, so callers need one
// check.
PlayerCamera* PlayersCamera()
{
    PlayerSetup* player = PlayerSetup::Instance.Get();
    return player != nullptr ? player->CharacterCam.Get() : nullptr;
}

} // namespace

// ---- lifecycle ----

void CanvasUIManager::Awake()
{
    Instance = this;
    // Screens and windows made elsewhere (the respawn window) need a parent on the canvas.
    if (!SceneCanvas) SceneCanvas = transform();
    myAudioSource = GetComponent<Engine::AudioSource>();
    RefreshPlayerNameDisplay();
    // The listeners capture this reference instead of a bare pointer, so a click that comes after
    // the hub is gone does nothing.
    Engine::Ref<CanvasUIManager> self(this);
    if (Engine::GameObject* view = ChangeCameraViewButton.Get()) {
        if (auto* button = view->GetComponent<Engine::Button>())
            button->onClick.AddListener([self] { if (self) self->ChangeCameraView(); }, this);
    }
    if (Engine::Button* b = InventoryButton.Get()) b->onClick.AddListener([self] { if (self) self->OpenInventory(); }, this);
    if (Engine::Button* b = PauseButton.Get()) b->onClick.AddListener([self] { if (self) self->PauseNow(); }, this);
}

void CanvasUIManager::Start()
{
    // The radio starts hidden, whatever state the scene was saved in.
    ToggleRadioPlayer(false);
    // The start-up learns the character's name when the scene has loaded, after this hub woke.
    RefreshPlayerNameDisplay();
}

void CanvasUIManager::Update()
{
    // Runs while paused too: Update does not stop at time scale 0.
    if (Engine::Input::GetKeyUp(Engine::KeyCode::Escape)) {
        // With nothing open this turns into a pause toggle, so the same key closes screens one by
        // one and then pauses.
        DestroyLastScreen();
        ButtonSound(0);
    }
    // Same path as the inventory button, so a second press closes the inventory again.
    if (Engine::Input::GetKeyUp(Engine::KeyCode::B)) OpenInventory();
}

void CanvasUIManager::LateUpdate() { ReportStackChange(); }

// Logs one line when the stack or the time scale differs from the last report, and nothing
// otherwise. Changes that cancel out between two calls, such as a screen opened and closed again,
// go unreported.
void CanvasUIManager::ReportStackChange()
{
    // No purge here: a window that closed itself stays on the stack until an Escape takes it.
    std::vector<const Engine::GameObject*> stack;
    stack.reserve(screensOpen.size());
    // A destroyed screen reads as null here, so a window closing itself counts as a change and is
    // listed as <closed>.
    for (const auto& screen : screensOpen) stack.push_back(screen.Get());
    const float timeScale = Engine::Time::timeScale();
    // The pointers kept from the last report may be stale by now, so they are only compared; names
    // are read below, after the fresh list has replaced them.
    if (stack == m_ReportedStack && timeScale == m_ReportedTimeScale) return;
    m_ReportedStack = std::move(stack);
    m_ReportedTimeScale = timeScale;
    std::string text = "[";
    for (std::size_t i = 0; i < m_ReportedStack.size(); ++i)
        text += (i ? ", " : "") + (m_ReportedStack[i] ? m_ReportedStack[i]->name : std::string("<closed>"));
    text += fmt::format("], time scale {:g}", timeScale);
    Debugging::Print(Debugging::MessageLevel::Log, "Screens open", text, {}, gameObject()->name);
}

void CanvasUIManager::OnApplicationFocus(bool hasFocus)
{
    // Getting the focus back does not resume the game; the player has to close the pause screen.
    if (hasFocus) return;
    SaveHubLink::SaveAll();
    // The explicit true matters: the toggling form would resume a game that was already paused
    // when the focus was lost.
    PauseNow(true);
}

// ---- helpers ----

bool CanvasUIManager::Required(const Engine::Object* reference, const char* field)
{
    if (reference != nullptr) return true;
    // insert yields false for a name already in the set, so a reference checked over and over is
    // logged once per field name.
    if (m_ReportedMissing.insert(field).second) {
        Debugging::Print(Debugging::MessageLevel::Error, "Game canvas reference not set",
                         std::string(field) + " is not set; what needs it is skipped.", {}, gameObject()->name);
    }
    return false;
}

void CanvasUIManager::ButtonSound(int index) { ButtonsSoundManager::PlayOnInstance(index); }

void CanvasUIManager::PlayInventoryClip()
{
    Engine::AudioSource* source = myAudioSource.Get();
    if (source != nullptr && inventoryClip && source->isActiveAndEnabled()) source->PlayOneShot(inventoryClip);
}

// Creates a screen under the canvas with scale 1 and position zero, or reports the missing prefab
// and returns null. It does not touch the stack: callers that want Escape to close the screen must
// pass it to ScreensOpen_Add themselves.
Engine::GameObject* CanvasUIManager::MakeScreen(const Engine::Ref<Engine::GameObject>& prefab, const char* field)
{
    const Engine::GameObject* p = prefab.Get();
    if (!Required(p, field)) return nullptr;
    Engine::GameObject* screen = Engine::Instantiate(p, SceneCanvas.Get(), false);
    screen->transform()->SetLocalScale(Engine::Vector3::one());
    screen->transform()->SetLocalPosition(Engine::Vector3::zero());
    return screen;
}

// Compares live pointers, so null matches an entry whose screen has been destroyed.
bool CanvasUIManager::Contains(const Engine::GameObject* screen) const
{
    return std::any_of(screensOpen.begin(), screensOpen.end(),
                       [screen](const Engine::Ref<Engine::GameObject>& r) { return r.Get() == screen; });
}

void CanvasUIManager::PurgeDestroyedScreens()
{
    std::erase_if(screensOpen, [](const Engine::Ref<Engine::GameObject>& r) { return r.Get() == nullptr; });
}

// ---- screen stack and pause ----

void CanvasUIManager::ScreensOpen_Add(Engine::GameObject* screen)
{
    if (screen == nullptr) return;
    // No check for duplicates: a screen added twice has two entries and needs two removals.
    screensOpen.emplace_back(screen);
    PurgeDestroyedScreens();
    TogglePcCursorVisibility(true);
}

void CanvasUIManager::ScreensOpen_Remove(Engine::GameObject* screen)
{
    if (screen == nullptr) return;
    auto it = std::find_if(screensOpen.begin(), screensOpen.end(),
                           [screen](const Engine::Ref<Engine::GameObject>& r) { return r.Get() == screen; });
    // A screen that was never added is no error; the purge and the cursor check below still run.
    if (it != screensOpen.end()) screensOpen.erase(it);
    // Dead entries must go before the empty test, or a window that closed itself would keep the
    // cursor free with nothing left on screen.
    if (!screensOpen.empty()) PurgeDestroyedScreens();
    if (screensOpen.empty()) TogglePcCursorVisibility(false);
}

void CanvasUIManager::TogglePcCursorVisibility(bool Value)
{
    // Outside PC mode the cursor is left alone, so opening and closing screens cannot lock it.
    if (!ControlsPcMode) return;
    Engine::Cursor::SetLockState(Value ? Engine::CursorLockMode::None : Engine::CursorLockMode::Locked);
    Engine::Cursor::SetVisible(Value);
}

// Takes one entry per call. With an inventory and settings above it, the first call destroys
// settings and leaves the time scale as it is; the second destroys the inventory, hides the cursor
// in PC mode and sets the time scale to 1.
void CanvasUIManager::DestroyLastScreen()
{
    if (screensOpen.empty()) {
        PauseNow();
        return;
    }
    // The top may have destroyed itself already; then its entry is popped with nothing to destroy.
    if (Engine::GameObject* top = screensOpen.back().Get()) Engine::Destroy(top);
    screensOpen.pop_back();
    if (!screensOpen.empty()) PurgeDestroyedScreens();
    if (screensOpen.empty()) {
        TogglePcCursorVisibility(false);
        Engine::Time::SetTimeScale(1.0f);
    }
}

// Toggles, taking the existence of the pause screen as the current state.
void CanvasUIManager::PauseNow() { PauseNow(!currPauseScreen); }

// Sets the pause state asked for. A standard exception on the way is logged and goes no further,
// so button handlers and the focus callback can call this without a guard.
void CanvasUIManager::PauseNow(bool inputBool)
{
    try {
        PauseNowUnguarded(inputBool);
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot pause",
                         std::string("An error has occured while trying to pause the game.\n") + e.what(), {},
                         gameObject()->name);
    }
}

// Acts only when the wanted state differs from currPauseScreen. Pausing while paused, or resuming
// while running, changes nothing and makes no sound.
void CanvasUIManager::PauseNowUnguarded(bool inputBool)
{
    if (inputBool && !currPauseScreen) {
        // Without the pause screen nothing pauses: a pause with no screen would have no way back.
        if (!Required(PauseScreen.Get(), "PauseScreen")) return;
        if (Engine::Time::timeScale() != 0.0f) Engine::Time::SetTimeScale(0.0f);
        // Cannot be null here, since the prefab was checked above.
        Engine::GameObject* screen = MakeScreen(PauseScreen, "PauseScreen");
        currPauseScreen = screen;
        ScreensOpen_Add(screen);
        ButtonSound(1);
    } else if (!inputBool && currPauseScreen) {
        Engine::GameObject* screen = currPauseScreen.Get();
        // Taken off while the reference still resolves, because the stack search matches on the
        // live pointer.
        ScreensOpen_Remove(screen);
        Engine::Destroy(screen);
        currPauseScreen.Reset();
        Engine::Time::SetTimeScale(1.0f);
        ButtonSound(0);
    }
}

// Toggles the inventory: an open one is closed and the call ends there; otherwise competing
// screens are closed and a new one is made and bound.
void CanvasUIManager::OpenInventory()
{
    if (Engine::GameObject* open = lastInventory.Get()) {
        ScreensOpen_Remove(open);
        Engine::Destroy(open);
        lastInventory.Reset();
        PlayInventoryClip();
        return;
    }
    // Checked before the other screens are closed, so a missing prefab leaves them as they were.
    if (!Required(InventoryPrefab.Get(), "InventoryPrefab")) return;

    // The screens that share the inventory's space close first.
    CanvasStorageScreens::CloseContainerScreen();
    if (CraftingTableManager* crafting = CraftingTableManager::Instance.Get()) Engine::Destroy(crafting->gameObject());
    if (WeaponAttachmentsManager* attachments = WeaponAttachmentsManager::Instance.Get()) attachments->CloseScreen();
    if (PlayerSkillsManager* skills = PlayerSkillsManager::Instance.Get()) skills->Close();

    Engine::GameObject* screen = MakeScreen(InventoryPrefab, "InventoryPrefab");
    // Later siblings draw over earlier ones, so the order counts: the inventory goes last first,
    // then the hotkey bar moves behind it in the list and so above it on screen.
    screen->transform()->SetAsLastSibling();
    if (InventoryHotKeysManager* hotkeys = InventoryHotKeysManager::Instance.Get()) {
        // The hotkey bar stays above the inventory.
        hotkeys->transform()->SetAsLastSibling();
    }
    // Bound before the screen is recorded and stacked, so its grid is set up by the time the
    // opening is complete.
    CanvasStorageScreens::BindInventoryScreen(screen);
    lastInventory = screen;
    PlayInventoryClip();
    ScreensOpen_Add(screen);
}

// Toggles like the inventory, but leaves other screens open.
void CanvasUIManager::OpenSettings()
{
    if (Engine::GameObject* open = lastSettingsScreen.Get()) {
        ScreensOpen_Remove(open);
        Engine::Destroy(open);
        lastSettingsScreen.Reset();
        ButtonSound(1);
        return;
    }
    // No separate Required call is needed: MakeScreen reports the missing prefab and returns null.
    Engine::GameObject* screen = MakeScreen(SettingsScreen, "SettingsScreen");
    if (screen == nullptr) return;
    lastSettingsScreen = screen;
    ScreensOpen_Add(screen);
    ButtonSound(0);
}

// Can be called with no settings open: ScreensOpen_Remove ignores null, and only the button sound
// remains.
void CanvasUIManager::CloseSettings()
{
    Engine::GameObject* open = lastSettingsScreen.Get();
    ScreensOpen_Remove(open);
    if (open != nullptr) Engine::Destroy(open);
    lastSettingsScreen.Reset();
    ButtonSound(1);
}

// No reference is kept, so this does not toggle; a second call stacks another copy, and Escape
// closes them one at a time.
void CanvasUIManager::OpenInstructions()
{
    Engine::GameObject* screen = MakeScreen(InstructionsPrefab, "InstructionsPrefab");
    if (screen == nullptr) return;
    ScreensOpen_Add(screen);
    ButtonSound(0);
}

// Replaces a cooking screen still open instead of toggling it. The new one is returned without
// being stacked, so Escape reaches it only if the caller adds it. Null means the prefab is not
// set.
Engine::GameObject* CanvasUIManager::OpenCookingScreen()
{
    if (Engine::GameObject* open = lastCookingScreen.Get()) Engine::Destroy(open);
    lastCookingScreen.Reset();
    ToggleMoveControls(false);
    Engine::GameObject* screen = MakeScreen(CookingScreen, "CookingScreen");
    lastCookingScreen = screen;
    return screen;
}

// Gives the move controls back even when the screen is already gone, and clears the stack entry if
// a caller made one.
void CanvasUIManager::CloseCookingScreen()
{
    Engine::GameObject* open = lastCookingScreen.Get();
    ScreensOpen_Remove(open);
    if (open != nullptr) Engine::Destroy(open);
    lastCookingScreen.Reset();
    ToggleMoveControls(true);
}

// Opens at most one at a time and stays off the stack. It bypasses MakeScreen, so the prefab's own
// scale and position are not reset.
void CanvasUIManager::OpenPlayerStats()
{
    if (currPlayerStatsScreen) return;
    const Engine::GameObject* prefab = playerStatsScreenPrefab.Get();
    if (!Required(prefab, "playerStatsScreenPrefab")) return;
    currPlayerStatsScreen = Engine::Instantiate(prefab, SceneCanvas.Get(), false);
}

// Returns null when the prefab is unset or carries no UIToast, so callers must check before using
// it. Toasts are not stacked: Escape passes them by and the cursor does not change.
UIToast* CanvasUIManager::OpenToast(const std::string& Title, const std::string& Body, UIToastType::ToastType ToastType)
{
    Engine::GameObject* box = MakeScreen(UIToastPrefab, "UIToastPrefab");
    if (box == nullptr) return nullptr;
    UIToast* toast = box->GetComponent<UIToast>();
    if (toast == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot create toast",
                         "Toast does not contain UIToast component", {}, gameObject()->name);
        return nullptr;
    }
    toast->Initialize(Title, Body, ToastType);
    return toast;
}

// ---- head-up operations ----

void CanvasUIManager::EnableWaterControls()
{
    // Both groups must be set before either is switched, so a missing one cannot leave the pair
    // half changed.
    if (!Required(ButtonsOnWater.Get(), "ButtonsOnWater") || !Required(ButtonsOnLand.Get(), "ButtonsOnLand")) return;
    ButtonsOnWater->SetActive(true);
    ButtonsOnLand->SetActive(false);
}

void CanvasUIManager::EnableLandControls()
{
    if (!Required(ButtonsOnWater.Get(), "ButtonsOnWater") || !Required(ButtonsOnLand.Get(), "ButtonsOnLand")) return;
    ButtonsOnLand->SetActive(true);
    ButtonsOnWater->SetActive(false);
}

// Unlike the water and land switch, the three parts are independent: one that is missing is
// reported and the others still change.
void CanvasUIManager::ToggleMoveControls(bool Enabled)
{
    if (Required(ButtonsOnLand.Get(), "ButtonsOnLand")) ButtonsOnLand->SetActive(Enabled);
    if (Required(ControlButtons.Get(), "ControlButtons")) ControlButtons->SetActive(Enabled);
    if (Required(ChangeCameraViewButton.Get(), "ChangeCameraViewButton")) ChangeCameraViewButton->SetActive(Enabled);
}

void CanvasUIManager::ToggleCenterScreenPointer(bool Enabled)
{
    if (Required(CenterScreenPointer.Get(), "CenterScreenPointer")) CenterScreenPointer->SetActive(Enabled);
}

// Does nothing while an indicator exists, so it can be called repeatedly. The indicator is
// optional, and a missing prefab is not reported.
void CanvasUIManager::ShowAmmoIndicator()
{
    if (currAmmoIndicator) return;
    const Engine::GameObject* prefab = AmmoIndicator.Get();
    if (prefab == nullptr) return;
    Engine::GameObject* made = Engine::Instantiate(prefab, SceneCanvas.Get(), false);
    currAmmoIndicator = made;
    currAmmoIndicatorText = made->GetComponentInChildren<Engine::Text>(true);
}

void CanvasUIManager::HideAmmoIndicator()
{
    if (Engine::GameObject* indicator = currAmmoIndicator.Get()) Engine::Destroy(indicator);
    // Clearing both references at once lets the next ShowAmmoIndicator build a new one and makes
    // updates in between do nothing.
    currAmmoIndicator.Reset();
    currAmmoIndicatorText.Reset();
}

// "12" and "90" show as "12 / 90"; without an indicator the call is ignored.
void CanvasUIManager::UpdateAmmoIndicator(const std::string& numerator, const std::string& denominator)
{
    if (Engine::Text* text = currAmmoIndicatorText.Get()) text->text = numerator + " / " + denominator;
}

void CanvasUIManager::ToggleReloadButton(bool Toggle) { Show(ReloadButton, Toggle); }
void CanvasUIManager::ToggleAimButton(bool Toggle) { Show(AimButton, Toggle); }
void CanvasUIManager::ShowCarStats() { Show(CarStats, true); }
void CanvasUIManager::HideCarStats() { Show(CarStats, false); }

namespace {

// Puts current / maximum on the slider: 30 of 120 gives 0.25. The division is done in double,
// because integer division would give 0 for a partly filled value.
void SetFraction(const Engine::Ref<Engine::Slider>& slider, int current, int maximum)
{
    Engine::Slider* s = slider.Get();
    if (s == nullptr) return;
    // A maximum of 0 would give NaN (or infinity) on the slider.
    s->SetValue(maximum > 0 ? static_cast<float>(static_cast<double>(current) / static_cast<double>(maximum)) : 0.0f);
}

} // namespace

void CanvasUIManager::UpdateCarHealth(int currentCarHealth, int maxCarHealth)
{
    SetFraction(CarHealth, currentCarHealth, maxCarHealth);
}

void CanvasUIManager::UpdateCarFuel(int currentCarFuel, int maxCarFuel) { SetFraction(CarFuel, currentCarFuel, maxCarFuel); }

// Replaces the attachment button, so one exists at a time. The click handler reads the stored
// target when pressed, not when the button was made.
void CanvasUIManager::Set_GunFront(GunAttachment_Interact* gunattachmentInteract)
{
    gunAttachment_Interact = gunattachmentInteract;
    // The old button goes even if no new one can be made, so it cannot stay behind and act on the
    // new target.
    Delete_GunAttachmentInteractButton();
    const Engine::GameObject* prefab = Front_AttachmentButton.Get();
    if (prefab == nullptr) return;
    Engine::GameObject* made = Engine::Instantiate(prefab, SceneCanvas.Get(), false);
    currGunAttachmentButton = made;
    if (Engine::Button* button = made->GetComponentInChildren<Engine::Button>(true))
        button->onClick.AddListener([self = Engine::Ref<CanvasUIManager>(this)] {
            if (self) self->Interact_GunFront();
        });
}

void CanvasUIManager::Delete_GunAttachmentInteractButton()
{
    if (Engine::GameObject* button = currGunAttachmentButton.Get()) Engine::Destroy(button);
    currGunAttachmentButton.Reset();
}

void CanvasUIManager::Interact_GunFront()
{
    // The attachment may have been destroyed while its button was still showing; the click then
    // does nothing.
    if (GunAttachment_Interact* interact = gunAttachment_Interact.Get()) interact->ToggleAttachment();
}

void CanvasUIManager::PlayerStatsNotify()
{
    // Switches the image component, not its object, so the marker's object stays active.
    if (Engine::Image* marker = playerStatsNotif.Get()) marker->SetEnabled(true);
}

void CanvasUIManager::PlayerStatsUnNotify()
{
    if (Engine::Image* marker = playerStatsNotif.Get()) marker->SetEnabled(false);
}

// Shows or hides the target's health bar and sets its values. When hiding, the slider is left
// alone and the two numbers are ignored.
void CanvasUIManager::UpdateTargetHealthStats(bool Enable, float CurrentValue, float MaxValue)
{
    if (!Required(TargetHealthStats.Get(), "TargetHealthStats") ||
        !Required(TargetHealthStatsSlider.Get(), "TargetHealthStatsSlider"))
        return;
    // SetActive is called only on a real change, which suits a caller that updates the bar often.
    if (TargetHealthStats->activeSelf() != Enable) TargetHealthStats->SetActive(Enable);
    if (!Enable) return;
    Engine::Slider* slider = TargetHealthStatsSlider.Get();
    // The maximum first: a value above the old maximum would be cut to it.
    if (slider->maxValue() != MaxValue) slider->SetMaxValue(MaxValue);
    // If the old maximum was 100, a call with 300 of 500 has raised it to 500 by now, so 300
    // arrives whole.
    slider->SetValue(CurrentValue);
}

// Reports a missing radio on each call, not once per field as Required does.
void CanvasUIManager::ToggleRadioPlayer(bool Enabled)
{
    if (Engine::GameObject* radio = RadioPlayerUi.Get()) {
        radio->SetActive(Enabled);
        return;
    }
    Debugging::Print(Debugging::MessageLevel::Error, "Can't toggle radio player UI.", "Radio player UI not set.", {},
                     gameObject()->name);
}

// Skips quietly while the text or the manager is absent, so calling it too early does no harm and
// a later call fills the name in.
void CanvasUIManager::RefreshPlayerNameDisplay()
{
    Engine::Text* text = playerNameText.Get();
    GameplayManager* gameplay = GameplayManager::Instance.Get();
    if (text != nullptr && gameplay != nullptr) text->text = gameplay->CharacterNameLoaded;
}

void CanvasUIManager::ChangeCameraView()
{
    PlayerCamera* camera = PlayersCamera();
    // The text serves as the key for reporting once, so both camera methods share a single report.
    if (!Required(camera, "the player's camera")) return;
    camera->ChangeCameraView();
    ButtonSound(0);
}

void CanvasUIManager::ChangeCameraViewPlayer()
{
    PlayerCamera* camera = PlayersCamera();
    if (!Required(camera, "the player's camera")) return;
    camera->ViewPlayer();
    ButtonSound(0);
}

// ---- drag state ----

void CanvasUIManager::SetSelectedItem(InventoryItemDesc* SelectedItemDesc)
{
    InventoryItemDesc* previous = m_SelectedInvItemDesc.Get();
    // Selecting the same item again does not switch it off first, and passing null just clears the
    // selection.
    if (previous != nullptr && previous != SelectedItemDesc) previous->SetSelectedState(false);
    if (SelectedItemDesc != nullptr) SelectedItemDesc->SetSelectedState(true);
    m_SelectedInvItemDesc = SelectedItemDesc;
}

// The two overloads describe one target of two possible kinds: setting one clears the other, so
// code reading them never finds both.
void CanvasUIManager::SetTargetSlot(InventoryItemDesc* target)
{
    m_SetToSlotDesc = target;
    m_TargetSlotSlot.Reset();
}

void CanvasUIManager::SetTargetSlot(ItemSlotBase* target)
{
    m_SetToSlotDesc.Reset();
    m_TargetSlotSlot = target;
}

// Returns the drag fields to their idle values, with None for slot and garment types and -1 for
// the hotkey and pointer numbers. The highlighted item is not changed here.
void CanvasUIManager::ResetItemDrag()
{
    InitSlot.Reset();
    SetToSlot.Reset();
    initSlot_Desc.Reset();
    m_SetToSlotDesc.Reset();
    pointerDown = false;
    DragTarget = ItemSlotType::None;
    DragInit = ItemSlotType::None;
    ItemGarmentType = ClothingItem::GarmentType::None;
    TargetSlotGarmentType = ClothingItem::GarmentType::None;
    hotKeyIndex = -1;
    dragPointerId = -1;
}

void CanvasUIManager::TogglePcMode() { SetPcMode(!ControlsPcMode); }

// Sets the cursor directly: TogglePcCursorVisibility returns at once when PC mode is off, so it
// could not free the cursor on leaving the mode.
void CanvasUIManager::SetPcMode(bool on)
{
    ControlsPcMode = on;
    Engine::Cursor::SetLockState(on ? Engine::CursorLockMode::Locked : Engine::CursorLockMode::None);
    Engine::Cursor::SetVisible(!on);
}

