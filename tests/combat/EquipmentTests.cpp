/*
 * Follows held items from their handler components and templates to being equipped, used and
 * holstered by the player. Most tests put an item in hand with Hold and then call the steps of an
 * attack themselves: press, damage point, end of damage, release. The handler's answers decide
 * which of these steps reach it and which animation flags are set. The tests share the world's
 * player, catalogue, inventory and equipment controller through their fixture, and they let the
 * world settle before they count models, since a replaced model does not vanish at once.
 */
#include "WeaponTestWorld.h"

#include "combat/equipment/AttachmentHandler.h"
#include "combat/equipment/ClothingHandler.h"
#include "combat/equipment/ConsumableHandler.h"
#include "combat/equipment/FillerHandler.h"
#include "combat/equipment/GadgetMap.h"
#include "combat/equipment/IGadget.h"
#include "combat/equipment/ITool.h"
#include "combat/equipment/MaterialHandler.h"
#include "combat/equipment/MeleeHandler.h"
#include "combat/equipment/RangedProjectileBowHandler.h"
#include "combat/equipment/RangedProjectileGrenadeHandler.h"
#include "combat/equipment/RangedProjectileSmokeGrenadeHandler.h"
#include "combat/equipment/RangedProjectileTimerHandler.h"
#include "combat/equipment/ToolRefillFuel.h"
#include "combat/equipment/ToolRepairVehicle.h"
#include "core/items/ConsumableItem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/clothing/PlayerClothing.h"
#include "world/building/BuildingMode.h"
#include "world/building/PlayerBuilding.h"
#include "world/building/PlayerItemPlacing.h"
#include "world/spawn/ItemsDescription.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Engine;
using TestSupport::WeaponTestWorld;

// One row of the handler table. It holds a function instead of a handler because the rows are
// built when the tests are registered, before a fixture has set up the engine in which objects can
// be created.
struct AnswerCase {
    const char* name;
    std::function<IEquipment*(GameObject*)> make;
    bool overrides;
    bool charges;
    float damagePoint;
};

// The answers depend on the handler alone, so the plain engine fixture is enough and no player is
// spawned.
class HandlerAnswersTest : public TestSupport::EngineFixture, public ::testing::WithParamInterface<AnswerCase> {};

// Hides the concrete type behind one signature, so that handlers of different classes fit in the
// same table. The base class can be used as T as well, which gives the row of default answers.
template <class T>
std::function<IEquipment*(GameObject*)> Make()
{
    return [](GameObject* go) -> IEquipment* { return go->AddComponent<T>(); };
}

TEST_P(HandlerAnswersTest, TellTheControllerHowTheirAttackRuns)
{
    const AnswerCase& c = GetParam();
    IEquipment* handler = c.make(GameObject::Create("Model"));
    EXPECT_EQ(handler->IsAttackAnimTriggerOverriden(), c.overrides);
    EXPECT_EQ(handler->IsAttackCanCharge(), c.charges);
    EXPECT_FLOAT_EQ(handler->animPrcntToStartDamageTrigger(), c.damagePoint);
}

// The Base row shows what a handler answers when it changes nothing: no override, no charging,
// 0.3. Bow and grenades both override and charge, while Timer charges but leaves the trigger to
// the animation. The last argument turns the row's name into the test's name, so names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    EveryHandler, HandlerAnswersTest,
    ::testing::Values(AnswerCase{"Base", Make<IEquipment>(), false, false, 0.3f},
                      AnswerCase{"Attachment", Make<AttachmentHandler>(), false, false, 0.3f},
                      AnswerCase{"Filler", Make<FillerHandler>(), false, false, 0.3f},
                      AnswerCase{"Material", Make<MaterialHandler>(), false, false, 0.3f},
                      AnswerCase{"Consumable", Make<ConsumableHandler>(), false, false, 0.9f},
                      AnswerCase{"Clothing", Make<ClothingHandler>(), false, false, 0.3f},
                      AnswerCase{"Gun", Make<GunHandler>(), true, false, 0.3f},
                      AnswerCase{"Melee", Make<MeleeHandler>(), false, false, 0.5f},
                      AnswerCase{"MeleePointForward", Make<MeleePointForwardHandler>(), false, false, 0.5f},
                      AnswerCase{"Bow", Make<RangedProjectileBowHandler>(), true, true, 0.73f},
                      AnswerCase{"Grenade", Make<RangedProjectileGrenadeHandler>(), true, true, 0.73f},
                      // Thrown like the grenade: one press, one launch.
                      AnswerCase{"SmokeGrenade", Make<RangedProjectileSmokeGrenadeHandler>(), true, true, 0.73f},
                      AnswerCase{"Timer", Make<RangedProjectileTimerHandler>(), false, true, 0.73f},
                      AnswerCase{"Gadget", Make<IGadget>(), false, false, 0.3f},
                      AnswerCase{"Map", Make<GadgetMap>(), false, false, 0.3f},
                      AnswerCase{"Tool", Make<ITool>(), false, false, 0.3f},
                      AnswerCase{"FuelCan", Make<ToolRefillFuel>(), true, true, 0.3f},
                      AnswerCase{"RepairKit", Make<ToolRepairVehicle>(), true, true, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the game's item templates ----

class ItemTemplatesTest : public WeaponTestWorld {};

TEST_F(ItemTemplatesTest, EveryCatalogueItemHasItsHeldLayout)
{
    using C = IItem::ClassType;
    for (const auto& item : catalogue->items) {
        // The catalogue may have empty slots and null items; they have no template to look at.
        if (!item || item->IsNull()) continue;
        // Building items have a test of their own below, and plant items are not held to this
        // layout.
        if (item->IsTypeOf(C::BuildingItem) || item->IsTypeOf(C::PlantItem)) continue;
        SCOPED_TRACE(item->itemName);
        // The template is found by the item's name, so renaming one without the other breaks the
        // lookup.
        GameObject* templ = Resources::Load<GameObject>("ItemPrefab/" + item->itemName);
        // The lines below use the template, so a missing one ends the whole test here and later
        // items stay unchecked. The EXPECT checks let the loop go on.
        ASSERT_NE(templ, nullptr);
        EXPECT_NE(templ->GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(templ->GetComponent<AudioSource>(), nullptr);
        // Guards the access to the first child. The description is looked for on that child and
        // not on the root, so the order of the children matters.
        ASSERT_GT(templ->transform()->childCount(), 0u);
        EXPECT_NE(templ->transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>(), nullptr);
        // Asking for the base type finds whichever handler the template carries; the switch then
        // checks that its kind fits the item's class.
        IEquipment* handler = templ->GetComponent<IEquipment>();
        ASSERT_NE(handler, nullptr);
        switch (item->classType) {
        case C::GunItem: {
            auto* gun = dynamic_cast<GunHandler*>(handler);
            ASSERT_NE(gun, nullptr);
            // The rate of fire is stored twice, in the item and in its template, and the two must
            // agree.
            EXPECT_FLOAT_EQ(gun->timeBetweenShots, static_cast<GunItem&>(*item).fireRate);
            EXPECT_TRUE(gun->ScopeParent && gun->FrontParent && gun->SuppressorParent);
            EXPECT_TRUE(gun->bloodPrefab && gun->debrisPrefab);
            EXPECT_EQ(gun->SoundEffects.size(), 3u);
            break;
        }
        case C::MeleeItem: EXPECT_NE(dynamic_cast<MeleeHandler*>(handler), nullptr); break;
        // The common base is enough here, as bows and thrown items use different handlers derived
        // from it.
        case C::RangedItem: EXPECT_NE(dynamic_cast<RangedProjectileHandler*>(handler), nullptr); break;
        case C::ToolItem: EXPECT_NE(dynamic_cast<ITool*>(handler), nullptr); break;
        case C::GadgetItem: EXPECT_NE(dynamic_cast<IGadget*>(handler), nullptr); break;
        case C::ConsumableItem: EXPECT_NE(dynamic_cast<ConsumableHandler*>(handler), nullptr); break;
        case C::ClothingItem: EXPECT_NE(dynamic_cast<ClothingHandler*>(handler), nullptr); break;
        // Classes without a case need some handler, which was checked above, but no particular
        // kind.
        default: break;
        }
    }
}

// Held, a building item starts building mode with its own part: without the handler, equipping
// Floor_Wood from the bag left nothing to build with.
TEST_F(ItemTemplatesTest, BuildingItemsStartBuildingModeWithTheirOwnPart)
{
    int buildingItems = 0;
    for (const auto& item : catalogue->items) {
        if (!item || item->IsNull() || !item->IsTypeOf(IItem::ClassType::BuildingItem)) continue;
        SCOPED_TRACE(item->itemName);
        ++buildingItems;
        GameObject* templ = Resources::Load<GameObject>("ItemPrefab/" + item->itemName);
        ASSERT_NE(templ, nullptr);
        // The cast gives null both for a missing handler and for one of another kind, so the next
        // line catches either.
        auto* mode = dynamic_cast<BuildingMode*>(templ->GetComponent<IEquipment>());
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->myName, item->itemName);
    }
    // Without a lower limit the test would pass on a catalogue where the loop found no building
    // item at all.
    EXPECT_GT(buildingItems, 5);
}

TEST_F(ItemTemplatesTest, ThrownItemsHaveTheirProjectile)
{
    for (const char* name : {"Bow", "Grenade", "SmokeGrenade", "Molotov"}) {
        // Null when the name is unknown as well as when the item is not a ranged one, so one check
        // covers both.
        auto ranged = std::dynamic_pointer_cast<RangedItem>(catalogue->GetItem(std::string_view(name)));
        ASSERT_TRUE(ranged) << name;
        EXPECT_TRUE(ranged->projectile) << name;
    }
}

TEST_F(ItemTemplatesTest, TheCatalogueCheckNamesThrowablesThatNeverRunOut)
{
    // Lines logged while the world was set up must not count for this check.
    logLines.clear();
    catalogue->DebugItems();
    EXPECT_FALSE(LogContains("never runs out"));
    // The first run has shown that the untouched catalogue gives no such message. Now the arrows
    // stop being stackable, and the complaint must name the bow that shoots them, not the arrow.
    // The item's ID serves as its index in the list.
    catalogue->items[static_cast<std::size_t>(catalogue->GetItemID("Arrow"))]->isStackable = false;
    catalogue->DebugItems();
    EXPECT_TRUE(LogContains("error: Item [Bow] never runs out"));
}

// ---- putting items in hand ----

class EquipTest : public WeaponTestWorld {};

TEST_F(EquipTest, BareHandsAndEachKindGoToTheirHand)
{
    // Bare hands are an item too: PunchItem is equipped from the start and has a melee model in
    // the right hand, so code that reads the equipped item finds one.
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem);
    ASSERT_NE(Held<MeleeHandler>(), nullptr);
    EXPECT_EQ(equipment->currEquipmentTrfm->parent(), setup->CharacterWeaponHolder_R.Get());

    struct Case { const char* name; bool leftHand; };
    // The bow is the one row that goes to the left hand. The rows run one after another without
    // emptying the hands, so each also tests the change from the item before.
    for (const Case& c : {Case{"Pistol_10mm", false}, Case{"Machete", false}, Case{"Bow", true}, Case{"Grenade", false}}) {
        SCOPED_TRACE(c.name);
        Hold(c.name);
        ASSERT_NE(Held(), nullptr);
        EXPECT_EQ(equipment->equippedItem->itemName, c.name);
        EXPECT_EQ(equipment->currEquipmentTrfm->parent(),
                  c.leftHand ? setup->CharacterWeaponHolder_L.Get() : setup->CharacterWeaponHolder_R.Get());
        EXPECT_TRUE(equipment->CanAttack);
        // The replaced model can still hang on the hand until its destruction is carried out, and
        // would be counted below.
        Settle();
        // The last model is the only one left in the hands (the bow's string point rides the right hand).
        int models = 0;
        for (Transform* hand : {setup->CharacterWeaponHolder_L.Get(), setup->CharacterWeaponHolder_R.Get()})
            for (std::size_t i = 0; i < hand->childCount(); ++i) models += hand->GetChild(i)->gameObject()->GetComponent<IEquipment>() ? 1 : 0;
        EXPECT_EQ(models, 1);
    }
}

TEST_F(EquipTest, RefusedSetUpsChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(PlayerSetup&, bool)> state;
    };
    // Each row switches one state on and off again, so that the states are tested one at a time.
    const Case cases[] = {
        {"OnWaterSurface", [](PlayerSetup& p, bool on) { p.CharacterMovement->isOnWaterSurface = on; }},
        {"UnderWater", [](PlayerSetup& p, bool on) { p.CharacterMovement->isUnderWater = on; }},
        {"Riding", [](PlayerSetup& p, bool on) { p.CharacterDrive->IsRiding = on; }},
        {"Dead", [](PlayerSetup& p, bool on) { p.CharacterHealth->isDead = on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold("Machete");
        // Keeping the model's address shows that the refusal left the same object in hand, and did
        // not destroy it and build an equal one.
        Transform* model = equipment->currEquipmentTrfm.Get();
        const auto held = equipment->equippedItem;
        c.state(*setup, true);
        equipment->EquipItem(Carry("Pistol_10mm"));
        EXPECT_EQ(equipment->equippedItem, held);
        EXPECT_EQ(equipment->currEquipmentTrfm.Get(), model);
        // A refused change must not leave attacks locked.
        EXPECT_TRUE(equipment->CanAttack);
        // Needed before the next row, whose Hold would otherwise be refused as well.
        c.state(*setup, false);
    }
}

TEST_F(EquipTest, AMissingTemplateKeepsTheBareHandsAndSaysSo)
{
    auto broken = Item("Machete");
    // With no prefab on the item and no template under its name, there is nothing to build a model
    // from. The controller must then keep the punch item and its model, and report an error
    // instead of ending up with empty hands.
    broken->itemID = 9999;
    broken->itemName = "NoSuchItem";
    broken->itemPrefab = nullptr;
    equipment->EquipItem(broken);
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem);
    EXPECT_NE(Held<MeleeHandler>(), nullptr);
    EXPECT_TRUE(reports.Has(Global::Debugging::MessageLevel::Error, "Cannot equip item"));
}

TEST_F(EquipTest, AGarmentIsWornAndLeavesTheBareHands)
{
    const IItem* garment = nullptr;
    // Takes the first garment that has a prefab, so the test does not depend on a particular item
    // in the catalogue.
    for (const auto& item : catalogue->items)
        if (item && item->IsTypeOf(IItem::ClassType::ClothingItem) && item->itemPrefab) { garment = item.get(); break; }
    ASSERT_NE(garment, nullptr);
    // Equipping a garment puts it on the body and gives the hands back to the punch item, so both
    // results are checked after this one call.
    Hold(garment->itemName);
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem);
    EXPECT_NE(Held<MeleeHandler>(), nullptr);
    ASSERT_TRUE(setup->CharacterClothing->LastChangedCloth());
    EXPECT_EQ(setup->CharacterClothing->LastChangedCloth()->itemName, garment->itemName);
    Settle();
    // The held model is gone, not left at the origin; a copy worn on the body is the garment itself.
    int loose = 0;
    // A model left without a parent is its own root, so comparing roots tells it from a copy worn
    // somewhere on the player.
    for (GameObject* go : Engine::Runtime::AllObjects())
        if (go->name == garment->itemName + "(Clone)" && go->transform()->root() != setup->transform()->root()) ++loose;
    EXPECT_EQ(loose, 0);
}

TEST_F(EquipTest, EatingTheLastUnitReturnsTheBareHands)
{
    const ConsumableItem* food = nullptr;
    for (const auto& item : catalogue->items)
        if (item && item->IsTypeOf(IItem::ClassType::ConsumableItem)) { food = static_cast<const ConsumableItem*>(item.get()); break; }
    ASSERT_NE(food, nullptr);
    // A low value leaves room for the food to show its effect. With food that adds 5 the result is
    // 15, and larger amounts stop at maxHunger.
    health->SetCurrentHunger(10);
    // Exactly one unit, so that eating it empties the stack and the hands have to change.
    Hold(food->itemName, 1);
    ASSERT_NE(Held<ConsumableHandler>(), nullptr);
    // The four calls stand for a whole use: press, damage point, end of damage and release. In
    // play the two in the middle come from the animation, which this test does not wait for.
    equipment->StartAttack();
    equipment->TriggerDamage();
    equipment->TriggerStopDamage();
    equipment->StopAttack();
    EXPECT_FALSE(inventory->CheckIfItemOwned(food->itemID));
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem);
    EXPECT_EQ(health->CurrentHunger(), std::min(10 + food->addHunger, health->maxHunger));
    Settle();
}

// ---- the attack cycle ----

class AttackTest : public WeaponTestWorld {};

TEST_F(AttackTest, PressAndReleaseByHandlerKind)
{
    struct Case {
        const char* item;
        bool attackOnPress;
        bool aimOnPress;
    };
    // Melee: the animation drives; gun: the handler alone; grenade: aiming pose.
    for (const Case& c : {Case{"Machete", true, false}, Case{"Pistol_10mm", false, false}, Case{"Grenade", false, true}}) {
        SCOPED_TRACE(c.item);
        // Three units, so that the grenade row does not run out when one is thrown.
        Hold(c.item, 3);
        equipment->StartAttack();
        EXPECT_TRUE(equipment->IsAttacking);
        EXPECT_EQ(AnimBool("Attack"), c.attackOnPress);
        EXPECT_EQ(AnimBool("isAiming"), c.aimOnPress);
        // The machete and the pistol are attacking from the press on. The grenade row is let
        // through whatever its handler answers, since its press begins with aiming.
        EXPECT_TRUE(Held()->IsAttacking() || c.aimOnPress);
        equipment->StopAttack();
        EXPECT_FALSE(equipment->IsAttacking);
        EXPECT_FALSE(AnimBool("Attack"));
        EXPECT_FALSE(AnimBool("isAiming"));
        // Lets whatever the release set going come to rest before the next item is taken in hand.
        Settle();
    }
}

TEST_F(AttackTest, DamageEventsReachOnlyHandlersThatLeaveTheAttackToTheAnimation)
{
    Hold("Pistol_10mm");
    auto* gun = Held<GunHandler>();
    // The gun overrides the trigger, so an event from the animation must not fire it. The machete
    // does not, and the same call starts its attack even without a press before it.
    equipment->TriggerDamage();
    EXPECT_FALSE(gun->IsAttacking());
    Hold("Machete");
    equipment->TriggerDamage();
    EXPECT_TRUE(Held()->IsAttacking());
}

TEST_F(AttackTest, APressWhileBlockedOnlyMarksTheButtonAndTheReleaseStillRuns)
{
    Hold("Machete");
    // IsAttacking on the controller follows the button, not a running attack. So it turns true
    // here although neither the animation nor the handler starts, and the release has to clear it
    // even while attacks are blocked.
    equipment->CanAttack = false;
    equipment->StartAttack();
    EXPECT_TRUE(equipment->IsAttacking);
    EXPECT_FALSE(AnimBool("Attack"));
    EXPECT_FALSE(Held()->IsAttacking());
    equipment->StopAttack();
    EXPECT_FALSE(equipment->IsAttacking);
}

TEST_F(AttackTest, APressWithEmptyHandsEquipsTheBareHandsWithoutAttacking)
{
    Hold("Machete");
    // Removes the model behind the controller's back, without going through an equip. After the
    // world settles, the controller holds a reference to an object that is gone.
    Destroy(equipment->currEquipmentTrfm->gameObject());
    Settle();
    // This press is spent on getting the bare hands back; it must not run on into an attack with
    // the new model.
    equipment->StartAttack();
    EXPECT_EQ(equipment->equippedItem, equipment->PunchItem);
    EXPECT_FALSE(AnimBool("Attack"));
}

TEST_F(AttackTest, PlacingComesBeforeBuildingAndAReleaseEndsThePress)
{
    PlayerItemPlacing* placing = setup->CharacterItemPlacing.Get();
    PlayerBuilding* building = setup->CharacterBuilding.Get();
    ASSERT_NE(placing, nullptr);
    ASSERT_NE(building, nullptr);
    // Both modes on with nothing in preview: placing takes the press, finds nothing to place and
    // ends; building, never reached, stays on.
    placing->isBuilding = building->isBuilding = true;
    // Both modes are also allowed to build, so the order in which the controller asks them decides
    // the outcome, not a mode that would have refused.
    placing->canBuild = building->canBuild = true;
    equipment->StartAttack();
    EXPECT_FALSE(placing->isBuilding);
    EXPECT_TRUE(building->isBuilding);
    // The bare hands would normally start the attack animation on a press. That they stay still
    // shows the press went no further than placing.
    EXPECT_FALSE(AnimBool("Attack"));
    EXPECT_FALSE(Held()->IsAttacking());
    equipment->StopAttack();
    EXPECT_FALSE(equipment->IsAttacking);
}

TEST_F(AttackTest, TakingAnItemInHandEndsPlacingAndBuilding)
{
    PlayerItemPlacing* placing = setup->CharacterItemPlacing.Get();
    PlayerBuilding* building = setup->CharacterBuilding.Get();
    ASSERT_NE(placing, nullptr);
    ASSERT_NE(building, nullptr);
    // A mode left on would take the next press away from the weapon, so equipping has to end both.
    placing->isBuilding = building->isBuilding = true;
    Hold("Machete");
    EXPECT_FALSE(placing->isBuilding);
    EXPECT_FALSE(building->isBuilding);
    // The press is the weapon's again.
    equipment->StartAttack();
    EXPECT_TRUE(AnimBool("Attack"));
    equipment->StopAttack();
}

TEST_F(AttackTest, MeleeNeedsStaminaAndPaysItAtTheDamagePoint)
{
    Hold("Machete");
    // The usage is stored as a negative change, so the sign is turned to get a cost. The check
    // below makes sure that one point less than the cost is really too little.
    const int cost = -equipment->equippedItem->GetStaminaUsage();
    ASSERT_GT(cost, 0);
    health->SetCurrentStamina(cost - 1);
    // A press without enough stamina is turned down with a tip and is not even marked as held.
    // This differs from a press while CanAttack is false, which is marked.
    equipment->StartAttack();
    EXPECT_EQ(tips->LastTitle(), "Stamina depleted");
    EXPECT_EQ(tips->LastDescription(), "I need to rest");
    EXPECT_FALSE(equipment->IsAttacking);
    EXPECT_FALSE(Held()->IsAttacking());

    // With a cost of 8 this would be 13 points: still 13 after the press, and 5 once the damage
    // ends.
    health->SetCurrentStamina(cost + 5);
    equipment->StartAttack();
    EXPECT_EQ(health->CurrentStamina(), cost + 5) << "nothing paid on the press";
    // The stamina is paid in this call, so a press that never gets this far costs nothing.
    equipment->TriggerStopDamage();
    EXPECT_EQ(health->CurrentStamina(), 5);
}

// ---- holsters ----

class HolsterTest : public WeaponTestWorld {};

TEST_F(HolsterTest, AHolsteredCopyNeitherFallsNorBlocksAndHidesWhileHeld)
{
    auto pistol = Carry("Pistol_10mm");
    equipment->SetWeaponHolster(Global::Types::EquipTypes::EquipType::Primary, pistol);
    Transform* mount = setup->CharacterPrimaryWeaponHolster.front().Get();
    ASSERT_EQ(mount->childCount(), 1u);
    GameObject* copy = mount->GetChild(0)->gameObject();
    EXPECT_EQ(copy->layer, 2);
    // The search includes inactive children, so a collider on a hidden part is checked too. One
    // left on could push against the player who carries the copy.
    for (Collider* collider : copy->GetComponentsInChildren<Collider>(true)) EXPECT_FALSE(collider->enabled());
    Settle();
    // Checked after settling, because a removed component may still be found until the removal is
    // carried out. With its body gone, the copy follows the holster and does not fall.
    EXPECT_EQ(copy->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(copy->GetComponent<GunHandler>()->ItemDescription(), nullptr);

    // Naming a slot hides that holster, since its weapon is in hand, and leaves the other one
    // visible. None, used below, brings the hidden one back.
    equipment->ToggleWeaponHolsters(Global::Types::EquipTypes::EquipType::Primary);
    EXPECT_FALSE(mount->gameObject()->activeSelf());
    EXPECT_TRUE(setup->CharacterSecondaryWeaponHolster.front()->gameObject()->activeSelf());
    equipment->ToggleWeaponHolsters(Global::Types::EquipTypes::EquipType::None);
    EXPECT_TRUE(mount->gameObject()->activeSelf());
    // The call returns the holster's mount, which stays in place for the next weapon. The copy on
    // it is gone only after the world has settled.
    EXPECT_EQ(equipment->RemoveWeaponHolster(Global::Types::EquipTypes::EquipType::Primary), mount);
    Settle();
    EXPECT_EQ(mount->childCount(), 0u);
}

} // namespace
