#pragma once

#include "HealthTestWorld.h"

#include "combat/equipment/GunHandler.h"
#include "combat/equipment/IEquipment.h"
#include "combat/equipment/PlayerEquipment.h"
#include "combat/health/AIHealth.h"
#include "combat/health/Health_Destroyable.h"
#include "combat/noise/NoiseBroadcastManager.h"
#include "content/ItemContent.h"
#include "content/WeaponContent.h"
#include "core/data/ItemDatabase.h"
#include "core/items/GunItem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Screen.h"

#include <memory>
#include <string>

namespace TestSupport {

// The player template holding items of the game's own catalogue, with its inventory, the noise
// service and the tooltips.
class WeaponTestWorld : public HealthTestWorld {
protected:
    void SetUp() override
    {
        HealthTestWorld::SetUp();
        Engine::Screen::Reset(1280, 720);
        Content::RegisterWeaponContent();
        Content::RegisterItemContent();
        catalogue = Engine::GameObject::Create("Databases")->AddComponent<ItemDatabase>();
        noise = Engine::GameObject::Create("Noise")->AddComponent<NoiseBroadcastManager>();
        SpawnPlayer();
        equipment = setup->CharacterEquipment.Get();
        inventory = setup->GetComponent<PlayerItemsDatabase>();
        inventory->InitializeItemPlaceholders();
        PlayerItemsDatabase::Instance = inventory;
    }

    // A catalogue copy of the named item, `amount` units.
    std::shared_ptr<IItem> Item(const std::string& name, int amount = 1) const
    {
        auto item = catalogue->GetItem(std::string_view(name));
        if (item) item->currentAmount = amount;
        return item;
    }

    // Adds the named item to the inventory and answers the record in its slot.
    std::shared_ptr<IItem> Carry(const std::string& name, int amount = 1)
    {
        auto item = Item(name, amount);
        EXPECT_TRUE(inventory->AddItem(item, true)) << name;
        for (const auto& slot : inventory->CurrentItems())
            if (slot && slot->itemName == name) return slot;
        return nullptr;
    }

    // Carries the named item and takes it in hand.
    std::shared_ptr<IItem> Hold(const std::string& name, int amount = 1)
    {
        auto item = Carry(name, amount);
        equipment->EquipItem(item);
        return item;
    }

    template <class T = IEquipment>
    T* Held() const
    {
        return dynamic_cast<T*>(equipment->currEquipment.Get());
    }

    bool AnimBool(const char* name) const { return setup->CharacterAnimEventsCaller->GetAnimationBool(name); }

    // A zombie-like body: a box collider with living health in front of the camera.
    AIHealth* Zombie(const Engine::Vector3& position)
    {
        auto* body = Engine::GameObject::Create("Zombie");
        body->tag = "Enemy";
        body->transform()->SetPosition(position);
        body->AddComponent<Engine::BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
        auto* h = body->AddComponent<AIHealth>();
        h->healthType = Global::Types::HealthType::HealthTypes::Zombie;
        h->maxHealth = 1000;
        h->SetCurrentHealth(1000);
        return h;
    }

    // Lets the physics world see new colliders and the deferred destructions happen.
    void Settle(int frames = 2) { Seconds(Step * static_cast<float>(frames)); }

    ItemDatabase* catalogue = nullptr;
    NoiseBroadcastManager* noise = nullptr;
    PlayerEquipment* equipment = nullptr;
    PlayerItemsDatabase* inventory = nullptr;
};

} // namespace TestSupport
