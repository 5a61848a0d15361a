/*
 * Checks how a Value takes its kind from the C++ type it is built from, and what becomes of it as
 * JSON text. The round-trip tests go through roundTrip, which dumps toJson, parses that text and
 * rebuilds the value with fromJson. Other tests read hand-written JSON, or hold appendJson's
 * output against the dump. The nested sample from everyKind feeds both the round trip and the text
 * comparison, so an entry added there is tested both ways.
 */
#include "platform/base/Value.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"

using base::Value;
using Kind = base::Value::Kind;

namespace {

// Through text, as the store's file does it.
Value roundTrip(const Value& value)
{
    auto json = base::Json::parse(base::Json::dump(value.toJson()));
    EXPECT_TRUE(json);
    // EXPECT_TRUE records a failure but doesn't return, so a failed parse must not be dereferenced
    // here.
    return json ? Value::fromJson(*json) : Value();
}

// One value of every kind, nested, with the keys and texts the storage form must take care of.
Value everyKind()
{
    Value::Data allBytes;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        allBytes.push_back(static_cast<uint8_t>(i));
    return Value::Dictionary {
        { "null", nullptr },
        { "bool", false },
        { "integer", std::numeric_limits<int64_t>::min() },
        { "double", 0.1 },
        { "whole double", 2.0 },
        { "string", "文字 {\"$date\": 1}" },
        // Bytes that are not UTF-8 come back as they were, not replaced.
        { "not UTF-8", "cut \xe6\x96 lone \xff" },
        { "date", base::Date { 1450000000.123456789 } },
        { "data", allBytes },
        { "array", Value::Array { 1, "two", base::Date { -1.5 }, Value::Array {} } },
        // Keys that look like the storage tags stay plain keys.
        { "look-alikes", Value::Dictionary { { "$date", 12.0 } } },
        { "look-alike data", Value::Dictionary { { "$data", "AAAA" } } },
        { "look-alike text", Value::Dictionary { { "$text", "AAAA" } } },
        { "dollars", Value::Dictionary { { "$$x", 1 }, { "$", 2 }, { "a$", 3 } } },
        { "empty", Value::Dictionary {} },
    };
}

}

TEST(Value, ConstructionPicksTheKindFromTheType)
{
    EXPECT_EQ(Value().kind(), Kind::Null);
    EXPECT_EQ(Value(nullptr).kind(), Kind::Null);
    EXPECT_EQ(Value(true).kind(), Kind::Bool);
    EXPECT_EQ(Value(0).kind(), Kind::Integer);
    EXPECT_EQ(Value(int64_t { 1 } << 40).kind(), Kind::Integer);
    EXPECT_EQ(Value(7u).kind(), Kind::Integer);
    EXPECT_EQ(Value(1.5f).kind(), Kind::Double);
    // A character pointer converts to bool more readily than to std::string, so a literal could
    // end up as Bool.
    EXPECT_EQ(Value("text").kind(), Kind::String);
    EXPECT_EQ(Value(std::string("text")).kind(), Kind::String);
    EXPECT_EQ(Value(base::Date { 5 }).kind(), Kind::Date);
    EXPECT_EQ(Value(Value::Data { 1, 2 }).kind(), Kind::Data);
    EXPECT_EQ(Value(Value::Array { 1, "a" }).kind(), Kind::Array);
    EXPECT_EQ(Value(Value::Dictionary { { "a", 1 } }).kind(), Kind::Dictionary);

    EXPECT_EQ(*Value("text").asString(), "text");
    // Accessors give null for another kind and don't convert: Integer 1 is not readable as a
    // double.
    EXPECT_EQ(Value("text").asBool(), nullptr);
    EXPECT_EQ(Value(1).asDouble(), nullptr);
    static_assert(!std::is_constructible_v<Value, int*>, "a pointer must not become a bool");
}

TEST(Value, EveryKindSurvivesTheStorageForm)
{
    Value value = everyKind();
    Value again = roundTrip(value);
    EXPECT_EQ(again, value);
    // Kinds are checked apart from equality: 2.0 must not return as Integer, nor a dictionary
    // holding "$date" as a Date.
    EXPECT_EQ(again.asDictionary()->at("whole double").kind(), Kind::Double);
    EXPECT_EQ(again.asDictionary()->at("look-alikes").kind(), Kind::Dictionary);
}

TEST(Value, DataOfEveryPaddingLengthRoundTrips)
{
    // Base64 packs three bytes into four digits: lengths 0 and 3 need no padding, 1 and 4 need two
    // signs, 2 needs one.
    for (size_t length = 0; length < 5; ++length) {
        Value::Data bytes(length, 0xA5);
        EXPECT_EQ(roundTrip(bytes), Value(bytes)) << length;
    }
}

TEST(Value, ForeignJsonReadsAsPlainValues)
{
    auto json = base::Json::parse(R"({"$data": "not base64!", "big": 18446744073709551615, "n": 3})");
    ASSERT_TRUE(json);
    auto value = Value::fromJson(*json);
    ASSERT_TRUE(value.asDictionary());
    auto& dictionary = *value.asDictionary();
    EXPECT_EQ(dictionary.at("$data"), Value("not base64!"));
    EXPECT_EQ(dictionary.at("big"), Value(18446744073709551615.0));
    EXPECT_EQ(dictionary.at("n"), Value(3));

    // "QUJD" is already a full group, so the extra "=" makes five characters and the object stays
    // a dictionary.
    auto broken = base::Json::parse(R"({"$data": "QUJD="})");
    ASSERT_TRUE(broken);
    EXPECT_EQ(Value::fromJson(*broken).kind(), Kind::Dictionary);
}

TEST(Value, WritesItsStorageFormAsTheSameTextAsTheJsonDump)
{
    // Comparing texts lets NaN take part, though it never equals itself.
    for (const Value& value : { everyKind(), Value(std::numeric_limits<double>::quiet_NaN()), Value("not UTF-8 \xe6\x96"),
             Value(Value::Array { Value::Dictionary { { "\n\"key\"", Value::Array { -0.0, 1e300, true } } } }) }) {
        // The bracket already in the string shows that appendJson adds to its argument and keeps
        // what was there.
        std::string out = "[";
        value.appendJson(out);
        EXPECT_EQ(out, "[" + base::Json::dump(value.toJson()));
    }
}
