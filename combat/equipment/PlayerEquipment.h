#pragma once

#include "core/items/IItem.h"
#include "core/items/MeleeItem.h"
#include "core/types/EquipTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <vector>

class IEquipment;
class GunHandler;
class PlayerSetup;

// The local player's held-item controller: exactly one item is in hand (the bare hands stand
// for none). It instantiates the item's model, drives the model's handler through the attack
// cycle from the attack input and the attack animation's damage events, and runs the reload,
// the aim view, the crosshair and the holster models.
class PlayerEquipment : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerEquipment)

public:
    // The moment a stamina check is made.
    enum class AttackTriggerType { StartAttack = 0, StopAttack = 1, TriggerDamage = 2, TriggerStop = 3 };

    Engine::Ref<PlayerSetup> _playerSetup;
    Engine::Ref<Engine::GameObject> PunchPrefab;
    // The bare hands; stands for "nothing in hand".
    std::shared_ptr<MeleeItem> PunchItem;
    std::shared_ptr<IItem> equippedItem;
    IItem::ItemType equippedWeaponType = IItem::ItemType::None;
    std::shared_ptr<Engine::AudioClip> equipSound;
    // 0: gun crosshair, 1: shotgun crosshair.
    std::vector<Engine::Ref<Engine::GameObject>> Crosshairs;
    Engine::Ref<IEquipment> currEquipment;
    Engine::Ref<Engine::Transform> currEquipmentTrfm;

    bool CanAttack = false;
    // Attack input held; aim (scope) view on. Player movement and the camera read both.
    bool IsAttacking = false;
    bool IsAiming = false;

    void Initialize(PlayerSetup* playerManager);
    // An empty argument means the bare hands.
    void EquipItem(std::shared_ptr<IItem> playerItem);
    void UnequipItem();

    void Update() override;

    void StartAttack();
    void StopAttack();
    void TriggerDamage();
    void TriggerStopDamage();

    void Reload();
    void ReloadNow();
    void ReloadDone();
    void ScopeAim();
    void ExitAim();
    void ToggleAimInstability(bool Toggle);

    void SetWeaponHolster(Global::Types::EquipTypes::EquipType EquipType, const std::shared_ptr<IItem>& Item);
    Engine::Transform* RemoveWeaponHolster(Global::Types::EquipTypes::EquipType EquipType);
    // The weapon hanging in a holster, none when empty.
    std::shared_ptr<IItem> HolsteredItem(Global::Types::EquipTypes::EquipType EquipType) const;
    void ToggleWeaponHolsters(Global::Types::EquipTypes::EquipType EquippedItem);

    bool IsAimUnstable() const { return _isAimUnstable; }
    Engine::GameObject* CurrentScopeScreen() const { return _currScopeScreen.Get(); }
    // How often the reload and aim inputs reached the controller.
    int ReloadRequests() const { return m_ReloadRequests; }
    int AimRequests() const { return m_AimRequests; }

private:
    void SetUpItem(const std::shared_ptr<IItem>& playerItem);
    void SetUpModel(Engine::GameObject* model);
    void RemoveItemHeld();
    void RemoveItemHeld(Engine::Transform* HandTransform);
    bool IsStaminaDepleted(AttackTriggerType type);
    void EnableCrossHair();
    void EnableCrossHair(const Engine::Ref<Engine::GameObject>& ScopePrefab);
    void DisableCrossHair();
    void ToggleCenterScreenPointer(bool Enable);
    void ShowWeaponHolster(Global::Types::EquipTypes::EquipType EquipType);
    void HideWeaponHolster(Global::Types::EquipTypes::EquipType EquipType);
    void ShowOverlay(const Engine::GameObject* templ);
    bool IsOnWaterOrRiding() const;
    bool IsRefused(const IItem& item) const;
    void SetAnimatorTrigger(const char* name);
    void SetAnimatorBool(const char* name, bool value);

    bool _isAimUnstable = false;
    Engine::Ref<Engine::AudioSource> _audioSource;
    Engine::Ref<Engine::GameObject> _currScopeScreen;
    Engine::Ref<GunHandler> _gunEqpHdlr;
    int m_ReloadRequests = 0;
    int m_AimRequests = 0;
    std::shared_ptr<IItem> m_Holstered[2];
};
