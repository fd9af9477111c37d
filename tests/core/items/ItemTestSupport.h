/*
 * Supplies ready-made item records, one helper per concrete class, and a search over captured game
 * reports. Each helper calls the class's own CreateInstance with fixed literals, so the result has
 * passed through the factory's own steps, such as text endings, range scaling and id counting. The
 * tests compare against these literals, so changing a number or name here changes what they must
 * expect.
 */
#pragma once

#include "core/items/AttachmentItem.h"
#include "core/items/BuildingItem.h"
#include "core/items/ClothingItem.h"
#include "core/items/ConsumableItem.h"
#include "core/items/FillerItem.h"
#include "core/items/GadgetItem.h"
#include "core/items/GunItem.h"
#include "core/items/MaterialItem.h"
#include "core/items/MeleeItem.h"
#include "core/items/PlantItem.h"
#include "core/items/RangedItem.h"
#include "core/items/ToolItem.h"
#include "support/GameMessages.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ItemTests {

using IT = IItem::ItemType;
using AT = IItem::AnimType;
using Global::Types::CharStatusTypes;
using Global::Types::DamageType;
using Global::Types::HealthType;
using Level = Global::Debugging::MessageLevel;

// A game report with this level and title whose content contains `content`.
inline bool Reported(const TestSupport::GameMessageCapture& capture, Level level, std::string_view title,
                     std::string_view content = {})
{
    // Level and title must match exactly, while content may be any part of the message. An empty
    // content is found in every string, so leaving it out tests level and title alone. The first
    // match ends the search, so true does not tell how many reports matched.
    for (const auto& m : capture.messages) {
        if (m.level == level && m.title == title && m.content.find(content) != std::string::npos) return true;
    }
    return false;
}

// One record of every concrete class, made through the authoring factories.
inline std::shared_ptr<AttachmentItem> MakeScope(int id = 0)
{
    // The default id 0 is a valid item id and does not make the record null. Pass distinct ids
    // when several records must be told apart.
    return AttachmentItem::CreateInstance(id, "Scope_4x", "4x Scope", "A scope.", 3, 0.3f, 1, 1, false, false,
                                          IT::Attachment, AT::None, AttachmentItem::AttachmentType::Scope);
}
inline std::shared_ptr<BuildingItem> MakeWall(int id = 0)
{
    // The last argument sets both current and maximum health to 250. Each call also takes the next
    // building id from the class counter, so the order of calls decides the ids.
    return BuildingItem::CreateInstance(id, "Wall_Wood", "Wooden Wall", "A wall.", 3, 5.0f, 1, 10, true, true,
                                        IT::Building, AT::None, BuildingItem::BuildingType::Wall, 250);
}
inline std::shared_ptr<ClothingItem> MakeJacket(int id = 0)
{
    // The 4 is the bag space that the clone test looks for.
    return ClothingItem::CreateInstance(id, "Jacket", "Jacket", "Warm.", 3, 1.5f, 1, 1, false, true, IT::Clothing,
                                        AT::Clothing_Shirt, ClothingItem::ClothingSet::Denim, {},
                                        ClothingItem::GarmentType::Body, ClothingItem::PartsToCover::LongSleeves, 4,
                                        2.0f, 0.1f, 0.25f);
}
inline std::shared_ptr<ConsumableItem> MakeFood(int id = 0, int health = 0, int hunger = 15, int thirst = -5)
{
    // The status list has one entry, which the clone test counts after adding a second to the
    // clone.
    return ConsumableItem::CreateInstance(id, "Chips", "Chips", "Salty.", 3, 0.2f, 1, 10, true, true, IT::Consumable,
                                          AT::Consumable_Food, health, hunger, thirst,
                                          {CharStatusTypes::CharStatusType::Nausea});
}
inline std::shared_ptr<FillerItem> MakeAmmoBox(int id = 0, std::string name = "Ammunition_Light")
{
    // The name is taken by value and moved on, so a caller can pass a temporary or a literal
    // without a further copy.
    return FillerItem::CreateInstance(id, std::move(name), "Light Ammo", "Rounds.", 3, 0.5f, 1, 5, true, false,
                                      IT::Filler, AT::None, 30, 30, true);
}
inline std::shared_ptr<GadgetItem> MakeMap(int id = 0)
{
    return GadgetItem::CreateInstance(id, "Map", "Map", "Shows the way.", 3, 0.1f, 1, 1, false, true, IT::Gadget,
                                      AT::Gadget_Map);
}
inline std::shared_ptr<GunItem> MakePistol(int id = 0)
{
    // The pistol is loaded with 7 rounds and accepts magazine 3 and rests 9 and 10. The five -1
    // values leave its attachment slots empty, so attachments are allowed but none is fitted.
    return GunItem::CreateInstance(id, "Pistol_10mm", "10mm Pistol", "A sidearm.", 3, 1.2f, 1, 1, false, true,
                                   IT::Weapon_Gun, AT::Ranged_Handgun, 25, 7, 12, 80.0f, 0.25f, 1.5f,
                                   GunItem::AmmoType::light, {3}, {}, {}, {}, {9, 10}, -1, -1, -1, -1, -1);
}
inline std::shared_ptr<MaterialItem> MakeWood(int id = 0)
{
    // The text is empty, so the description consists of the factory's material sentence alone.
    return MaterialItem::CreateInstance(id, "Wood", "Wood", "", 3, 2.0f, 1, 20, true, false, IT::Material, AT::None);
}
inline std::shared_ptr<MeleeItem> MakeBat(int id = 0, DamageType::MeleeType type = DamageType::MeleeType::Medium)
{
    // The 1.2 is the range before scaling, so the default Medium bat ends up with 1.8.
    return MeleeItem::CreateInstance(id, "Bat", "Baseball Bat", "Swing it.", 3, 1.0f, 1, 1, false, true,
                                     IT::Weapon_Melee, AT::Melee_Medium, 30, 1.2f, type,
                                     {HealthType::SubHealthTypes::Zombie_All});
}
inline std::shared_ptr<PlantItem> MakeSeed(int id = 0)
{
    // The name is given without a suffix because the factory adds "_seed". Passing "Tomato_seed"
    // here would double it.
    return PlantItem::CreateInstance(id, "Tomato", "Tomato seed", "", 3, 0.05f, 1, 20, true, true, IT::Plant,
                                     AT::None, PlantItem::PlantType::Pot_And_Ground, 2.0f);
}
inline std::shared_ptr<RangedItem> MakeGrenade(int id = 0)
{
    // The damage is 120, and the default-built ItemTemplate stands for no particular template, so
    // no asset has to be registered first.
    return RangedItem::CreateInstance(id, "Grenade", "Grenade", "Boom.", 3, 0.6f, 1, 5, true, true, IT::Weapon_Throw,
                                      AT::Ranged_Throw, 120, -1, RangedItem::AttackType::Projectile, ItemTemplate{},
                                      6.0f);
}
inline std::shared_ptr<ToolItem> MakeFuelCan(int id = 0)
{
    // The 100 becomes the tool's current value, so the canister starts at 100.
    return ToolItem::CreateInstance(id, "FuelCanister", "Fuel Canister", "Fuel.", 3, 3.0f, 1, 1, false, true,
                                    IT::Tool, AT::Tool_SpotAiming, 5, 100, 3.0f, 0.5f);
}

} // namespace ItemTests
