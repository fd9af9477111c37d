#pragma once

#include "core/items/ClothingItem.h"
#include "core/items/IItem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/items/InventoryItemDesc.h"
#include "ui/items/ItemSlotBase.h"
#include "ui/canvas/ItemSlotType.h"
#include "ui/widgets/UIToastType.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Declared only: a source that also needs the engine's text formatting cannot include both
// headers named Text.
namespace Engine {
class Text;
}
class GunAttachment_Interact;
class StorageDatabaseBase;
class UIToast;

// The game canvas hub: the open-screen stack with pause and resume, the screens it makes, the
// head-up indicators, Escape and B, the pause on loss of focus and the grids' drag state.
// The newest hub is Instance; callers test it.
class CanvasUIManager : public Engine::MonoBehaviour {
    QV_COMPONENT(CanvasUIManager)

public:
    using ItemSlotType = CanvasItemSlotType;

    static Engine::Ref<CanvasUIManager> Instance;
    // Keyboard-and-mouse mode: the cursor is unlocked while a screen is open, locked otherwise.
    static inline bool ControlsPcMode = false;

    // ---- references set in the template ----
    Engine::Ref<Engine::Transform> SceneCanvas;
    Engine::Ref<Engine::RectTransform> JoyStickAreaTrfm;
    Engine::Ref<Engine::GameObject> JoyStickArea;
    Engine::Ref<Engine::GameObject> CarControlUI;
    Engine::Ref<Engine::GameObject> CarUnmountUI;
    Engine::Ref<Engine::GameObject> ControlButtons;
    Engine::Ref<Engine::GameObject> PickUpButton;
    Engine::Ref<Engine::GameObject> ChangeCameraViewButton;
    Engine::Ref<Engine::GameObject> ButtonsOnLand;
    Engine::Ref<Engine::GameObject> ButtonsOnWater;
    Engine::Ref<Engine::GameObject> PauseScreen;
    Engine::Ref<Engine::GameObject> SettingsScreen;
    Engine::Ref<Engine::GameObject> InstructionsPrefab;
    Engine::Ref<Engine::GameObject> InventoryPrefab;
    Engine::Ref<Engine::GameObject> CookingScreen;
    Engine::Ref<Engine::GameObject> playerStatsScreenPrefab;
    Engine::Ref<Engine::GameObject> UIToastPrefab;
    std::shared_ptr<Engine::AudioClip> inventoryClip;
    Engine::Ref<Engine::GameObject> CenterScreenPointer;
    Engine::Ref<Engine::GameObject> AmmoIndicator;
    Engine::Ref<Engine::GameObject> Front_AttachmentButton;
    Engine::Ref<Engine::GameObject> ReloadButton;
    Engine::Ref<Engine::GameObject> AimButton;
    Engine::Ref<Engine::GameObject> CarStats;
    Engine::Ref<Engine::Slider> CarHealth;
    Engine::Ref<Engine::Slider> CarFuel;
    Engine::Ref<Engine::Image> playerStatsNotif;
    Engine::Ref<Engine::Text> playerNameText;
    Engine::Ref<Engine::GameObject> TargetHealthStats;
    Engine::Ref<Engine::Slider> TargetHealthStatsSlider;
    Engine::Ref<Engine::GameObject> RadioPlayerUi;
    // Buttons bound when the hub wakes (template clicks are not copied): the camera-view
    // button's own Button to ChangeCameraView, these to OpenInventory and the pause toggle.
    Engine::Ref<Engine::Button> InventoryButton;
    Engine::Ref<Engine::Button> PauseButton;

    // ---- run-time state ----
    Engine::Ref<Engine::AudioSource> myAudioSource;
    // Oldest first, top last.
    std::vector<Engine::Ref<Engine::GameObject>> screensOpen;
    Engine::Ref<Engine::GameObject> currPauseScreen;
    Engine::Ref<Engine::GameObject> lastSettingsScreen;
    Engine::Ref<Engine::GameObject> lastInventory;
    Engine::Ref<Engine::GameObject> lastCookingScreen;
    Engine::Ref<Engine::GameObject> currPlayerStatsScreen;
    Engine::Ref<Engine::GameObject> currAmmoIndicator;
    Engine::Ref<Engine::Text> currAmmoIndicatorText;
    Engine::Ref<Engine::GameObject> currGunAttachmentButton;
    Engine::Ref<GunAttachment_Interact> gunAttachment_Interact;
    Engine::Ref<Engine::GameObject> currCraftingTableScreen;

    // ---- drag and drop state of the grids ----
    Engine::Ref<StorageDatabaseBase> currentStorageItemDatabase;
    Engine::Ref<ItemSlotBase> InitSlot;
    Engine::Ref<ItemSlotBase> SetToSlot;
    Engine::Ref<InventoryItemDesc> initSlot_Desc;
    bool pointerDown = false;
    ItemSlotType DragTarget = ItemSlotType::None;
    ItemSlotType DragInit = ItemSlotType::None;
    std::shared_ptr<IItem> selectedPlayerItem;
    ClothingItem::GarmentType ItemGarmentType = ClothingItem::GarmentType::None;
    ClothingItem::GarmentType TargetSlotGarmentType = ClothingItem::GarmentType::None;
    int hotKeyIndex = -1;
    // The pointer whose press started the drag: one drag at a time, other pointers are ignored.
    int dragPointerId = -1;
    bool AcceptsPointer(int pointerId) const { return !pointerDown || pointerId == dragPointerId; }

    InventoryItemDesc* setToSlot_Desc() const { return m_SetToSlotDesc.Get(); }
    ItemSlotBase* targetSlot_Slot() const { return m_TargetSlotSlot.Get(); }
    InventoryItemDesc* SelectedInvItemDesc() const { return m_SelectedInvItemDesc.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    // Logs the stack and time scale whenever either changed during the frame.
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;

    // ---- screen stack and pause ----
    void ScreensOpen_Add(Engine::GameObject* screen);
    void ScreensOpen_Remove(Engine::GameObject* screen);
    void TogglePcCursorVisibility(bool Value);
    void DestroyLastScreen();
    void PauseNow(bool inputBool);
    // A toggle: pauses exactly when no pause screen is open.
    void PauseNow();
    void OpenInventory();
    void OpenSettings();
    void CloseSettings();
    void OpenInstructions();
    Engine::GameObject* OpenCookingScreen();
    void CloseCookingScreen();
    void OpenPlayerStats();
    UIToast* OpenToast(const std::string& Title, const std::string& Body, UIToastType::ToastType ToastType);

    // ---- head-up operations ----
    void EnableWaterControls();
    void EnableLandControls();
    void ToggleMoveControls(bool Enabled);
    void ToggleCenterScreenPointer(bool Enabled);
    void ShowAmmoIndicator();
    void HideAmmoIndicator();
    void UpdateAmmoIndicator(const std::string& numerator, const std::string& denominator);
    void ToggleReloadButton(bool Toggle);
    void ToggleAimButton(bool Toggle);
    void ShowCarStats();
    void HideCarStats();
    // A maximum of 0 or less shows an empty slider.
    void UpdateCarHealth(int currentCarHealth, int maxCarHealth);
    void UpdateCarFuel(int currentCarFuel, int maxCarFuel);
    void Set_GunFront(GunAttachment_Interact* gunattachmentInteract);
    void Delete_GunAttachmentInteractButton();
    void Interact_GunFront();
    void PlayerStatsNotify();
    void PlayerStatsUnNotify();
    void UpdateTargetHealthStats(bool Enable, float CurrentValue, float MaxValue);
    void ToggleRadioPlayer(bool Enabled);
    void RefreshPlayerNameDisplay();
    void ChangeCameraView();
    void ChangeCameraViewPlayer();
    static void TogglePcMode(bool Value) { ControlsPcMode = Value; }
    // Switches PC mode and locks or frees the cursor to match.
    void TogglePcMode();
    void SetPcMode(bool on);

    // ---- drag state ----
    void SetSelectedItem(InventoryItemDesc* SelectedItemDesc);
    void SetTargetSlot(InventoryItemDesc* target);
    void SetTargetSlot(ItemSlotBase* target);
    void ResetItemDrag();

private:
    void PurgeDestroyedScreens();
    bool Contains(const Engine::GameObject* screen) const;
    static void ButtonSound(int index);
    void PlayInventoryClip();
    Engine::GameObject* MakeScreen(const Engine::Ref<Engine::GameObject>& prefab, const char* field);
    // Reports a missing required reference once per field; false when it is missing.
    bool Required(const Engine::Object* reference, const char* field);
    void PauseNowUnguarded(bool inputBool);
    void ReportStackChange();

    Engine::Ref<InventoryItemDesc> m_SetToSlotDesc;
    Engine::Ref<ItemSlotBase> m_TargetSlotSlot;
    Engine::Ref<InventoryItemDesc> m_SelectedInvItemDesc;
    std::set<std::string> m_ReportedMissing;
    std::vector<const Engine::GameObject*> m_ReportedStack;
    float m_ReportedTimeScale = 1.0f;
};
