/*
 * Exercises the JSON layer from text to values and back: parsing under size and depth limits,
 * reading and writing single fields, and dumping to text. The parse tests feed bad input and
 * expect a false result, a readable reason and an untouched output value instead of an exception.
 * The field tests run one sample record through ReadRecord, so a field that is absent or unusable
 * shows up as a default that stayed in place. The float tests then check that numbers keep their
 * value through text, and that NaN and infinity become zero with a warning.
 */
#include "engine/platform/Json.h"
#include "engine/platform/JsonFields.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <vector>

namespace Engine {
namespace {

using Testing::LogCapture;
using Testing::TempFolder;

// Wraps the number 1 in the given count of containers, so depth counts brackets and not the
// number: Nested(2) gives [[1]] and Nested(2, true) gives {"k":{"k":1}}.
std::string Nested(int depth, bool objects = false)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += objects ? "{\"k\":" : "[";
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += objects ? "}" : "]";
    return text;
}

TEST(JsonParse, DeepNesting_IsRefusedWithoutCrashing)
{
    // Arrays and objects must count alike towards the depth. At 10000 levels the text is far past
    // the default limit, which the error has to quote.
    for (bool objects : {false, true}) {
        nlohmann::json out = "unchanged";
        std::string error;
        EXPECT_FALSE(Json::Parse(Nested(10000, objects), out, &error));
        EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
        // A refused parse must leave the caller's value as it was, which is why out starts with a
        // recognisable string.
        EXPECT_EQ(out, "unchanged");
    }
    // Unclosed nesting is refused the same way before the parser sees it.
    nlohmann::json out;
    // Passing nullptr for the error must work on the failing path as well.
    EXPECT_FALSE(Json::Parse(std::string(1'000'000, '['), out, nullptr));
}

TEST(JsonParse, DepthAtTheLimit_IsAccepted)
{
    nlohmann::json out;
    std::string error;
    // The limit is inclusive: 64 open containers pass and 65 do not. The number inside adds no
    // level.
    EXPECT_TRUE(Json::Parse(Nested(64), out, &error)) << error;
    EXPECT_FALSE(Json::Parse(Nested(65), out, &error));
    // JsonLimits takes the text size first and the depth second. Nested(65) is 65 + 1 + 65 = 131
    // characters, so only the depth decides here.
    EXPECT_TRUE(Json::Parse(Nested(65), out, &error, JsonLimits{1024, 65})) << error;
}

TEST(JsonParse, BracketsInsideStrings_DoNotCountAsNesting)
{
    nlohmann::json out;
    std::string error;
    // The 500 brackets sit inside a string and would break the limit of 64 if counted. The escaped
    // quote after them must not end the string, or the three braces behind it would count too. The
    // real nesting is just the object and the array in "n".
    const std::string text = "{\"text\": \"" + std::string(500, '[') + "\\\"{{{\", \"n\": [1]}";
    ASSERT_TRUE(Json::Parse(text, out, &error)) << error;
    EXPECT_EQ(out["text"].get<std::string>(), std::string(500, '[') + "\"{{{");
}

TEST(JsonParse, TextOverSizeLimit_IsRefused)
{
    nlohmann::json out;
    std::string error;
    // The text is nine characters long, so a limit of 8 refuses it and a limit of 9 accepts it:
    // the size limit is inclusive.
    EXPECT_FALSE(Json::Parse("[1, 2, 3]", out, &error, JsonLimits{8, 64}));
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
    EXPECT_TRUE(Json::Parse("[1, 2, 3]", out, &error, JsonLimits{9, 64}));
}

TEST(JsonParse, SyntaxErrors_GiveLineAndColumnAndNeverThrow)
{
    // The inputs range from empty text and unclosed containers to a cut-off literal, extra text
    // after a complete value, and a string whose bytes are not valid UTF-8.
    const char* bad[] = {"", "{", "{\"a\": }", "[1, 2,]", "nul", "\"unterminated", "{\"a\" 1}", "[1] trailing",
                         "\"\xff\xfe\""};
    for (const char* text : bad) {
        nlohmann::json out = 5;
        std::string error;
        // The inner check sits inside the no-throw check, so an exception is recorded as a failure
        // of this input and the loop still tries the rest.
        EXPECT_NO_THROW(EXPECT_FALSE(Json::Parse(text, out, &error)) << text);
        EXPECT_FALSE(error.empty()) << text;
        // nlohmann starts its own exception texts with this marker; the message handed to callers
        // must not carry it.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_EQ(out, 5);
    }
    std::string error;
    nlohmann::json out;
    // The value is missing after the first newline, so the reported position has to count line
    // breaks.
    Json::Parse("{\n  \"a\": ,\n}", out, &error);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(JsonParseFile, MissingAndOversizeFiles_GiveReasons)
{
    TempFolder folder;
    nlohmann::json out;
    std::string error;
    EXPECT_FALSE(Json::ParseFile(folder / "none.json", out, &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before ParseFile opens it. The content is 102 bytes, over the limit of 50.
    std::ofstream(folder / "big.json") << "[" << std::string(100, ' ') << "]";
    EXPECT_FALSE(Json::ParseFile(folder / "big.json", out, &error, JsonLimits{50, 64}));
    EXPECT_NE(error.find("limit"), std::string::npos) << error;

    std::ofstream(folder / "bad.json") << "{oops}";
    EXPECT_FALSE(Json::ParseFile(folder / "bad.json", out, &error));
    // A syntax error found in a file has to name that file, since the position alone does not tell
    // which one was bad.
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;

    std::ofstream(folder / "good.json") << R"({"a": [1, 2]})";
    ASSERT_TRUE(Json::ParseFile(folder / "good.json", out, &error)) << error;
    EXPECT_EQ(out["a"][1], 2);
}

TEST(JsonDump, IsIndentedAndSurvivesInvalidUtf8)
{
    // nlohmann turns a list of pairs that start with strings into an object, while {true} becomes
    // an array with one element.
    const nlohmann::json value = {{"a", 1}, {"b", {true}}};
    EXPECT_EQ(Json::Dump(value), "{\n    \"a\": 1,\n    \"b\": [\n        true\n    ]\n}");
    // A negative indent selects the compact form without line breaks or spaces.
    EXPECT_EQ(Json::Dump(value, -1), "{\"a\":1,\"b\":[true]}");
    // With its default settings nlohmann throws when it dumps a string with invalid UTF-8, so Dump
    // has to handle the stray byte and still return text.
    EXPECT_NO_THROW(EXPECT_FALSE(Json::Dump(nlohmann::json(std::string("bad \xff byte"))).empty()));
}

// Stored in JSON as its number: 2 reads as Rare, while the text "Rare" counts as a wrong type.
enum class Rarity { Common = 0, Rare = 2 };

// Name, Count, Weight, Slot and Tags start at values that are neither empty nor zero, so a failed
// read that cleared its target would be noticed.
struct ItemRecord {
    std::string Name = "unnamed";
    int Count = 1;
    float Weight = 0.5f;
    bool Stackable = false;
    std::uint8_t Slot = 3;
    Rarity Quality = Rarity::Common;
    std::vector<int> Tags{9};
};

// Reads each field on its own and ignores the results, so one unusable field does not keep the
// later ones from being filled.
void ReadRecord(const nlohmann::json& obj, ItemRecord& r)
{
    Json::Read(obj, "Name", r.Name);
    Json::Read(obj, "Count", r.Count);
    Json::Read(obj, "Weight", r.Weight);
    Json::Read(obj, "Stackable", r.Stackable);
    Json::Read(obj, "Slot", r.Slot);
    Json::Read(obj, "Quality", r.Quality);
    Json::Read(obj, "Tags", r.Tags);
}

TEST(JsonFields, Read_FillsPresentFieldsOfUsableType)
{
    ItemRecord r;
    // Weight is a whole number going into a float, which is accepted, and the key "Unknown" has no
    // matching field and is passed over.
    ReadRecord(nlohmann::json::parse(R"({"Name": "Axe", "Count": 4, "Weight": 2, "Stackable": true,
        "Slot": 7, "Quality": 2, "Tags": [1, 2], "Unknown": 5})"),
               r);
    EXPECT_EQ(r.Name, "Axe");
    EXPECT_EQ(r.Count, 4);
    EXPECT_EQ(r.Weight, 2.0f);
    EXPECT_TRUE(r.Stackable);
    EXPECT_EQ(r.Slot, 7);
    EXPECT_EQ(r.Quality, Rarity::Rare);
    EXPECT_EQ(r.Tags, (std::vector<int>{1, 2}));
}

TEST(JsonFields, Read_LeavesFieldsAloneForAbsentKeysAndWrongTypes)
{
    struct Case {
        const char* name;
        const char* json;
    };
    // A value that does not fit is refused rather than clamped or wrapped: 3000000000 is above the
    // int maximum, 256 and -1 are outside a byte, and 1e300 is too large for a float. In Tags one
    // bad element rejects the whole array, so the leading 1 is not kept.
    const Case cases[] = {
        {"absent keys", "{}"},
        {"wrong types", R"({"Name": 5, "Count": "4", "Weight": "heavy", "Stackable": 1, "Slot": true,
                            "Quality": "Rare", "Tags": [1, "two"]})"},
        {"out of range or fractional", R"({"Count": 3000000000, "Slot": 256, "Weight": 1e300})"},
        {"fractional int", R"({"Count": 2.5, "Slot": -1})"},
        {"nulls", R"({"Name": null, "Count": null, "Tags": null})"},
        {"not an object", "[1, 2, 3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a value leaked by one case cannot affect the next.
        ItemRecord r;
        EXPECT_NO_THROW(ReadRecord(nlohmann::json::parse(c.json), r));
        const ItemRecord defaults;
        EXPECT_EQ(r.Name, defaults.Name);
        EXPECT_EQ(r.Count, defaults.Count);
        EXPECT_EQ(r.Weight, defaults.Weight);
        EXPECT_EQ(r.Stackable, defaults.Stackable);
        EXPECT_EQ(r.Slot, defaults.Slot);
        EXPECT_EQ(r.Quality, defaults.Quality);
        EXPECT_EQ(r.Tags, defaults.Tags);
    }
}

TEST(JsonFields, Read_AcceptsWholeFloatsForIntegers)
{
    int count = 0;
    // nlohmann parses 3.0 as a floating-point number. It is accepted because nothing is lost,
    // while 2.5 is refused in the cases above.
    EXPECT_TRUE(Json::Read(nlohmann::json::parse(R"({"Count": 3.0})"), "Count", count));
    EXPECT_EQ(count, 3);
}

TEST(JsonFields, WriteThenRead_RoundTripsAndFloatsStayShort)
{
    ItemRecord original;
    original.Name = "Bandage \"clean\"";
    original.Count = -7;
    original.Weight = 0.1f;
    original.Stackable = true;
    original.Quality = Rarity::Rare;
    original.Tags = {4, 5, 6};

    // Starts as null, which the first Write has to turn into an object.
    nlohmann::json obj;
    Json::Write(obj, "Name", original.Name);
    Json::Write(obj, "Count", original.Count);
    Json::Write(obj, "Weight", original.Weight);
    Json::Write(obj, "Stackable", original.Stackable);
    Json::Write(obj, "Slot", original.Slot);
    Json::Write(obj, "Quality", original.Quality);
    Json::Write(obj, "Tags", original.Tags);
    const std::string text = Json::Dump(obj);
    // 0.1f widened directly to double would print as 0.10000000149011612. Weight is followed by a
    // newline and not a comma because nlohmann sorts object keys and it comes last.
    EXPECT_NE(text.find("\"Weight\": 0.1\n"), std::string::npos) << text;

    nlohmann::json parsed;
    ASSERT_TRUE(Json::Parse(text, parsed, nullptr));
    ItemRecord copy;
    // Emptied so that a matching name or tag list can only come from the parsed text.
    copy.Name.clear();
    copy.Tags.clear();
    ReadRecord(parsed, copy);
    EXPECT_EQ(copy.Name, original.Name);
    EXPECT_EQ(copy.Count, original.Count);
    EXPECT_EQ(copy.Weight, original.Weight);
    EXPECT_EQ(copy.Quality, original.Quality);
    EXPECT_EQ(copy.Tags, original.Tags);
}

TEST(JsonFields, WriteIntoNonObject_IsRefusedWithoutThrowing)
{
    // An existing array is not converted to an object, unlike the null value in the round trip
    // above.
    nlohmann::json array = nlohmann::json::array();
    EXPECT_NO_THROW(EXPECT_FALSE(Json::Write(array, "k", 1)));
    EXPECT_TRUE(array.is_array());
}

TEST(JsonFloat, ShortestNumber_RoundTripsEveryTestedFloat)
{
    // Covers fractions without an exact binary form, 2^24 + 1, which rounds to 16777216 as a
    // float, the largest float, the smallest normal one and a subnormal.
    const float values[] = {0.1f, 1.0f / 3.0f, 16777217.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, -2.5e-7f, 0.0f};
    for (float v : values) {
        const double stored = Json::FloatToJsonNumber(v);
        // Goes the full way from float to double to text and back, since the value must survive
        // the printed digits and not just the widening.
        nlohmann::json parsed = nlohmann::json::parse(nlohmann::json(stored).dump());
        EXPECT_EQ(static_cast<float>(parsed.get<double>()), v) << v;
    }
}


TEST(JsonFloat, NonFiniteNumbers_AreWrittenAsZeroAndReported)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float value : {nan, inf, -inf}) {
        SCOPED_TRACE(value);
        // Created inside the loop, so a warning for one value cannot satisfy the check for the
        // next.
        LogCapture log;
        nlohmann::json obj;
        ASSERT_TRUE(Json::Write(obj, "Weight", value));
        ASSERT_TRUE(Json::Write(obj, "Precise", static_cast<double>(value)));
        const std::string text = Json::Dump(obj);
        // JSON has no form for NaN or infinity, and nlohmann would write them as null.
        EXPECT_EQ(text.find("null"), std::string::npos) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Weight'"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Precise'"));

        // Read back and written again, the text stays the same.
        nlohmann::json parsed;
        ASSERT_TRUE(Json::Parse(text, parsed, nullptr));
        // Both targets start at 5, so the zeros below must come from the file text.
        float weight = 5.0f;
        double precise = 5.0;
        EXPECT_TRUE(Json::Read(parsed, "Weight", weight));
        EXPECT_TRUE(Json::Read(parsed, "Precise", precise));
        EXPECT_EQ(weight, 0.0f);
        EXPECT_EQ(precise, 0.0);
        nlohmann::json again;
        Json::Write(again, "Weight", weight);
        Json::Write(again, "Precise", precise);
        EXPECT_EQ(Json::Dump(again), text);
    }
    EXPECT_EQ(Json::FloatToJsonNumber(nan), 0.0);
}

TEST(JsonFloat, Dump_WritesNonFiniteNumbersSetDirectlyAsZeroAndNamesWhere)
{
    LogCapture log;
    // Puts the NaN straight into the document, past the check in Write, so Dump is the last step
    // that can catch it.
    nlohmann::json doc = {{"Rows", {1.5, std::numeric_limits<double>::quiet_NaN()}}, {"Name", "keep"}};
    const std::string text = Json::Dump(doc, -1);
    EXPECT_EQ(text, R"({"Name":"keep","Rows":[1.5,0.0]})");
    // The warning gives the place as a JSON pointer: key Rows, then index 1, counted from zero.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "/Rows/1"));
    EXPECT_TRUE(std::isnan(doc["Rows"][1].get<double>())) << "the caller's document is left as it was";
}

} // namespace
} // namespace Engine
