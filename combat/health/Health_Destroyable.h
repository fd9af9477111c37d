#pragma once

#include "combat/health/IHealth.h"
#include "core/types/Common.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <memory>

class BuildingDescription;
class StorageItemDatabase;

// The health of trees, building parts and storage buildings: shared health, breaking at once
// or toppling, the refund of a built part's materials, a tree's wood and a storage's contents.
class Health_Destroyable : public IHealth {
    QV_COMPONENT(Health_Destroyable)

public:
    // Seconds a toppling object stays before it goes.
    static constexpr float ToppleLifetime = 5.0f;
    // Longest chain of shared health followed.
    static constexpr int MaxShareChain = 8;

    bool instantDestroy = false;
    bool parentDestroy = false;
    bool shareHealth = false;
    Engine::Ref<Health_Destroyable> healthReceiver;
    std::shared_ptr<Engine::AudioClip> destroyClip;
    Global::Constants::Common::ObjectType objectType = Global::Constants::Common::ObjectType::None;
    bool isStorage = false;
    Engine::Ref<Engine::Rigidbody> rigidBody;
    Engine::Ref<Engine::Transform> rootTrfm;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<BuildingDescription> buildingDesc;
    Engine::Ref<StorageItemDatabase> storageItemDatabase;
    bool initialized = false;

    void OnEnable() override;
    void Start() override;

    using IHealth::ReceiveDamage;
    bool ReceiveDamage(int Amount, DamageEffect Effect) override;
    void Died() override;

    // Three quarters of each material of the part's recipe, dropped as single items.
    void BuildingItemDrop();
    // Amounts are rounded half to even.
    static int RefundAmount(int requiredAmount);

private:
    // False (reported) when the receivers run in a circle or too far.
    bool CheckShareChain();
};
