/*
 * Checks a dictionary stored as two lists, keys and values, in which an entry is the pair at one
 * index. The tests cover lookup and order, which calls throw and with what text, lists that repeat
 * a key or differ in length, and who owns the lists after a copy or a clear. The last group reads
 * and writes the JSON form and catches the warnings it prints.
 */
#include "support/GameMessages.h"

#include "core/common/SerializableDictionary.h"
#include "core/common/SerializableJson.h"
#include "core/types/ItemDropType.h"
#include "engine/platform/JsonFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Brindlecap::Serializables::KeyNotFoundError;
using Brindlecap::Serializables::SerializableDictionary;
using Drop = Global::Types::ItemDropType::DropType;

namespace {

using Dict = SerializableDictionary<Drop, std::string>;

// A dictionary over lists as editor data may hold them.
Dict FromLists(std::vector<Drop> keys, std::vector<std::string> values)
{
    return Dict(std::make_shared<std::vector<Drop>>(std::move(keys)),
                std::make_shared<std::vector<std::string>>(std::move(values)));
}

// Iterating a dictionary gives its keys, not pairs.
std::vector<Drop> Enumerate(const Dict& d) { return {d.begin(), d.end()}; }

TEST(SerializableDictionaryTest, New_HoldsNoKey)
{
    const Dict d;
    EXPECT_FALSE(d.ContainsKey(Drop::None));
    EXPECT_FALSE(d.ContainsKey(Drop::Gun_Small_1));
    EXPECT_TRUE(Enumerate(d).empty());
}

TEST(SerializableDictionaryTest, AddThenGet_GivesTheValueAndEnumeratesInOrder)
{
    Dict d;
    d.Add(Drop::Food_Pizza_1, "pizza");
    d.Add(Drop::Gun_Small_1, "pistol");
    d.Add(Drop::None, "nothing");
    EXPECT_EQ(d.Get(Drop::Gun_Small_1), "pistol");
    EXPECT_EQ(d[Drop::Food_Pizza_1], "pizza");
    // The order is that of the Add calls. None is a key like the others and comes last because it
    // was added last.
    EXPECT_EQ(Enumerate(d), (std::vector<Drop>{Drop::Food_Pizza_1, Drop::Gun_Small_1, Drop::None}));
}

TEST(SerializableDictionaryTest, ThrowingRules)
{
    Dict d;
    d.Add(Drop::Gun_Small_1, "pistol");

    try {
        d.Add(Drop::Gun_Small_1, "rifle");
        // Reached only if nothing was thrown. It records the failure without throwing itself, so
        // the rest of the test still runs.
        ADD_FAILURE() << "a second Add of a key must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Key [Gun_Small_1] already exists in the SerializableDictionary.");
    }
    // A refused Add changes nothing: the first value stays and there is still one entry.
    EXPECT_EQ(d.Get(Drop::Gun_Small_1), "pistol");
    EXPECT_EQ(Enumerate(d).size(), 1u);

    try {
        d.Get(Drop::Zombie_Glob);
        ADD_FAILURE() << "reading an absent key must throw";
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Key [Zombie_Glob] does not exist.");
    }

    try {
        // Set replaces a value but does not create an entry, so an absent key throws. Its message
        // names the value that could not be stored as well as the key.
        d.Set(Drop::Zombie_Glob, "slime");
        ADD_FAILURE() << "setting an absent key must throw";
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Key [Zombie_Glob] does not exist. Can't set value [slime]");
    }
    EXPECT_FALSE(d.ContainsKey(Drop::Zombie_Glob));

    d.Set(Drop::Gun_Small_1, "revolver");
    EXPECT_EQ(d.Get(Drop::Gun_Small_1), "revolver");
}

TEST(SerializableDictionaryTest, KeyStoredTwice_ReadsAndWritesTheLaterEntry)
{
    // The key stands at index 1 and at index 3. Reading gives "d", and Set changes index 3 alone,
    // leaving "b" in place.
    auto d = FromLists({Drop::Gun_Small_1, Drop::Melee_Random_1, Drop::Food_Frozen_1, Drop::Melee_Random_1},
                       {"a", "b", "c", "d"});
    EXPECT_EQ(d.Get(Drop::Melee_Random_1), "d");
    d.Set(Drop::Melee_Random_1, "e");
    EXPECT_EQ(d.Values(), (std::vector<std::string>{"a", "b", "c", "e"}));
}

TEST(SerializableDictionaryTest, ListsOfDifferentLength_ScanOnlyTheEntriesBothHold)
{
    // More values than keys: the scan must not step past the keys.
    auto shortKeys = FromLists({Drop::Gun_Small_1}, {"a", "b", "c"});
    EXPECT_TRUE(shortKeys.ContainsKey(Drop::Gun_Small_1));
    EXPECT_FALSE(shortKeys.ContainsKey(Drop::Gun_Large_1));
    EXPECT_THROW(shortKeys.Get(Drop::Gun_Large_1), KeyNotFoundError);

    // More keys than values: the extra keys have no value and are never matched.
    auto shortValues = FromLists({Drop::Gun_Small_1, Drop::Gun_Large_1, Drop::Gun_Sniper_1}, {"a"});
    EXPECT_EQ(shortValues.Get(Drop::Gun_Small_1), "a");
    EXPECT_FALSE(shortValues.ContainsKey(Drop::Gun_Large_1));
    EXPECT_THROW(shortValues.Set(Drop::Gun_Sniper_1, "x"), KeyNotFoundError);

    // Absent lists hold nothing.
    const Dict absent(nullptr, nullptr);
    EXPECT_FALSE(absent.ContainsKey(Drop::None));
    EXPECT_TRUE(Enumerate(absent).empty());
}

TEST(SerializableDictionaryTest, SharedLists_SeeChangesButKeepTheirEntriesAfterClear)
{
    auto keys = std::make_shared<std::vector<Drop>>(std::vector<Drop>{Drop::Tool_Common_1});
    auto values = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"axe"});
    Dict d(keys, values);
    d.Add(Drop::Tool_Common_2, "saw");
    // The dictionary works on the caller's lists themselves, so an Add through it shows up in
    // them.
    EXPECT_EQ(keys->size(), 2u);

    // Clear lets go of the shared lists instead of emptying them; other holders keep "axe" and
    // "saw".
    d.Clear();
    EXPECT_FALSE(d.ContainsKey(Drop::Tool_Common_1));
    EXPECT_EQ(*keys, (std::vector<Drop>{Drop::Tool_Common_1, Drop::Tool_Common_2}));
    EXPECT_EQ(*values, (std::vector<std::string>{"axe", "saw"}));
}

TEST(SerializableDictionaryTest, Copy_OwnsItsOwnLists)
{
    Dict original;
    original.Add(Drop::Clothes_Bag_1, "bag");
    // Unlike the constructor that takes lists, copying duplicates them, so later changes to the
    // copy do not reach the original.
    Dict copy = original;
    copy.Set(Drop::Clothes_Bag_1, "backpack");
    copy.Add(Drop::Clothes_Top_1, "shirt");
    EXPECT_EQ(original.Get(Drop::Clothes_Bag_1), "bag");
    EXPECT_FALSE(original.ContainsKey(Drop::Clothes_Top_1));
}

TEST(SerializableDictionaryTest, StringKeys_UseTheirOwnEquality)
{
    SerializableDictionary<std::string, int> d;
    d.Add("Morning", 1);
    d.Add("Night", 2);
    EXPECT_EQ(d.Get("Night"), 2);
    // Strings compare exactly, case included.
    EXPECT_FALSE(d.ContainsKey("night"));
    try {
        d.Get("Noon");
        ADD_FAILURE();
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Key [Noon] does not exist.");
    }
}

TEST(SerializableDictionaryJsonTest, ReadsEditorDataAndWritesItBack)
{
    // Keys are stored as the numbers of the enum: 1000 is read as Gun_Small_1 and 9006 as
    // Zombie_Glob.
    const auto json = nlohmann::json::parse(R"({"m_Keys": [1000, 9006], "m_Values": ["guns", "glob"]})");
    TestSupport::GameMessageCapture capture;
    const auto d = json.get<Dict>();
    EXPECT_EQ(d.Get(Drop::Zombie_Glob), "glob");
    EXPECT_EQ(d.Get(Drop::Gun_Small_1), "guns");
    EXPECT_TRUE(capture.messages.empty());
    // Writing gives back the same numbers in the same order, so loading and saving does not alter
    // the data.
    EXPECT_EQ(nlohmann::json(d), json);
}

TEST(SerializableDictionaryJsonTest, DifferentListLengthsAreReportedAndKept)
{
    const auto json = nlohmann::json::parse(R"({"m_Keys": [1000], "m_Values": ["a", "b"]})");
    TestSupport::GameMessageCapture capture;
    const auto d = json.get<Dict>();
    EXPECT_TRUE(capture.Has(Global::Debugging::MessageLevel::Warning, "Mismatched dictionary data"));
    EXPECT_EQ(d.Get(Drop::Gun_Small_1), "a");
    // The second value has no key and cannot be looked up, yet it is kept, so reading does not
    // quietly drop data.
    EXPECT_EQ(d.Values().size(), 2u);
}

TEST(SerializableDictionaryJsonTest, MalformedDataLeavesTheFieldAsItWas)
{
    Dict field;
    field.Add(Drop::Food_Farm_1, "farm");
    // Three ways to be wrong: a list in place of the object, text in place of the key list, and
    // numbers where the values must be strings.
    const char* bad[] = {R"({"table": []})", R"({"table": {"m_Keys": "x"}})",
                         R"({"table": {"m_Keys": [1], "m_Values": [2]}})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        const auto json = nlohmann::json::parse(text);
        EXPECT_FALSE(Engine::Json::Read(json, "table", field));
        // A failed read must not leave the field emptied or half filled, even when the keys were
        // readable and only the values were wrong.
        EXPECT_EQ(field.Get(Drop::Food_Farm_1), "farm");
    }
}

} // namespace
