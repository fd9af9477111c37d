#pragma once

#include "core/items/IItem.h"
#include "core/types/EquipTypes.h"
#include "core/types/MovementType.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

class PlayerSetup;

// The handler on every equippable item's model: the contract through which the equipment
// controller drives whatever is in hand. The same template is the world item (root with a body,
// child 0 the pick-up descriptor), the model in hand, in a holster and lying dropped.
class IEquipment : public Engine::MonoBehaviour {
    QV_COMPONENT(IEquipment)

public:
    // True: the handler runs its attack itself (no bool "Attack", no forwarded damage events).
    virtual bool IsAttackAnimTriggerOverriden() const { return false; }
    // True: press = aiming pose, release = trigger "AttackTrigger".
    virtual bool IsAttackCanCharge() const { return false; }
    // Normalized time of the attack state at which ExitAttack fires.
    virtual float animPrcntToStartDamageTrigger() const { return 0.3f; }

    virtual void SetItemDescription(std::shared_ptr<IItem> itemDescription);
    virtual void InitializeAsEquipped(PlayerSetup* caller);
    virtual void InitializeAsLocalPlayerEquipment();
    virtual void InitializePeripherals() {}
    virtual void HoldEquipment(Global::Types::EquipTypes::LeftRightHand LeftOrRightHand);
    virtual void StartAttack() { m_IsAttacking = true; }
    virtual void EnterAttack() { m_IsAttacking = true; }
    virtual void StopAttack() { m_IsAttacking = false; }
    virtual void ExitAttack() { m_IsAttacking = false; }

    const std::shared_ptr<IItem>& ItemDescription() const { return m_ItemDescription; }
    void PlaySoundEffect();
    void StopSoundEffect();

    bool IsEquipped() const { return m_IsEquipped; }
    bool IsAttacking() const { return m_IsAttacking; }
    bool IsHeld() const { return _isHeld; }
    int SoundEffectToPlay() const { return _soundEffectToPlay; }
    PlayerSetup* EquipmentOwner() const;

    IItem::ItemType equipmentType = IItem::ItemType::None;
    Global::Types::MovementType::KnockBack knockBackPower = Global::Types::MovementType::KnockBack::None;
    std::vector<std::shared_ptr<Engine::AudioClip>> SoundEffects;
    bool IsSoundEffectLooping = false;

protected:
    Engine::Ref<PlayerSetup> m_EquipmentOwner;
    Engine::Ref<Engine::AudioSource> _audioSource;
    bool m_IsEquipped = false;
    bool m_IsAttacking = false;
    int _soundEffectToPlay = 0;

private:
    std::shared_ptr<IItem> m_ItemDescription;
    bool _isHeld = false;
    int _soundEffectPlayed = -1;
};
