/*
 * Spends ammunition and launches projectiles for items used from the hand. A handler is given its
 * item and then its owner, whose camera it keeps for aiming. When the attack exits, the projectile
 * version checks CanLaunch, takes one unit through ReduceAmmo and spawns the projectile.
 * Subclasses steer the launch beforehand through the shared Force and _triggerTimerOffset fields.
 */
#include "combat/equipment/RangedHandler.h"

#include "combat/equipment/PlayerEquipment.h"
#include "combat/equipment/RangedProjectileHandler.h"
#include "combat/projectiles/ProjectileForceController.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "core/types/Common.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/PlayerSetup.h"

#include <utility>

using Global::Constants::Common;

void RangedHandler::SetItemDescription(std::shared_ptr<IItem> item)
{
    // The base gets its copy first, because the cast below moves the pointer away. An item of
    // another class leaves itemDescription as it was.
    IEquipment::SetItemDescription(item);
    if (item && item->IsTypeOf(IItem::ClassType::RangedItem)) itemDescription = std::static_pointer_cast<RangedItem>(std::move(item));
}

void RangedHandler::InitializeAsEquipped(PlayerSetup* caller)
{
    IEquipment::InitializeAsEquipped(caller);
    if (caller != nullptr)
        if (PlayerCamera* camera = caller->CharacterCam.Get()) _cameraTrfm = camera->camTrfm;
}

// Spends a unit without launching anything; launching starts with RangedProjectileHandler.
void RangedHandler::ExitAttack()
{
    m_IsAttacking = false;
    ReduceAmmo();
}

Engine::GameObject* RangedHandler::TriggerHitParticle(const Engine::Vector3& WorldPosition)
{
    if (!HitParticle) return nullptr;
    return Engine::Instantiate(HitParticle.Get(), WorldPosition, Engine::Quaternion::identity());
}

void RangedHandler::ReduceAmmo()
{
    ItemDatabase* database = ItemDatabase::Instance.Get();
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    if (database == nullptr || inventory == nullptr || !itemDescription) return;
    const int ammoID = itemDescription->ammoID;
    const std::shared_ptr<IItem> ammo = database->GetItem(ammoID);
    if (!ammo) return;
    // Filler ammunition is drawn from used filler space, stackable ammunition from its stack. Any
    // other kind returns early with nothing taken and no refresh.
    if (ammo->IsTypeOf(IItem::ClassType::FillerItem)) {
        inventory->GetAndRemoveFillerUsedSpace(ammoID, 1, true);
    } else if (ammo->isStackable) {
        inventory->RemoveItem(ammoID, 1);
        // An item with itemID equal to ammoID is its own ammunition, so using the last one must
        // also empty the hand. With two owned, the first throw leaves it equipped and the second
        // unequips it.
        if (itemDescription->itemID == ammoID && !inventory->CheckIfItemOwned(ammoID))
            if (PlayerSetup* owner = m_EquipmentOwner.Get())
                if (PlayerEquipment* equipment = owner->CharacterEquipment.Get()) equipment->UnequipItem();
    } else {
        return;
    }
    // The screen and the carried weight follow every throw.
    inventory->UpdateUI();
    inventory->RaiseOverEncumberedEvent();
}

void RangedProjectileHandler::InitializeAsEquipped(PlayerSetup* caller)
{
    RangedHandler::InitializeAsEquipped(caller);
    // Without an assigned anchor, projectiles start at the handler's own transform.
    if (!ProjectileAnchor) ProjectileAnchor = transform();
}

void RangedProjectileHandler::ExitAttack()
{
    m_IsAttacking = false;
    if (!CanLaunch()) return;
    ReduceAmmo();
    LaunchProjectile();
}

// The projectile appears at the anchor but turns and flies along the camera's aim; without a
// camera the anchor supplies both. Returns null when there is no item or template.
Engine::GameObject* RangedProjectileHandler::LaunchProjectile()
{
    if (!CanLaunch()) return nullptr;
    const Engine::Transform* anchor = ProjectileAnchor ? ProjectileAnchor.Get() : transform();
    const Engine::Transform* camera = _cameraTrfm.Get();
    const Engine::Quaternion rotation = camera != nullptr ? camera->rotation() : anchor->rotation();
    Engine::GameObject* projectile = Engine::Instantiate(itemDescription->projectile.Get(), anchor->position(), rotation);
    // Nothing of the thrower's own body may set the projectile off.
    if (PlayerSetup* owner = m_EquipmentOwner.Get()) {
        // Falls back to the top of the owner's hierarchy, so colliders outside the owner's own
        // branch are covered too.
        const Engine::Transform* root = owner->CharacterRoot ? owner->CharacterRoot.Get() : owner->transform()->root();
        const auto own = root->gameObject()->GetComponentsInChildren<Engine::Collider>(true);
        for (Engine::Collider* mine : projectile->GetComponentsInChildren<Engine::Collider>(true))
            for (Engine::Collider* theirs : own) Engine::Physics::IgnoreCollision(mine, theirs, true);
    }
    if (auto* controller = projectile->GetComponent<ProjectileForceController>()) {
        // The offset is zero or negative after a held fuse: a TriggerTimer of 10 with an offset of
        // -3 leaves 7 seconds.
        controller->Timer = TriggerTimer + _triggerTimerOffset;
        const Engine::Vector3 origin = camera != nullptr ? camera->position() : anchor->position();
        const Engine::Vector3 direction = camera != nullptr ? camera->forward() : anchor->forward();
        controller->FireProjectile(itemDescription->damage, Force, origin, direction, 1000.0f, Common::ShootableMask.value, nullptr);
        controller->TogglePeripherals(true);
    }
    Engine::Destroy(projectile, ProjectileLifetime);
    return projectile;
}
