/*
 * Checks that the list wrapper edits the very vector it holds, throws for positions outside it,
 * and survives a trip through JSON, as the key/value pair does. Each test builds its own list and
 * judges calls by the contents left behind.
 */
#include "core/common/SerializableJson.h"
#include "core/common/SerializableList.h"
#include "core/common/SerializableValuePair.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

using Brindlecap::Serializables::SerializableList;

namespace {

TEST(SerializableListTest, AdoptedList_IsSharedWithTheCaller)
{
    auto shared = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    // The wrapper keeps this pointer instead of copying the vector, so every edit below can be
    // read back through the caller's own handle.
    SerializableList<int> list(shared);
    list.Add(3);
    list.Insert(0, 0);
    EXPECT_EQ(*shared, (std::vector<int>{0, 1, 2, 3}));
    list.Clear();
    EXPECT_TRUE(shared->empty());
}

TEST(SerializableListTest, Operations_ForwardToTheList)
{
    SerializableList<int> list;
    for (int v : {5, 7, 5, 9}) list.Add(v);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf(5), 0);
    EXPECT_EQ(list.IndexOf(4), -1);
    EXPECT_TRUE(list.Contains(9));
    // Only the first match goes: {5, 7, 5, 9} becomes {7, 5, 9}. An absent value returns false and
    // changes nothing.
    EXPECT_TRUE(list.Remove(5));
    EXPECT_FALSE(list.Remove(4));
    EXPECT_EQ(list.Items(), (std::vector<int>{7, 5, 9}));
    list.RemoveAt(2);
    list.Set(0, 8);
    list[1] = 6;
    EXPECT_EQ(list.Items(), (std::vector<int>{8, 6}));
    EXPECT_FALSE(list.IsReadOnly());

    std::array<int, 4> target{};
    list.CopyTo(target, 2);
    EXPECT_EQ(target, (std::array<int, 4>{0, 0, 8, 6}));
}

TEST(SerializableListTest, PositionsOutsideTheList_Throw)
{
    SerializableList<int> list;
    list.Add(1);
    std::array<int, 2> target{};
    EXPECT_THROW(list[1], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    EXPECT_THROW(list.Set(3, 0), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(1), std::out_of_range);
    // Insert also accepts a position equal to the count, which appends. With one element, 2 is
    // therefore the first bad position, while 1 works further down.
    EXPECT_THROW(list.Insert(2, 0), std::out_of_range);
    EXPECT_THROW(list.Insert(-1, 0), std::out_of_range);
    // The offset counts slots in the target: starting at 2 in a two-slot array leaves no room for
    // the single element.
    EXPECT_THROW(list.CopyTo(target, 2), std::out_of_range);
    EXPECT_THROW(list.CopyTo(target, -1), std::out_of_range);
    EXPECT_EQ(list.Items(), (std::vector<int>{1}));
    list.Insert(1, 2);
    EXPECT_EQ(list.Items(), (std::vector<int>{1, 2}));
}

TEST(SerializableListTest, Json_RoundTripsTheWrappedListAndThePair)
{
    SerializableList<int> list;
    list.Add(4);
    list.Add(2);
    const nlohmann::json json = list;
    EXPECT_EQ(json, nlohmann::json::parse(R"({"m_List": [4, 2]})"));
    EXPECT_EQ(json.get<SerializableList<int>>().Items(), list.Items());

    const SerializableValuePair<std::string, int> pair("Key1", 3);
    const nlohmann::json pairJson = pair;
    EXPECT_EQ(pairJson, nlohmann::json::parse(R"({"Key": "Key1", "Value": 3})"));
    const auto back = pairJson.get<SerializableValuePair<std::string, int>>();
    EXPECT_EQ(back.Key, "Key1");
    EXPECT_EQ(back.Value, 3);
}

} // namespace
