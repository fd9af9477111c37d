/*
 * Pins the values and rules of the shared enums and constants: type bands, weather mapping, grade
 * weights, experience, layer masks, tags and enum names. Most tests walk a table of inputs and
 * expected results and print the failing entry through EnumText or its tag. Many tables add
 * numbers cast to the enum, because stored data can hold values outside the named members. Plain
 * TEST cases need no world; the tag comparison on objects uses the engine fixture. The settings
 * and formatting tests call RegisterEngineSettings themselves, so they do not depend on test
 * order.
 */
#include "support/EngineFixture.h"

#include "core/common/EngineSettings.h"
#include "core/types/AmbientType.h"
#include "core/types/Common.h"
#include "core/types/DamageType.h"
#include "core/types/HealthType.h"
#include "core/types/ItemDropType.h"
#include "core/types/SpawnerType.h"
#include "core/types/WeatherType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <initializer_list>

using namespace Global::Types;
using Global::Constants::Common;
using Kind = HealthType::HealthTypes;
using Sub = HealthType::SubHealthTypes;

namespace {

// A kind accepts a whole run of numbers, not just the named members. For Zombie the edges are
// fixed by 2999 (out), 3999 (in) and 4000 (out).
TEST(HealthTypeTest, IsTypeOf_AcceptsExactlyTheKindsBand)
{
    struct Case {
        Sub specific;
        Kind kind;
        bool expected;
    };
    const Case cases[] = {
        {Sub::Zombie_All, Kind::Zombie, true},
        {Sub::Zombie_Glob, Kind::Zombie, true},
        {Sub::Animal_All, Kind::Zombie, false},
        {Sub::None, Kind::Zombie, false},
        {Sub::Destroyable_Metal, Kind::Destroyable, true},
        {Sub::NPC_Normal, Kind::NCP, true},
        {Sub::Player_Normal, Kind::Animal, false},
        // Band edges with values no member has: data may hold them.
        {static_cast<Sub>(2999), Kind::Zombie, false},
        {static_cast<Sub>(3999), Kind::Zombie, true},
        {static_cast<Sub>(4000), Kind::Zombie, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HealthType::IsTypeOf(c.specific, c.kind), c.expected)
            << EnumText(c.specific) << " in " << EnumText(c.kind);
    }
}

// Computing the band's end as kind plus a width would overflow for INT_MAX - 5, and subtracting
// INT_MAX from INT_MIN would overflow the other way. Signed overflow is undefined, so the check
// has to compare without leaving the int range.
TEST(HealthTypeTest, IsTypeOf_BandAtTopOfIntRangeDoesNotOverflow)
{
    EXPECT_TRUE(HealthType::IsTypeOf(static_cast<Sub>(INT_MAX), static_cast<Kind>(INT_MAX - 5)));
    EXPECT_FALSE(HealthType::IsTypeOf(static_cast<Sub>(INT_MIN), static_cast<Kind>(INT_MAX)));
}

// Both overloads are covered, one for specific types and one for kinds. The specific one works by
// range: 0 and 4999 count as living, while None and the Destroyable values do not.
TEST(HealthTypeTest, IsLiving_CoversPlayersToAnimalsOnly)
{
    const std::pair<Sub, bool> subs[] = {
        {Sub::None, false},          {Sub::Player_All, true},      {Sub::NPC_Normal, true},
        {Sub::Zombie_Glob, true},    {Sub::Animal_Elk, true},      {Sub::Destroyable_All, false},
        {Sub::Destroyable_Metal, false}, {static_cast<Sub>(4999), true}, {static_cast<Sub>(0), true},
    };
    for (const auto& [sub, living] : subs) EXPECT_EQ(HealthType::IsLiving(sub), living) << EnumText(sub);

    const std::pair<Kind, bool> kinds[] = {
        {Kind::None, false}, {Kind::Player, true}, {Kind::NCP, true},
        {Kind::Zombie, true}, {Kind::Animal, true}, {Kind::Destroyable, false},
    };
    for (const auto& [kind, living] : kinds) EXPECT_EQ(HealthType::IsLiving(kind), living) << EnumText(kind);
}

// The cast values 1001 and -1 must give false too, so an unexpected number in the data does not
// turn a set into a night set.
TEST(SpawnerTypeTest, IsNightType_OnlyForTheNightSet)
{
    using Set = SpawnerType::ZombieSpawnSetDifficulty;
    const std::pair<Set, bool> cases[] = {
        {Set::Difficulty_1, false},        {Set::Difficulty_4, false},
        {Set::Difficulty_Night_1, true},   {static_cast<Set>(1001), false},
        {static_cast<Set>(-1), false},
    };
    for (const auto& [set, night] : cases) EXPECT_EQ(SpawnerType::IsNightType(set), night) << EnumText(set);
}

// Several weathers share one ambient, for example Rain, Heavy_Rain and Storm. Dust_Storm gives
// None, the same answer as the cast values 9 and -1, so None does not by itself mean bad input.
TEST(WeatherTypeTest, ConvertToAmbient_MapsEveryWeather)
{
    using W = WeatherType::Weather;
    using A = AmbientType::Ambient;
    const std::pair<W, A> cases[] = {
        {W::Sun, A::Normal},        {W::Heatwave, A::Normal},    {W::Rain, A::Rain},
        {W::Heavy_Rain, A::Rain},   {W::Storm, A::Rain},         {W::Snow, A::Snow},
        {W::Snow_Storm, A::Snow},   {W::Blizzard, A::Snow},      {W::Dust_Storm, A::None},
        {static_cast<W>(9), A::None}, {static_cast<W>(-1), A::None},
    };
    for (const auto& [weather, ambient] : cases)
        EXPECT_EQ(WeatherType::ConvertToAmbient(weather), ambient) << EnumText(weather);
}

// The weights add up to 270, so they are relative to each other and not percentages. The cast
// values 4 and -1 get 0, which gives them no weight.
TEST(CommonTest, GetItemGradeSpawnRate_GivesWeightsAndZeroOutsideTheGrades)
{
    using G = Common::ItemGrade;
    const std::pair<G, int> cases[] = {
        {G::Common, 100}, {G::Rare, 90}, {G::Very_Rare, 70}, {G::Legendary, 10},
        {static_cast<G>(4), 0}, {static_cast<G>(-1), 0},
    };
    for (const auto& [grade, rate] : cases) EXPECT_EQ(Common::GetItemGradeSpawnRate(grade), rate) << EnumText(grade);
}

// The fallback is 1 and not 0: None, animals, destroyables and the cast value 77 all yield a
// point, as does Zombie_All.
TEST(CommonTest, GetExperiencePoint_ByZombieKindAndOneForEverythingElse)
{
    const std::pair<Sub, int> cases[] = {
        {Sub::Zombie_Common, 1},  {Sub::Zombie_Zombeast, 4},   {Sub::Zombie_Runner, 2},
        {Sub::Zombie_Crawler, 1}, {Sub::Zombie_Blaster, 2},    {Sub::Zombie_NightChaser, 2},
        {Sub::Zombie_Glob, 2},    {Sub::Zombie_All, 1},        {Sub::Animal_Elk, 1},
        {Sub::None, 1},           {Sub::Destroyable_Wood, 1},  {static_cast<Sub>(77), 1},
    };
    for (const auto& [kind, points] : cases) EXPECT_EQ(Common::GetExperiencePoint(kind), points) << EnumText(kind);
}

TEST(CommonTest, Masks_HoldTheirLayers)
{
    // Builds the expected mask from layer numbers, one bit each: {0, 8, 10, 11} gives 1 + 256 +
    // 1024 + 2048 = 3329. The unsigned 1u keeps the shift well defined up to layer 31.
    auto bits = [](std::initializer_list<int> layers) {
        std::uint32_t mask = 0;
        for (int l : layers) mask |= 1u << l;
        return mask;
    };
    EXPECT_EQ(Common::InteractableMask.value, bits({0, 8, 9, 10, 11}));
    EXPECT_EQ(Common::BuildingPlacingMask.value, bits({0, 8, 9, 10, 11}));
    // Differs from the interactable mask by leaving out layer 9, while the shootable mask below
    // adds layer 12.
    EXPECT_EQ(Common::CameraAdjustMask.value, bits({0, 8, 10, 11}));
    EXPECT_EQ(Common::ShootableMask.value, bits({0, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Common::AiSightTriggerLayerMask.value, bits({17}));
    EXPECT_EQ(Common::AiSightAreaLayerMask.value, bits({16}));
}

// Each tuple holds the tag, whether it is in the living list and whether it is in the damageable
// list. The lists are searched separately, so adding a tag to one does not add it to the other.
TEST(CommonTest, Tags_VehicleIsDamageableButNotLiving)
{
    using Tags = Common::Tags;
    auto in = [](const auto& list, std::string_view tag) {
        return std::find(list.begin(), list.end(), tag) != list.end();
    };
    const std::tuple<std::string_view, bool, bool> cases[] = {
        {"Vehicle", false, true}, {"Animal_Prey", true, true}, {"Enemy", true, true},
        {"Storage", false, true}, {"Untagged", false, false},
    };
    for (const auto& [tag, living, damageable] : cases) {
        EXPECT_EQ(in(Tags::LivingThingTags, tag), living) << tag;
        EXPECT_EQ(in(Tags::DamageableTags, tag), damageable) << tag;
    }
}

class CommonSceneTest : public TestSupport::EngineFixture {};

// The lower-case "player" must fail, since the comparison is case-sensitive. Each object is passed
// both directly and through its transform, to cover both overloads.
TEST_F(CommonSceneTest, CompareTagToLivingThingTags_ReadsTheObjectsTag)
{
    using Tags = Common::Tags;
    const std::pair<const char*, bool> cases[] = {
        {"Player", true}, {"Enemy", true}, {"Animal_Predator", true}, {"Vehicle", false}, {"player", false},
    };
    for (const auto& [tag, living] : cases) {
        Engine::GameObject* go = Engine::GameObject::Create(tag);
        go->tag = tag;
        EXPECT_EQ(Tags::CompareTagToLivingThingTags(go), living) << tag;
        EXPECT_EQ(Tags::CompareTagToLivingThingTags(go->transform()), living) << tag;
    }
    // A bare nullptr would not say which overload is meant, so the casts select each in turn. Both
    // must answer false for null.
    EXPECT_FALSE(Tags::CompareTagToLivingThingTags(static_cast<const Engine::GameObject*>(nullptr)));
    EXPECT_FALSE(Tags::CompareTagToLivingThingTags(static_cast<const Engine::Component*>(nullptr)));
}

TEST(EngineSettingsTest, RegistersTheAiSightLayersByName)
{
    // Clearing the names first proves that the lookups below succeed because of
    // RegisterEngineSettings, not because of names left by an earlier test.
    Engine::LayerMask::ResetNames();
    Global::RegisterEngineSettings();
    EXPECT_EQ(Engine::LayerMask::NameToLayer("AISightArea"), 16);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("AISightTrigger"), 17);
    // Ties the layer name to the constant mask: a mask looked up by name must equal the one
    // written as a number, here 1 << 17. Changing only one of the two breaks this.
    EXPECT_EQ(Engine::LayerMask::GetMask({Common::AiSightTriggerLayer}), Common::AiSightTriggerLayerMask.value);
    EXPECT_EQ(Engine::LayerMask::GetMask({Common::AiSightAreaLayer}), Common::AiSightAreaLayerMask.value);
}

// A value without a name falls back to its decimal number with its sign, so messages stay readable
// for odd data. MeleeType has no name for 0, hence "0".
TEST(EnumTextTest, NamesMembersAndPrintsOtherValuesAsNumbers)
{
    EXPECT_EQ(EnumText(DamageType::DamageEffect::Explosion), "Explosion");
    EXPECT_EQ(EnumText(ItemDropType::DropType::None), "None");
    EXPECT_EQ(EnumText(ItemDropType::DropType::Zombie_Glob), "Zombie_Glob");
    EXPECT_EQ(EnumText(HealthType::HealthTypes::NCP), "NCP");
    EXPECT_EQ(EnumText(static_cast<DamageType::MeleeType>(0)), "0");
    EXPECT_EQ(EnumText(static_cast<ItemDropType::DropType>(-7)), "-7");
}

TEST(EnumTextTest, RegisteredNamesReachTextFormatting)
{
    // Text formatting knows the enum names through this registration, so it must come before the
    // calls to Format and EnumName.
    Global::RegisterEngineSettings();
    EXPECT_EQ(Engine::Text::Format("{0}/{1}", WeatherType::Weather::Heavy_Rain, Common::ItemGrade::Very_Rare),
              "Heavy_Rain/Very_Rare");
    // A value with no name prints as its number here as well, matching EnumText.
    EXPECT_EQ(Engine::Text::EnumName(static_cast<WeatherType::Weather>(12)), "12");
}

} // namespace
