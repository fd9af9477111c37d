/*
 * Gives a model in hand the steps that handlers share: taking an item record, becoming equipped,
 * moving under a hand and playing sounds. InitializeAsEquipped sets the owner through which
 * HoldEquipment finds the hand and the audio source that PlaySoundEffect uses, so it must come
 * before both.
 */
#include "combat/equipment/IEquipment.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerSetup.h"
#include "world/spawn/ItemsDescription.h"

#include <exception>
#include <string>
#include <utility>

using Global::Debugging;

void IEquipment::SetItemDescription(std::shared_ptr<IItem> itemDescription)
{
    m_ItemDescription = std::move(itemDescription);
    if (!m_ItemDescription) return;
    equipmentType = m_ItemDescription->itemType;
    // The bare hands have no pick-up descriptor to name.
    if (m_ItemDescription->itemID < 0) return;
    // A failure here only leaves the pick-up descriptor unset, so it is logged and the item itself
    // stays assigned.
    try {
        Engine::Transform* self = transform();
        if (self->childCount() == 0) return;
        if (auto* descriptor = self->GetChild(0)->gameObject()->GetComponent<ItemsDescription>())
            descriptor->ItemDescription = m_ItemDescription;
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't set [ItemsDescription] of [" + gameObject()->name + "]",
                         std::string("An error occured while trying to set ItemDescription's item.\n\n ") + e.what());
    }
}

void IEquipment::InitializeAsEquipped(PlayerSetup* caller)
{
    m_IsEquipped = true;
    m_EquipmentOwner = caller;
    // Physics would otherwise keep moving a model that should follow the hand.
    if (auto* body = gameObject()->GetComponent<Engine::Rigidbody>()) Engine::Destroy(body);
    Engine::Transform* self = transform();
    if (self->childCount() > 0) {
        Engine::GameObject* first = self->GetChild(0)->gameObject();
        // Only a first child that carries the pick-up descriptor is removed; any other first child
        // stays.
        if (first->GetComponent<ItemsDescription>() != nullptr) Engine::Destroy(first);
    }
    self->SetLocalPosition(Engine::Vector3::zero());
    self->SetLocalRotation(Engine::Quaternion::identity());
    _audioSource = gameObject()->GetComponent<Engine::AudioSource>();
    if (IsSoundEffectLooping && _audioSource && !SoundEffects.empty()) {
        _audioSource->SetClip(SoundEffects.front());
        _audioSource->SetLoop(true);
        // Matches the clip just set, so PlaySoundEffect changes it only when another index is
        // asked for.
        _soundEffectPlayed = 0;
    }
}

PlayerSetup* IEquipment::EquipmentOwner() const { return m_EquipmentOwner.Get(); }

void IEquipment::InitializeAsLocalPlayerEquipment() { m_IsEquipped = true; }

// Takes effect once per model: _isHeld is raised before the hand is looked up, so later calls
// return even if no hand was found. The local pose is reset in either case.
void IEquipment::HoldEquipment(Global::Types::EquipTypes::LeftRightHand LeftOrRightHand)
{
    using Hand = Global::Types::EquipTypes::LeftRightHand;
    if (_isHeld) return;
    _isHeld = true;
    PlayerSetup* owner = m_EquipmentOwner.Get();
    Engine::Transform* self = transform();
    if (LeftOrRightHand == Hand::Right || LeftOrRightHand == Hand::Left) {
        Engine::Transform* hand = nullptr;
        if (owner != nullptr)
            hand = LeftOrRightHand == Hand::Right ? owner->CharacterWeaponHolder_R.Get() : owner->CharacterWeaponHolder_L.Get();
        if (hand != nullptr) self->SetParent(hand, false);
    } else {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot hold equipment",
                         std::to_string(static_cast<int>(LeftOrRightHand)) + " not handled.");
    }
    self->SetLocalPosition(Engine::Vector3::zero());
    self->SetLocalRotation(Engine::Quaternion::identity());
}

// A looping source keeps its clip until the index changes, and an index out of range plays the
// current clip again; without looping, such an index plays nothing.
void IEquipment::PlaySoundEffect()
{
    if (!_audioSource || SoundEffects.empty()) return;
    const bool inRange = _soundEffectToPlay >= 0 && _soundEffectToPlay < static_cast<int>(SoundEffects.size());
    if (IsSoundEffectLooping) {
        if (_soundEffectToPlay != _soundEffectPlayed) {
            _soundEffectPlayed = _soundEffectToPlay;
            if (inRange) _audioSource->SetClip(SoundEffects[static_cast<std::size_t>(_soundEffectToPlay)]);
        }
        _audioSource->Play();
    } else if (inRange) {
        _audioSource->PlayOneShot(SoundEffects[static_cast<std::size_t>(_soundEffectToPlay)]);
    }
}

void IEquipment::StopSoundEffect()
{
    // One-shot sounds are left to play out.
    if (_audioSource && IsSoundEffectLooping) _audioSource->Stop();
}
