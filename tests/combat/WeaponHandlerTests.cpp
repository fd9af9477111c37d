/*
 * Drives guns, melee weapons, bows, throwables and tools and checks what they do to ammunition,
 * targets, noise and tips. Typically a test puts an item in the inventory, equips it, fetches the
 * live handler with Held and attacks with StartAttack and StopAttack while Seconds moves time on.
 * Targets stand along the camera's forward direction, and Settle runs between a change of targets
 * and the next attack. Inventory item and handler share one description object, so a change
 * through either is seen by both. Damage arithmetic, map markers, the bow string and the aiming
 * dot are tested without equipment.
 */
#include "WeaponTestWorld.h"

#include "combat/equipment/GadgetMap.h"
#include "combat/equipment/MeleeHandler.h"
#include "combat/equipment/RangedProjectileBowHandler.h"
#include "combat/equipment/RangedProjectileGrenadeHandler.h"
#include "combat/equipment/RangedProjectileTimerHandler.h"
#include "combat/equipment/ToolRefillFuel.h"
#include "combat/equipment/ToolRepairVehicle.h"
#include "combat/projectiles/ProjectileForceController.h"
#include "combat/weapons/LineRendererController.h"
#include "combat/weapons/ObjectTargetting.h"
#include "core/items/FillerItem.h"
#include "core/items/RangedItem.h"
#include "core/items/ToolItem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/PlayerCamera.h"
#include "world/vehicles/CarControlListener.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using TestSupport::WeaponTestWorld;
using Global::Types::MovementType;
using Global::Types::DamageType;

Transform* Cam(PlayerSetup& p) { return p.CharacterCam->playerCamera->transform(); }

// ---- guns ----

class GunTest : public WeaponTestWorld {
protected:
    // Carries and equips a gun with a chosen number of rounds loaded. The ammo is set before
    // EquipItem because equipping checks it against the magazine: a saved 99 in a pistol becomes
    // 12. The result is the handler now in the hand, and a later call replaces it, so fetch it
    // again after each switch.
    GunHandler* HoldGun(const std::string& name, int ammo)
    {
        auto gun = std::static_pointer_cast<GunItem>(Carry(name));
        gun->ammo = ammo;
        equipment->EquipItem(gun);
        return Held<GunHandler>();
    }
    // Press and release with no time between them. A loaded gun fires on the press itself, so this
    // gives one shot at most, and none if the time between shots has not passed since
    // lastTimeFired.
    void Shoot()
    {
        equipment->StartAttack();
        equipment->StopAttack();
    }
    std::shared_ptr<GunItem> GunOf(GunHandler* gun) const { return gun->itemDescription; }
};

TEST_F(GunTest, AShotSpendsOneRoundMakesNoiseAndAPressRightAfterWaits)
{
    GunHandler* gun = HoldGun("Pistol_10mm", 12);
    ASSERT_NE(gun, nullptr);
    equipment->StartAttack();
    EXPECT_EQ(gun->ShotsFired(), 1);
    EXPECT_EQ(GunOf(gun)->ammo, 11);
    EXPECT_EQ(noise->noiseCount, 1);
    EXPECT_FLOAT_EQ(noise->lastNoiseRange, 25.0f);
    equipment->StopAttack();
    // This press comes too early and fires nothing, but it is not lost: the trigger stays down,
    // and the shot follows once timeBetweenShots is over.
    equipment->StartAttack();
    EXPECT_EQ(gun->ShotsFired(), 1) << "the time between shots has not passed";
    Seconds(gun->timeBetweenShots + Step);
    EXPECT_GE(gun->ShotsFired(), 2);
    equipment->StopAttack();
}

TEST_F(GunTest, HoldingTheTriggerFiresAtTheFireRate)
{
    // One second at 0.08 s a shot is 12.5 intervals, so the first shot plus 12 more make 13. The
    // 30 rounds loaded outlast the second, so no reload cuts into the count.
    GunHandler* gun = HoldGun("MP5", 30);
    equipment->StartAttack();
    Seconds(1.0f, 0.02f);
    equipment->StopAttack();
    // 0.08 s between shots counted in 0.02 s physics steps.
    EXPECT_NEAR(gun->ShotsFired(), 13, 1);
    EXPECT_EQ(GunOf(gun)->ammo, 30 - gun->ShotsFired());
}

TEST_F(GunTest, AnEmptyMagazineReloadsFromABoxOrSaysThereIsNone)
{
    GunHandler* gun = HoldGun("Pistol_10mm", 0);
    Shoot();
    EXPECT_EQ(gun->ShotsFired(), 0);
    EXPECT_EQ(tips->LastTitle(), "No more ammo");
    EXPECT_EQ(tips->LastDescription(), "No more ammo for this gun.");
    EXPECT_EQ(gun->SoundEffectToPlay(), 1);

    auto box = std::static_pointer_cast<FillerItem>(Carry("Ammunition_Light"));
    // usedSpace counts the rounds in the box. The magazine takes its 12 and leaves 18, and the
    // rounds move as soon as the reload starts, not when its animation ends.
    box->usedSpace = 30;
    Shoot();
    EXPECT_EQ(GunOf(gun)->ammo, 12);
    EXPECT_EQ(box->usedSpace, 18);
    EXPECT_FALSE(equipment->CanAttack) << "blocked until the reload animation ends";
    EXPECT_TRUE(gun->reloading);
    // The animation event is raised by hand here. Until it arrives the gun stays in the reloading
    // state and the equipment refuses attacks.
    setup->CharacterAnimatorEventHandler->InvokeAction("Reload_End");
    EXPECT_TRUE(equipment->CanAttack);
    EXPECT_FALSE(gun->reloading);

    // The magazine now holds 12 of 12, so this request must stop at the tip and take nothing more
    // from the box.
    equipment->Reload();
    EXPECT_EQ(tips->LastTitle(), "Ammo full");
    EXPECT_EQ(tips->LastDescription(), "Magazine is full. No need to reload");
}

TEST_F(GunTest, KindsWithoutAmmunitionBoxesNeverReload)
{
    // All four kinds of box are carried, so the refusal below comes from the gun's ammunition kind
    // and not from an empty inventory.
    for (const char* name : {"Ammunition_Light", "Ammunition_Heavy", "Ammunition_Shotgun", "Ammunition_Sniper"}) Carry(name);
    for (auto kind : {GunItem::AmmoType::rocket, GunItem::AmmoType::arrow, GunItem::AmmoType::grenade}) {
        GunHandler* gun = HoldGun("Pistol_10mm", 0);
        GunOf(gun)->ammoType = kind;
        // Every round of the loop expects the same title, so the old tip is wiped first; otherwise
        // the second and third kinds could pass on the message of the first.
        tips->ClearAll();
        gun->Reload();
        EXPECT_EQ(GunOf(gun)->ammo, 0);
        EXPECT_EQ(tips->LastTitle(), "No more ammo");
    }
}

TEST_F(GunTest, AShotgunCastsSixRaysTheFirstThroughTheCentre)
{
    GunHandler* gun = HoldGun("Shotgun", 6);
    // The point 640, 360 is the middle of a 1280 by 720 screen. Ray 0 must match it within 1e-4,
    // so one pellet always goes where the player aims, while the direction of the other five is
    // left open.
    const Ray centre = setup->CharacterCam->playerCamera->ScreenPointToRay(Vector3(640.0f, 360.0f, 0.0f));
    Shoot();
    ASSERT_EQ(gun->shootRays.size(), 6u);
    EXPECT_LT((gun->shootRays[0].direction - centre.direction).magnitude(), 1e-4f);
    // The pistol has 12 rounds loaded and casts one ray, so the number of rays belongs to the
    // weapon and not to its ammunition.
    GunHandler* pistol = HoldGun("Pistol_10mm", 12);
    EXPECT_EQ(pistol->shootRays.size(), 1u);
}

TEST_F(GunTest, SavedAttachmentsAreCheckedAndTheSuppressorQuietsTheShot)
{
    auto pistol = std::static_pointer_cast<GunItem>(Carry("Pistol_10mm"));
    // These fields play the part of saved data and are filled in before EquipItem, which is when
    // the handler checks them and builds the attachments. Each is judged alone: the scope and
    // front are refused with an error while the suppressor is still fitted.
    pistol->suppressor = catalogue->GetItemID("Suppressor_Pistol");
    pistol->scope = catalogue->GetItemID("Scope_8x");  // not allowed on a pistol
    pistol->front = 9999;                               // not in the catalogue
    pistol->ammo = 99;
    equipment->EquipItem(pistol);
    GunHandler* gun = Held<GunHandler>();
    EXPECT_EQ(pistol->ammo, 12) << "clamped into the magazine";
    EXPECT_TRUE(gun->CurrSuppressor);
    EXPECT_FALSE(gun->CurrFront);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Cannot load gun attachments"));
    // The built-in sight stays the scope.
    ASSERT_TRUE(gun->CurrScope);
    EXPECT_EQ(gun->CurrScope->gameObject()->name, "IronSight");
    Shoot();
    // The same pistol is heard at 25 without a suppressor, as the first gun test shows, and at 5
    // with one.
    EXPECT_FLOAT_EQ(noise->lastNoiseRange, 5.0f);
}

TEST_F(GunTest, HitsHurtAndLeaveTheirMark)
{
    GunHandler* gun = HoldGun("Pistol_10mm", 12);
    Transform* cam = Cam(*setup);
    AIHealth* zombie = Zombie(cam->position() + cam->forward() * 6.0f);
    const int before = zombie->CurrentHealth();
    Settle();
    // Puts the last shot far into the past, so that the wait between shots cannot swallow this
    // one. The same line comes before the second shot for the same reason.
    gun->lastTimeFired = -100.0f;
    Shoot();
    EXPECT_EQ(zombie->CurrentHealth(), before - GunOf(gun)->damage);
    EXPECT_EQ(CountObjects("Blood(Clone)"), 1);

    // The zombie must go before the wall is tried, since both stand at the same point 6 units
    // ahead.
    Destroy(zombie->gameObject());
    auto* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(cam->position() + cam->forward() * 6.0f);
    wall->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 0.5f});
    Settle();
    gun->lastTimeFired = -100.0f;
    Shoot();
    EXPECT_EQ(CountObjects("Debris(Clone)"), 1);
    // Still the one splash from the zombie: a hit on the wall adds debris and no blood.
    EXPECT_EQ(CountObjects("Blood(Clone)"), 1);
}

// ---- melee ----

TEST(MeleeDamageTest, StrengthScalesAndHalvesRoundToEven)
{
    struct Case { int damage; float multiplier; int expected; };
    // Products ending in a half go to the even neighbour: 15 x 1.5 is 22.5 and gives 22, 13 x 1.5
    // is 19.5 and gives 20. Others round to the nearest, so 32 x 1.2 is 38.4 and gives 38.
    for (const Case& c : {Case{32, 1.0f, 32}, Case{32, 1.2f, 38}, Case{15, 1.5f, 22}, Case{13, 1.5f, 20}, Case{0, 1.2f, 0}})
        EXPECT_EQ(MeleeHandler::ScaledDamage(c.damage, c.multiplier), c.expected) << c.damage << " x " << c.multiplier;
    EXPECT_EQ(MeleeHandler::KnockBackOf(DamageType::MeleeType::Small), MovementType::KnockBack::Light);
    EXPECT_EQ(MeleeHandler::KnockBackOf(DamageType::MeleeType::Medium), MovementType::KnockBack::Medium);
    EXPECT_EQ(MeleeHandler::KnockBackOf(DamageType::MeleeType::Large), MovementType::KnockBack::Hard);
}

class MeleeTest : public WeaponTestWorld {};

// ExitAttack is called directly because that is where the blow lands, so no animation has to run.
// One target at a time stands at the same spot, and each is destroyed before the next.
// SoundEffectToPlay tells the outcomes apart: 0 for a miss, 1 for a living target with health, 2
// for a destroyable one. Blood and debris are never cleared, so their counts add up through the
// test.
TEST_F(MeleeTest, ABlowByTarget)
{
    Hold("Machete");
    auto* blade = Held<MeleeHandler>();
    ASSERT_NE(blade, nullptr);
    EXPECT_FLOAT_EQ(blade->damageMultiplier, 1.0f);
    Transform* cam = Cam(*setup);
    const Vector3 ahead = cam->position() + cam->forward() * 1.0f;

    // A miss still plays the Miss sound.
    blade->ExitAttack();
    EXPECT_EQ(blade->SoundEffectToPlay(), 0);

    AIHealth* zombie = Zombie(ahead);
    const int before = zombie->CurrentHealth();
    Settle();
    blade->ExitAttack();
    EXPECT_EQ(zombie->CurrentHealth(), before - 32);
    EXPECT_EQ(blade->SoundEffectToPlay(), 1);
    EXPECT_EQ(CountObjects("Blood(Clone)"), 1);
    Destroy(zombie->gameObject());

    auto* tree = GameObject::Create("Tree");
    tree->transform()->SetPosition(ahead);
    tree->AddComponent<BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
    auto* wood = tree->AddComponent<Health_Destroyable>();
    wood->healthType = Global::Types::HealthType::HealthTypes::Destroyable;
    Settle();
    blade->ExitAttack();
    EXPECT_EQ(blade->SoundEffectToPlay(), 2);
    EXPECT_EQ(CountObjects("Debris(Clone)"), 1);
    Destroy(tree);

    auto* corpse = GameObject::Create("Corpse");
    corpse->tag = "Enemy";
    corpse->transform()->SetPosition(ahead);
    corpse->AddComponent<BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
    Settle();
    blade->ExitAttack();
    EXPECT_EQ(blade->SoundEffectToPlay(), 0) << "a living tag without health keeps the Miss sound";
    // The second splash joins the one from the zombie, so the Enemy tag alone is enough for blood
    // even though there is no health to hurt.
    EXPECT_EQ(CountObjects("Blood(Clone)"), 2);
}

TEST_F(MeleeTest, FullStrengthHitsHarder)
{
    // The level is raised before the weapon is equipped, so the new handler starts with the
    // multiplier for full strength. At 1.2 the machete's 32 becomes 38.
    stats->Level_Strength = stats->GetStatMaxLevel(PlayerStats::PlayerStatsList::Strength);
    Hold("Machete");
    EXPECT_FLOAT_EQ(Held<MeleeHandler>()->damageMultiplier, 1.2f);
}

// ---- bows and throwables ----

class RangedTest : public WeaponTestWorld {};

// Walks the bow through its whole cycle. A press with no arrow loaded only starts a reload, and
// only a press after Reload_End begins the draw. Force then climbs from MinForce and stops at
// MaxForce, and the release shoots.
TEST_F(RangedTest, TheBowReloadsFirstThenDrawsAndShootsOneArrow)
{
    Hold("Bow");
    auto* bow = Held<RangedProjectileBowHandler>();
    ASSERT_NE(bow, nullptr);
    const int arrowId = bow->itemDescription->ammoID;
    equipment->StartAttack();
    EXPECT_EQ(tips->LastTitle(), "No more ammo");
    equipment->StopAttack();

    inventory->AddItem(arrowId, 3);
    equipment->StartAttack();
    EXPECT_TRUE(bow->IsReloading());
    EXPECT_FALSE(bow->IsCharging());
    equipment->StopAttack();
    setup->CharacterAnimatorEventHandler->InvokeAction("Reload_End");
    EXPECT_TRUE(bow->IsReloaded());
    ASSERT_NE(bow->DisplayedAmmo(), nullptr);

    equipment->StartAttack();
    EXPECT_TRUE(bow->IsCharging());
    // A quarter of a second is part of the way up. After 1.25 s in all the force has reached
    // MaxForce and must stay there, however long the string is held.
    Seconds(0.25f, 0.05f);
    EXPECT_GT(bow->Force, bow->MinForce);
    EXPECT_LT(bow->Force, bow->MaxForce);
    Seconds(1.0f, 0.05f);
    EXPECT_FLOAT_EQ(bow->Force, bow->MaxForce);
    EXPECT_TRUE(equipment->IsAimUnstable());
    equipment->StopAttack();
    // Three arrows less the one shot. The next reload is already running and the count is still 2,
    // so starting a reload takes no arrow.
    EXPECT_EQ(inventory->GetCurrentAmount(catalogue->GetNameByIndex(arrowId)), 2);
    EXPECT_TRUE(inventory->CheckIfItemOwned(catalogue->GetItemID("Bow")));
    EXPECT_TRUE(bow->IsReloading()) << "the next arrow comes at once";
    auto* arrow = GameObject::Find("Projectile_Arrow(Clone)");
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(bow->LRController);
    EXPECT_FALSE(bow->LRController->IsActive());
    // A full draw leaves at the bow's full force: one physics step later the arrow moves at
    // about that impulse over its mass.
    Seconds(0.05f, 0.05f);
    const auto* body = arrow->GetComponent<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->velocity().magnitude(), bow->MaxForce / body->mass(), 0.1f * bow->MaxForce / body->mass());
}

TEST_F(RangedTest, TheLastGrenadeReturnsTheBareHands)
{
    Hold("Grenade", 2);
    equipment->StartAttack();
    equipment->StopAttack();
    // One of two is thrown, and the other stays in the hand without being equipped again.
    EXPECT_EQ(inventory->GetCurrentAmount("Grenade"), 1);
    EXPECT_EQ(equipment->equippedItem->itemName, "Grenade");
    auto* thrown = GameObject::Find("Projectile_Grenade(Clone)");
    ASSERT_NE(thrown, nullptr);
    EXPECT_FLOAT_EQ(thrown->GetComponent<ProjectileForceController>()->Timer, 3.0f);
    Settle();
    equipment->StartAttack();
    equipment->StopAttack();
    EXPECT_FALSE(inventory->CheckIfItemOwned(catalogue->GetItemID("Grenade")));
    // With the last grenade gone there is nothing left to hold, so the equipment must fall back to
    // PunchItem and not keep an item the inventory no longer has.
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem);
}

TEST_F(RangedTest, ATimedThrowKeepsTheFuseLeft)
{
    auto grenade = Carry("Grenade", 3);
    auto* model = Instantiate(Resources::Load<GameObject>("ItemPrefab/Grenade"));
    // The prefab brings the ordinary grenade handler. It is removed and given a frame to go before
    // the timed one is added, so that only one handler works on the model.
    Destroy(model->GetComponent<RangedProjectileGrenadeHandler>());
    Settle(1);
    auto* timer = model->AddComponent<RangedProjectileTimerHandler>();
    // This handler is not run by the equipment, so the test does the steps itself: first the item,
    // then the player's setup, then the attack calls in order.
    timer->SetItemDescription(grenade);
    timer->InitializeAsEquipped(setup);
    timer->StartAttack();
    Seconds(3.0f);
    timer->StopAttack();
    timer->ExitAttack();
    auto* thrown = GameObject::Find("Projectile_Grenade(Clone)");
    ASSERT_NE(thrown, nullptr);
    // The fuse burns in the hand: 3 s held and 7 s left on the projectile make 10 s in all. The
    // tolerance of 0.11 allows for counting in steps.
    EXPECT_NEAR(thrown->GetComponent<ProjectileForceController>()->Timer, 7.0f, 0.11f);
    EXPECT_EQ(inventory->GetCurrentAmount("Grenade"), 2);
}

TEST_F(RangedTest, NothingToThrowUsesNoAmmunition)
{
    auto grenade = std::static_pointer_cast<RangedItem>(Hold("Grenade", 2));
    // With no projectile to create, the throw must not take a grenade from the inventory either,
    // so the count stays at 2.
    Held<RangedProjectileGrenadeHandler>()->itemDescription->projectile = nullptr;
    equipment->StartAttack();
    equipment->StopAttack();
    EXPECT_EQ(inventory->GetCurrentAmount("Grenade"), 2);
}

// ---- tools ----

class ToolTest : public WeaponTestWorld {
protected:
    // Puts a box with the given tag within reach of the tool. Only "Vehicle" gets a
    // CarControlListener; any other tag, such as "FuelTank", returns null, so use the result for
    // cars only. The tag is also the object's name, which lets a test find it again.
    CarControlListener* Car(const char* tag)
    {
        Transform* cam = Cam(*setup);
        auto* object = GameObject::Create(tag);
        object->tag = tag;
        object->transform()->SetPosition(cam->position() + cam->forward() * 1.5f);
        object->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 1.0f});
        Settle();
        return std::string(tag) == "Vehicle" ? object->AddComponent<CarControlListener>() : nullptr;
    }
};

TEST_F(ToolTest, TheFuelCanPoursIntoACarUntilEmpty)
{
    auto can = std::static_pointer_cast<ToolItem>(Hold("FuelCanister"));
    // Two units of charge against an empty tank make the sum exact: each unit adds toolPower to
    // the car. Two seconds are enough to spend both and reach the Empty tip.
    can->toolCurrentValue = 2;
    CarControlListener* car = Car("Vehicle");
    car->carFuel = 0;
    equipment->StartAttack();
    Seconds(2.0f);
    EXPECT_EQ(car->carFuel, 2 * can->toolPower);
    EXPECT_EQ(can->toolCurrentValue, 0);
    EXPECT_EQ(tips->LastTitle(), "Empty");
    EXPECT_EQ(tips->LastDescription(), "Empty. I think I should refill this");
    equipment->StopAttack();
}

TEST_F(ToolTest, TheFuelCanRefillsAtATankAndPoursAtNothingWithoutLoss)
{
    auto can = std::static_pointer_cast<ToolItem>(Hold("FuelCanister"));
    // One unit short of full: pouring at nothing must leave it so, and the tank then adds just
    // that one. Holding on for two seconds must not go past toolMaxValue.
    can->toolCurrentValue = can->toolMaxValue - 1;
    equipment->StartAttack();
    Seconds(1.0f);
    EXPECT_EQ(can->toolCurrentValue, can->toolMaxValue - 1) << "pouring at nothing costs nothing";
    equipment->StopAttack();
    Car("FuelTank");
    equipment->StartAttack();
    Seconds(2.0f);
    EXPECT_EQ(can->toolCurrentValue, can->toolMaxValue);
    EXPECT_NE(tips->LastTitle(), "Empty");
    equipment->StopAttack();
    can->toolCurrentValue = 0;
    // The tank has to go first, or the empty can would refill from it and not report Empty.
    Destroy(GameObject::Find("FuelTank"));
    Settle();
    equipment->StartAttack();
    EXPECT_EQ(tips->LastTitle(), "Empty");
}

TEST_F(ToolTest, TheRepairKitRepairsUpToTheMaximumAndNeverRunsOut)
{
    auto kit = std::static_pointer_cast<ToolItem>(Hold("BlowTorch"));
    const int charge = kit->toolCurrentValue;
    CarControlListener* car = Car("Vehicle");
    // The first repair leaves 1 point missing. The second would overshoot by toolPower - 1, so it
    // must stop at max_CarHealth.
    car->carHealth = car->max_CarHealth - kit->toolPower - 1;
    equipment->StartAttack();
    Seconds(2.0f);
    equipment->StopAttack();
    EXPECT_EQ(car->carHealth, car->max_CarHealth);
    EXPECT_EQ(kit->toolCurrentValue, charge);
}

TEST(MapMarkerTest, WorldPositionsByMap)
{
    struct Case { int map; float ratio; Vector3 expected; };
    for (const Case& c : {Case{0, 4000.0f, {1.0f, 0.5f, 0.3f}}, Case{1, 2000.0f, {2.0f, 1.0f, 0.3f}}, Case{3, 2000.0f, {2.0f, 1.0f, 0.3f}}}) {
        EXPECT_FLOAT_EQ(GadgetMap::MapToWorldRatio(c.map), c.ratio);
        // World x and z become the marker's x and y, each divided by the ratio, and the last
        // argument is its z: on map 0 that is 4000 / 4000 = 1 and 2000 / 4000 = 0.5. The height of
        // 7 is dropped.
        const Vector3 marker = GadgetMap::MarkerPosition({4000.0f, 7.0f, 2000.0f}, c.ratio, 0.3f);
        EXPECT_FLOAT_EQ(marker.x, c.expected.x);
        EXPECT_FLOAT_EQ(marker.y, c.expected.y);
        EXPECT_FLOAT_EQ(marker.z, c.expected.z);
    }
}

// ---- string and aiming dot ----

class RigPartsTest : public TestSupport::EngineFixture {};

TEST_F(RigPartsTest, TheStringKeepsItsShapeAndRefusesUnknownPoints)
{
    auto* bow = GameObject::Create("Bow");
    auto* line = bow->AddComponent<LineRenderer>();
    auto* controller = bow->AddComponent<LineRendererController>();
    controller->LineRenderer = line;
    for (const Vector3& p : {Vector3(0, 1, 0), Vector3(0, 0.5f, 0), Vector3(0, 0, 0)}) {
        auto* point = GameObject::Create("Point");
        point->transform()->SetParent(bow->transform(), false);
        point->transform()->SetLocalPosition(p);
        controller->LinePointsBinding.push_back(point->transform());
    }
    auto* hand = GameObject::Create("Hand");
    hand->transform()->SetPosition({0.0f, 0.5f, -0.4f});
    // There are three points, so 0 to 2 are valid. The value 3 tests the edge just past the end,
    // and a refused index must leave the hand without children.
    for (int bad : {5, 3, -1}) controller->SetPointBindingParent(bad, hand->transform());
    EXPECT_EQ(hand->transform()->childCount(), 0u);
    controller->SetPointBindingParent(1, hand->transform());
    controller->StartAutoUpdate();
    Frames(1);
    EXPECT_LT((line->GetPosition(1) - Vector3(0.0f, 0.5f, -0.4f)).magnitude(), 1e-4f);
    controller->StopAutoUpdate();
    // The line falls back to stored local positions. Binding point 1 to the hand changed its
    // stored value to zero, so it does not return to the 0, 0.5, 0 it was built with.
    EXPECT_LT(line->GetPosition(1).magnitude(), 1e-4f) << "the middle point's default is the hand's local zero";
}

TEST_F(RigPartsTest, TheDotNeedsAMaskAndPlayStartsOneRoutine)
{
    auto* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    wall->AddComponent<BoxCollider>()->SetSize({4.0f, 4.0f, 0.2f});
    auto* laser = GameObject::Create("Laser");
    auto* targetting = laser->AddComponent<ObjectTargetting>();
    auto* dot = GameObject::Create("Dot");
    auto* move = laser->AddComponent<TargettingMoveToTarget>();
    move->ObjectToMove = dot->transform();
    targetting->Commands.push_back(move);
    targetting->TargettingOrigin = laser->transform();
    // TargetMask is not set yet, so the wall is not hit and the move command leaves the dot at the
    // origin.
    targetting->Play();
    Frames(2);
    EXPECT_LT(dot->transform()->position().magnitude(), 1e-4f) << "no layer: the dot stays";
    targetting->TargetMask = 1u;
    // Play is called again without a Stop, and the count of 1 shows that a second routine does not
    // run beside the first.
    targetting->Play();
    EXPECT_EQ(targetting->RunningCoroutineCount(), 1u);
    Frames(2);
    // The wall's centre is at z 5 and it is 0.2 thick, so its near face, where the dot lands, is
    // at 5 - 0.1 = 4.9.
    EXPECT_NEAR(dot->transform()->position().z, 4.9f, 1e-3f);
    targetting->Stop();
    EXPECT_FALSE(targetting->IsTargetting());
}

} // namespace
