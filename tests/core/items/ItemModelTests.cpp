/*
 * Checks the item records: blank placeholders, the null test, cloning, generated descriptions,
 * melee range and stamina, gun attachments, start states and copying. Most tests build a record
 * through a Make helper, change or query it, then compare it with the literals that helper passed
 * in, so the helpers and these expectations have to change together. Tests that expect an error,
 * or expect none, read the fixture's captured reports. Building ids come from a counter shared by
 * the whole class, so the test that checks them resets it first.
 */
#include "engine/render/Texture2D.h"
#include "ItemTestSupport.h"

#include "core/items/BackupItem.h"

#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace ItemTests {
namespace {

// GoogleTest builds a new fixture object for each test, so the captured reports start empty. As a
// member, the capture is created after the engine base and destroyed before it.
class ItemModelTest : public TestSupport::EngineFixture {
protected:
    TestSupport::GameMessageCapture reports;
};

TEST_F(ItemModelTest, Placeholder_IsAnEmptySlotRecordForTheGivenSlot)
{
    const auto slot7 = IItem::CreateInstance(7);
    // typeid on the dereferenced pointer gives the run-time class, so a placeholder built as some
    // derived item would fail here.
    EXPECT_EQ(typeid(*slot7), typeid(IItem));
    EXPECT_EQ(slot7->classType, IItem::ClassType::IItem);
    EXPECT_EQ(slot7->indexOnInventory, 7);
    EXPECT_EQ(slot7->itemID, -1);
    EXPECT_EQ(slot7->itemName, "Null");
    EXPECT_EQ(slot7->itemNickName, "Null");
    EXPECT_EQ(slot7->itemDesc, "Null");
    EXPECT_EQ(slot7->metadata, "");
    EXPECT_EQ(slot7->itemType, IT::None);
    EXPECT_EQ(slot7->animType, AT::None);
    EXPECT_EQ(slot7->addAmount, 0);
    EXPECT_EQ(slot7->maxStack, 0);
    EXPECT_FALSE(slot7->isStackable);
    EXPECT_FALSE(slot7->isEquippable);
    // The current amount is 1 although the add amount and the stack limit are both 0, so an amount
    // above zero does not mean that a slot holds a real item. Use IsNull for that.
    EXPECT_EQ(slot7->currentAmount, 1);
    EXPECT_FLOAT_EQ(slot7->durability, 100.0f);
    EXPECT_FLOAT_EQ(slot7->durabilityReduct, 3.0f);
    EXPECT_FLOAT_EQ(slot7->weight, 1.0f);
    EXPECT_FLOAT_EQ(slot7->anim_Speed, 1.0f);
    EXPECT_TRUE(slot7->IsNull());
    // Without an argument the slot is -1, the same value RemoveFromInventory leaves behind.
    EXPECT_EQ(IItem::CreateInstance()->indexOnInventory, -1);
}

TEST_F(ItemModelTest, Placeholder_TakesTemplateAndIconOnlyWhenRegistered)
{
    // These run before anything is registered under the two Null names, so both lookups must come
    // back empty. The order matters, since the second half of the test registers them.
    EXPECT_FALSE(IItem::CreateInstance()->itemPrefab);
    EXPECT_FALSE(IItem::CreateInstance()->itemIcon);
    EXPECT_FALSE(LogContains("no template")) << "a missing fallback must not be logged";

    auto icon = std::make_shared<Engine::Sprite>();
    Engine::Resources::RegisterAsset("ItemIcons/Null", icon);
    Engine::Resources::RegisterTemplate("ItemPrefab/Null", [] { return Engine::GameObject::CreateTemplate("Null"); });
    const auto placeholder = IItem::CreateInstance();
    EXPECT_TRUE(placeholder->itemPrefab);
    EXPECT_EQ(placeholder->itemIcon, icon);
    // Registration goes through static functions, so the names are taken out again for the tests
    // that follow. EXPECT failures do not end a test, so this is reached even when a check above
    // fails.
    Engine::Resources::Unregister("ItemIcons/Null");
    Engine::Resources::Unregister("ItemPrefab/Null");
}

TEST(ItemIsNull, TestsIdExactNameAndBlankName)
{
    // An item is null when its id is -1, whatever the name, or when its name is exactly "Null" or
    // blank. The match is case sensitive and does not trim, so "null" and " Null" count as real
    // names, while "\t\n" counts as blank. Id 0 is a valid id.
    struct Case {
        int id;
        std::string name;
        bool expected;
    };
    const Case cases[] = {
        {-1, "Axe", true},   {4, "Null", true},  {4, "null", false}, {4, "NULL", false},
        {4, "   ", true},    {4, "", true},      {4, "\t\n", true},  {4, "Axe", false},
        {0, " Null", false},
    };
    for (const auto& c : cases) {
        IItem item;
        item.itemID = c.id;
        item.itemName = c.name;
        EXPECT_EQ(item.IsNull(), c.expected) << "id " << c.id << " name '" << c.name << "'";
    }
}

TEST(ItemIsNull, BlankRecordsOfEveryKindAreNull)
{
    EXPECT_TRUE(IItem().IsNull());
    const auto blankGarment = ClothingItem::CreateInstance();
    EXPECT_EQ(blankGarment->itemID, -1);
    EXPECT_EQ(blankGarment->classType, IItem::ClassType::ClothingItem);
    EXPECT_EQ(blankGarment->bagSpace, 0);
    EXPECT_TRUE(blankGarment->IsNull());

    // The pointer is held as the base type on purpose: instantiating it has to follow the run-time
    // class, or the copy would come back as a plain IItem.
    const std::shared_ptr<IItem> backup = std::make_shared<BackupItem>();
    EXPECT_EQ(typeid(*Engine::InstantiateAsset(backup)), typeid(BackupItem));
}

TEST(ItemInventory, RemoveFromInventory_ClearsTheSlotIndex)
{
    auto gun = MakePistol();
    gun->indexOnInventory = 3;
    gun->RemoveFromInventory();
    EXPECT_EQ(gun->indexOnInventory, -1);
}

// Each row changes every kind of run-time state of its class on a clone and checks the original.
struct CloneCase {
    const char* name;
    // The Make helpers return pointers to concrete classes, which convert to the base pointer
    // here, so one table can hold them all.
    std::function<std::shared_ptr<IItem>()> make;
    IItem::ClassType classType;
    // Given the clone. The rows cast it without a check, so make, change and expectOriginal in one
    // row must agree on the class.
    std::function<void(IItem&)> change;
    std::function<void(const IItem&)> expectOriginal;
};

TEST_F(ItemModelTest, Clone_KeepsItsClassAndIsIndependentForEveryClass)
{
    const std::vector<CloneCase> cases = {
        {"AttachmentItem", [] { return MakeScope(); }, IItem::ClassType::AttachmentItem,
         [](IItem& i) { static_cast<AttachmentItem&>(i).attachmentType = AttachmentItem::AttachmentType::Rest; },
         [](const IItem& i) {
             EXPECT_EQ(static_cast<const AttachmentItem&>(i).attachmentType, AttachmentItem::AttachmentType::Scope);
         }},
        {"BuildingItem", [] { return MakeWall(); }, IItem::ClassType::BuildingItem,
         [](IItem& i) {
             auto& b = static_cast<BuildingItem&>(i);
             b.buildingPosition = {1, 2, 3};
             b.buildingHealth = 5;
             b.specialAttributes = "1/0";
             b.buildingInstanceID = 40;
         },
         [](const IItem& i) {
             const auto& b = static_cast<const BuildingItem&>(i);
             EXPECT_EQ(b.buildingPosition.x, 0.0f);
             // MakeWall sets the health to 250; seeing 5 here would mean that the clone and the
             // original share state.
             EXPECT_EQ(b.buildingHealth, 250);
             EXPECT_EQ(b.specialAttributes, "");
             EXPECT_EQ(b.buildingInstanceID, -1);
         }},
        {"ClothingItem", [] { return MakeJacket(); }, IItem::ClassType::ClothingItem,
         [](IItem& i) { static_cast<ClothingItem&>(i).bagSpace = 9; },
         [](const IItem& i) { EXPECT_EQ(static_cast<const ClothingItem&>(i).bagSpace, 4); }},
        {"ConsumableItem", [] { return MakeFood(); }, IItem::ClassType::ConsumableItem,
         [](IItem& i) { static_cast<ConsumableItem&>(i).removeCharStatusTypes.push_back(CharStatusTypes::CharStatusType::Wet); },
         [](const IItem& i) { EXPECT_EQ(static_cast<const ConsumableItem&>(i).removeCharStatusTypes.size(), 1u); }},
        {"FillerItem", [] { return MakeAmmoBox(); }, IItem::ClassType::FillerItem,
         [](IItem& i) { static_cast<FillerItem&>(i).usedSpace = 2; },
         [](const IItem& i) { EXPECT_EQ(static_cast<const FillerItem&>(i).usedSpace, 30); }},
        {"GadgetItem", [] { return MakeMap(); }, IItem::ClassType::GadgetItem, [](IItem&) {}, [](const IItem&) {}},
        {"GunItem", [] { return MakePistol(); }, IItem::ClassType::GunItem,
         [](IItem& i) {
             auto& g = static_cast<GunItem&>(i);
             g.ammo = 0;
             g.scope = 12;
             // One list grows and another is emptied, so a clone that shared list storage with the
             // original would show up in either direction.
             g.allowedScope.push_back(12);
             g.allowedMagazine.clear();
         },
         [](const IItem& i) {
             const auto& g = static_cast<const GunItem&>(i);
             EXPECT_EQ(g.ammo, 7);
             EXPECT_EQ(g.scope, -1);
             EXPECT_TRUE(g.allowedScope.empty());
             EXPECT_EQ(g.allowedMagazine, std::vector<int>{3});
         }},
        {"MaterialItem", [] { return MakeWood(); }, IItem::ClassType::MaterialItem, [](IItem&) {}, [](const IItem&) {}},
        {"MeleeItem", [] { return MakeBat(); }, IItem::ClassType::MeleeItem,
         [](IItem& i) { static_cast<MeleeItem&>(i).damageMultiplierType.clear(); },
         [](const IItem& i) { EXPECT_EQ(static_cast<const MeleeItem&>(i).damageMultiplierType.size(), 1u); }},
        {"PlantItem", [] { return MakeSeed(); }, IItem::ClassType::PlantItem,
         [](IItem& i) {
             auto& p = static_cast<PlantItem&>(i);
             p.plantPrefab.clear();
             p.plantPosition = {4, 5, 6};
             p.dayPlanted = 3;
         },
         [](const IItem& i) {
             const auto& p = static_cast<const PlantItem&>(i);
             // A new seed starts with three plantPrefab entries, and clearing the clone's list
             // must leave them in place.
             EXPECT_EQ(p.plantPrefab.size(), 3u);
             EXPECT_EQ(p.plantPosition.y, 0.0f);
             EXPECT_EQ(p.dayPlanted, -1);
         }},
        {"RangedItem", [] { return MakeGrenade(); }, IItem::ClassType::RangedItem,
         [](IItem& i) { static_cast<RangedItem&>(i).damage = 1; },
         [](const IItem& i) { EXPECT_EQ(static_cast<const RangedItem&>(i).damage, 120); }},
        {"ToolItem", [] { return MakeFuelCan(); }, IItem::ClassType::ToolItem,
         [](IItem& i) { static_cast<ToolItem&>(i).toolCurrentValue = 0; },
         [](const IItem& i) { EXPECT_EQ(static_cast<const ToolItem&>(i).toolCurrentValue, 100); }},
    };
    // Matches the twelve item classes that have a Make helper. A new class needs its own row and a
    // higher count here.
    ASSERT_EQ(cases.size(), 12u);

    auto icon = std::make_shared<Engine::Sprite>();
    Engine::GameObject* worldTemplate = Engine::GameObject::CreateTemplate("ItemTemplate");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto original = c.make();
        // The shared base fields are set before cloning, so that the clone can be checked for the
        // template and icon, and the original can later be checked for values that differ from the
        // clone's.
        original->itemPrefab = worldTemplate;
        original->itemIcon = icon;
        original->currentAmount = 3;
        original->indexOnInventory = 2;

        auto clone = Engine::InstantiateAsset(original);
        // The lines below dereference the clone, so a null result has to end the test here.
        ASSERT_TRUE(clone);
        EXPECT_NE(clone.get(), original.get());
        EXPECT_EQ(typeid(*clone), typeid(*original));
        EXPECT_EQ(clone->classType, c.classType);
        EXPECT_EQ(original->classType, c.classType);
        EXPECT_EQ(clone->itemPrefab.Get(), worldTemplate);
        EXPECT_EQ(clone->itemIcon, icon) << "icons are shared, not copied";

        // Base fields change first, then the fields of the class. The original must still show
        // amount 3 and slot 2 afterwards.
        clone->currentAmount = 1;
        clone->indexOnInventory = -1;
        c.change(*clone);
        EXPECT_EQ(original->currentAmount, 3);
        EXPECT_EQ(original->indexOnInventory, 2);
        c.expectOriginal(*original);
    }
}

// Holds a factory call and the full description it should produce. The call is stored as a
// function, so the item is built in the loop and not while the table is filled.
struct DescriptionCase {
    const char* name;
    std::function<std::shared_ptr<IItem>()> make;
    std::string expected;
};

TEST_F(ItemModelTest, Factories_EndTheDescriptionByClass)
{
    using Ammo = GunItem::AmmoType;
    // The returned lambda runs after this outer call has ended, so text and ammo are captured by
    // value. References would dangle. The food, material and plant builders below follow the same
    // rule.
    auto gun = [](std::string text, Ammo ammo) {
        return [text, ammo] {
            return GunItem::CreateInstance(0, "Gun", "Gun", text, 3, 1, 1, 1, false, true, IT::Weapon_Gun,
                                           AT::Ranged_Auto, 10, 0, 30, 50, 0.1f, 1, ammo, {}, {}, {}, {}, {}, -1, -1,
                                           -1, -1, -1);
        };
    };
    // Health is fixed at 0 so that the sentence depends on hunger and thirst alone. Values above
    // zero are mentioned: (10, 0) names hunger, while (0, 0) and (-5, -5) add no sentence at all.
    auto food = [](int hunger, int thirst) {
        return [hunger, thirst] {
            return ConsumableItem::CreateInstance(0, "Food", "Food", "Tasty.", 3, 1, 1, 1, true, true, IT::Consumable,
                                                  AT::Consumable_Food, 0, hunger, thirst, {});
        };
    };
    auto material = [](std::string text) {
        return [text] {
            return MaterialItem::CreateInstance(0, "Cloth", "Cloth", text, 3, 1, 1, 1, true, false, IT::Material,
                                                AT::None);
        };
    };
    auto plant = [](std::string text) {
        return [text] {
            return PlantItem::CreateInstance(0, "Carrot", "Carrot", text, 3, 1, 1, 1, true, true, IT::Plant, AT::None,
                                             PlantItem::PlantType::Ground_Only, 2);
        };
    };
    // A class sentence follows the given text after a line break, as in "Soft." becoming
    // "Soft.\nUsed as a crafting material." Blank text, including "  ", is dropped together with
    // the break. The gun lines have a space before their inner line break, which is part of the
    // expected text. Attachment, building, filler, gadget, ranged and tool items keep their text
    // unchanged.
    const std::vector<DescriptionCase> cases = {
        {"clothing", [] { return MakeJacket(); }, "Warm.\nThis can be worn."},
        {"consumable both", food(10, 10), "Tasty.\nThis can be consumed to satisfy <i>hunger and thirst</i>."},
        {"consumable hunger", food(10, 0), "Tasty.\nThis can be consumed to satisfy <i>hunger</i>."},
        {"consumable thirst", food(0, 20), "Tasty.\nThis can be consumed to satisfy <i>thirst</i>."},
        {"consumable neither", food(0, 0), "Tasty."},
        {"consumable negative", food(-5, -5), "Tasty."},
        {"material blank", material("  "), "Used as a crafting material."},
        {"material text", material("Soft."), "Soft.\nUsed as a crafting material."},
        {"melee", [] { return MakeBat(); }, "Swing it.\nMelee weapon for close-ranged combat."},
        {"plant blank", plant(""), "Can be planted to grow."},
        {"plant text", plant("Orange."), "Orange.\nCan be planted to grow."},
        {"gun none", gun("", Ammo::none), "This does not use any type of ammo."},
        {"gun light", gun("", Ammo::light), "Good for medium ranged combat. \nThis uses <i>light</i> ammo."},
        {"gun heavy", gun("Rifle.", Ammo::heavy),
         "Rifle.\nGood for medium to long ranged combat. \nThis uses <i>heavy</i> ammo."},
        {"gun shotgun", gun("", Ammo::shotgun), "Good for medium-ranged combat. \nThis uses <i>shotgun</i> ammo."},
        {"gun sniper", gun(" ", Ammo::sniper), "Good for very long-ranged combat. \nThis uses <i>sniper</i> ammo."},
        {"attachment", [] { return MakeScope(); }, "A scope."},
        {"building", [] { return MakeWall(); }, "A wall."},
        {"filler", [] { return MakeAmmoBox(); }, "Rounds."},
        {"gadget", [] { return MakeMap(); }, "Shows the way."},
        {"ranged", [] { return MakeGrenade(); }, "Boom."},
        {"tool", [] { return MakeFuelCan(); }, "Fuel."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.make()->itemDesc, c.expected) << c.name;
    // None of the handled ammo types, nor a consumable without a sentence, may raise a report.
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(ItemModelTest, GunFactory_UnhandledAmmoTypeLeavesTheLineEmptyAndReports)
{
    const auto rocket = GunItem::CreateInstance(0, "Launcher", "Launcher", "Big.", 3, 1, 1, 1, false, true,
                                                IT::Weapon_Gun, AT::Ranged_Auto, 10, 0, 1, 50, 1, 1,
                                                GunItem::AmmoType::rocket, {}, {}, {}, {}, {}, -1, -1, -1, -1, -1);
    // The line break is still added although no ammo sentence follows it, so the text ends in
    // "\n". The item is created all the same, and the failure shows only in the report.
    EXPECT_EQ(rocket->itemDesc, "Big.\n");
    EXPECT_TRUE(Reported(reports, Level::Error, "Error adding Launcher to database.", "Launcher not handled."));
}

TEST(MeleeFactory, ScalesRangeBySize)
{
    // MakeBat passes a range of 1.2, which the factory multiplies by size: Large doubles it to
    // 2.4, Medium takes one and a half times for 1.8, and Small keeps 1.2.
    struct Case {
        DamageType::MeleeType type;
        float expected;
    };
    for (const auto& c : {Case{DamageType::MeleeType::Large, 2.4f}, Case{DamageType::MeleeType::Medium, 1.8f},
                          Case{DamageType::MeleeType::Small, 1.2f}})
        EXPECT_FLOAT_EQ(MakeBat(0, c.type)->range, c.expected);

    // The scaling belongs to CreateInstance. Calling Init directly with Large keeps 1.2 where the
    // factory would give 2.4, so a caller using Init has to pass the final range.
    MeleeItem direct;
    direct.Init(0, "Axe", "Axe", "", 3, 1, 1, 1, false, true, IT::Weapon_Melee, AT::Melee_Large, 30, 1.2f,
                DamageType::MeleeType::Large, {});
    EXPECT_FLOAT_EQ(direct.range, 1.2f) << "Init stores the range it is given";
}

TEST_F(ItemModelTest, StaminaUsage_BySizeOfMeleeWeaponAndZeroForOthers)
{
    // Usage is a negative number that grows with size, from -1 for Small to -3 for Large.
    EXPECT_EQ(MakeBat(0, DamageType::MeleeType::Small)->GetStaminaUsage(), -1);
    EXPECT_EQ(MakeBat(0, DamageType::MeleeType::Medium)->GetStaminaUsage(), -2);
    EXPECT_EQ(MakeBat(0, DamageType::MeleeType::Large)->GetStaminaUsage(), -3);
    EXPECT_EQ(MakePistol()->GetStaminaUsage(), 0);
    EXPECT_EQ(IItem::CreateInstance()->GetStaminaUsage(), 0);
    // Zero is the normal answer for a pistol or a placeholder, so it must not be reported. This
    // check has to come before the unhandled type below, which does add a report.
    EXPECT_TRUE(reports.messages.empty());

    auto odd = MakeBat(0, static_cast<DamageType::MeleeType>(0));
    EXPECT_EQ(odd->GetStaminaUsage(), 0);
    // The text in brackets is the item name "Bat", not the nickname "Baseball Bat".
    EXPECT_TRUE(Reported(reports, Level::Error, "Cannot get stamin usage of item",
                         "An error has occured while getting stamina usage of [Bat].\nMelee Type: [0] is not handled"));
}

TEST(GunAccessors, SlotsAndAllowedLists)
{
    auto gun = MakePistol();
    // The Allowed checks look at the lists of accepted attachments, and HasScope looks at the
    // fitted slot. MakePistol accepts a magazine and rests but leaves its slots at -1.
    EXPECT_FALSE(gun->IsScopeAllowed());
    EXPECT_TRUE(gun->IsMagazineAllowed());
    EXPECT_TRUE(gun->IsRestAllowed());
    EXPECT_FALSE(gun->HasScope());
    // Id 12 is not in the pistol's empty scope list, yet HasScope turns true: it tests the slot
    // and does not compare it with the list.
    gun->scope = 12;
    EXPECT_TRUE(gun->HasScope());
    gun->RemoveScope();
    EXPECT_FALSE(gun->HasScope());
    EXPECT_EQ(gun->scope, -1);
    EXPECT_EQ(gun->AllowedAttachmentsList(), (std::vector<int>{3, 9, 10}));

    gun->allowedScope = {4};
    gun->allowedFront = {5, 6};
    gun->allowedSuppressor = {7};
    // The lists are joined in a fixed order: magazine, scope, front, suppressor, rest. Here that
    // is {3}, {4}, {5, 6}, {7} and {9, 10}.
    EXPECT_EQ(gun->AllowedAttachmentsList(), (std::vector<int>{3, 4, 5, 6, 7, 9, 10}));

    // A default-built gun differs from a factory one: its magazine slot holds 0 and counts as
    // filled, while MakePistol passes -1 for an empty slot.
    GunItem bare;
    EXPECT_TRUE(bare.HasMagazine()) << "the constructor leaves 0, which is a slot id";
    EXPECT_TRUE(bare.AllowedAttachmentsList().empty());
}

TEST(ItemInitialisers, SetTheClassOwnStartState)
{
    // Any wall made earlier in the same run has advanced the shared counter, so it goes back to 0
    // before ids are compared.
    BuildingItem::ResetIDCounter();
    const auto first = MakeWall();
    const auto second = MakeWall();
    EXPECT_EQ(first->buildingID, 0);
    EXPECT_EQ(second->buildingID, 1);
    // Reading the counter also advances it. Two walls took 0 and 1, so this call returns 2 and the
    // next one 3; an extra call, even for logging, would skip an id.
    EXPECT_EQ(BuildingItem::IdCounter(), 2);
    EXPECT_EQ(BuildingItem::IdCounter(), 3);
    BuildingItem::ResetIDCounter();
    EXPECT_EQ(BuildingItem::IdCounter(), 0);
    EXPECT_EQ(first->buildingInstanceID, -1);
    EXPECT_EQ(first->buildingHealth, 250);
    EXPECT_EQ(first->buildingMaxHealth, 250);
    EXPECT_EQ(BuildingItem().buildingInstanceID, -1);

    const auto seed = MakeSeed();
    // The factory appends "_seed" to the name it is given, so "Tomato" is stored as "Tomato_seed".
    // Lookups by name need the longer form.
    EXPECT_EQ(seed->itemName, "Tomato_seed");
    EXPECT_EQ(seed->plantID, -1);
    EXPECT_EQ(seed->currentState, PlantItem::PlantState::Seed);
    EXPECT_EQ(seed->plantHealth, 100);
    EXPECT_EQ(seed->timePlanted, -1.0f);
    EXPECT_EQ(seed->dayPlanted, -1);
    EXPECT_EQ(seed->plantType, PlantItem::PlantType::Pot_And_Ground);
    // A w of 1 is that of the identity quaternion, so a new seed starts unrotated.
    EXPECT_EQ(seed->plantRotation.w, 1.0f);

    EXPECT_EQ(MakeFuelCan()->toolCurrentValue, 100);
    EXPECT_TRUE(ConsumableItem().removeCharStatusTypes.empty());
    EXPECT_EQ(GunItem().magazine, 0);
}

TEST_F(ItemModelTest, CopyTo_RefusesAnotherClassAndFollowsTheBuildingRule)
{
    auto gun = MakePistol();
    auto other = MakeWood();
    other->currentAmount = 9;
    // Copying a gun onto a material must change nothing and must report an error. Name and amount
    // are both checked, so a partial copy would also be noticed.
    gun->CopyTo(other.get(), false);
    EXPECT_EQ(other->itemName, "Wood");
    EXPECT_EQ(other->currentAmount, 9);
    EXPECT_TRUE(Reported(reports, Level::Error, "Cannot copy item"));

    // The source gets values unlike those of a blank building, so each field shows whether it was
    // copied.
    auto source = MakeWall();
    source->buildingType = BuildingItem::BuildingType::Door;
    source->buildingID = 17;
    source->buildingPosition = {1, 2, 3};
    source->buildingHealth = 10;
    source->specialAttributes = "1";
    auto target = Engine::CreateInstance<BuildingItem>();
    // With true, position, health, maximum health and special attributes are carried over, but
    // building type and building id are not. The target therefore keeps its blank None and 0
    // instead of taking Door and 17.
    source->CopyTo(target.get(), true);
    EXPECT_EQ(target->buildingPosition.z, 3.0f);
    EXPECT_EQ(target->buildingHealth, 10);
    EXPECT_EQ(target->buildingMaxHealth, 250);
    EXPECT_EQ(target->specialAttributes, "1");
    EXPECT_EQ(target->buildingType, BuildingItem::BuildingType::None);
    EXPECT_EQ(target->buildingID, 0);
    // The same target is used again, now with false, which also brings over the type and the id.
    source->CopyTo(target.get(), false);
    EXPECT_EQ(target->buildingType, BuildingItem::BuildingType::Door);
    EXPECT_EQ(target->buildingID, 17);
    EXPECT_EQ(target->itemName, "Wall_Wood");
}

} // namespace
} // namespace ItemTests
