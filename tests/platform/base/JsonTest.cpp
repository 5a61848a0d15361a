/*
 * Checks the Json helpers that read replies of uncertain shape through nlohmann::json. Parsing is
 * strict and reports failure by its result, while the readers are lenient: a member that is
 * missing or of the wrong kind gives a fallback, a zero or a null pointer. Most reader tests run a
 * table of values, each wrapped by holding() under the key "v". The remaining tests cover the
 * limits of parsing, such as nesting depth and numbers too large for a double, and compare the
 * append functions with Json::dump byte for byte.
 */
#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using base::Json;
using nlohmann::json;

namespace {

// Every reader is tried on {"v": value}.
json holding(json value)
{
    // nlohmann turns a list of pairs that start with a string into an object, so the doubled
    // braces give {"v": value} and not an array.
    return json { { "v", std::move(value) } };
}

}

TEST(Json, ParseRejectsAnythingThatIsNotOneJsonValue)
{
    // Besides plain syntax errors, this refuses a second value after the first, text after the
    // closing brace, a trailing comma and bytes that are not UTF-8.
    for (std::string_view body : { "", "   ", "not json", "{\"a\":", "{} {}", "[1,]", "{\"a\":1}x", "\xff\xfe" })
        EXPECT_FALSE(Json::parse(body)) << body;

    auto array = Json::parse(" [1, 2] ");
    ASSERT_TRUE(array);
    EXPECT_TRUE(array->is_array());
    // A lone null is a valid document: the parse succeeds and holds null, which differs from a
    // failed parse.
    EXPECT_TRUE(Json::parse("null"));
}

TEST(Json, ParseObjectAcceptsOnlyAnObjectAtTheTop)
{
    // These first three are valid JSON and fail only because the top value is not an object.
    EXPECT_FALSE(Json::parseObject("[{\"a\":1}]"));
    EXPECT_FALSE(Json::parseObject("\"text\""));
    EXPECT_FALSE(Json::parseObject("12"));
    EXPECT_FALSE(Json::parseObject(""));
    auto object = Json::parseObject("{\"a\":1}");
    ASSERT_TRUE(object);
    EXPECT_EQ(Json::int32(*object, "a"), 1);
}

TEST(Json, TextTakesStringsAndNumbersOnly)
{
    // A whole double is written without point or exponent, so 12.0 gives "12" and 3e10 gives
    // "30000000000". Booleans, null and containers have no text at all.
    struct Case {
        json value;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        { "abc", "abc" },
        { "", "" },
        { 12, "12" },
        { -7, "-7" },
        { 18446744073709551615ull, "18446744073709551615" },
        { 1.5, "1.5" },
        { 12.0, "12" },
        { -0.25, "-0.25" },
        { 0.1, "0.1" },
        { 3e10, "30000000000" },
        { true, std::nullopt },
        { nullptr, std::nullopt },
        { json::array({ "a" }), std::nullopt },
        { json::object({ { "a", "b" } }), std::nullopt },
    };
    for (auto& c : cases) {
        EXPECT_EQ(Json::text(holding(c.value), "v"), c.expected) << c.value.dump();
        EXPECT_EQ(Json::textOr(holding(c.value), "v", "none"), c.expected.value_or("none")) << c.value.dump();
    }
    EXPECT_EQ(Json::text(holding("x"), "missing"), std::nullopt);
    EXPECT_EQ(Json::textOr(holding("x"), "missing"), "");
}

TEST(Json, IntegersTruncateClampAndReadLeadingDigits)
{
    constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
    constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
    constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();
    // Fractions are cut towards zero, so -3.7 gives -3, and each width clamps on its own: 3e10
    // stops at int32Max but fits 64 bits. The largest unsigned value clamps to int64Max and does
    // not wrap to -1. Strings are read past leading spaces and a sign up to the first character
    // that is not a digit, so "3.9" gives 3, and without digits the result is 0.
    struct Case {
        json value;
        int32_t expected32;
        int64_t expected64;
    };
    const Case cases[] = {
        { 42, 42, 42 },
        { -42, -42, -42 },
        { 12.9, 12, 12 },
        { -3.7, -3, -3 },
        { 3e10, int32Max, 30000000000 },
        { -3e10, int32Min, -30000000000 },
        { 1e300, int32Max, int64Max },
        { -1e300, int32Min, int64Min },
        { 9223372036854775807ll, int32Max, int64Max },
        { 18446744073709551615ull, int32Max, int64Max },
        { "12abc", 12, 12 },
        { "  42x", 42, 42 },
        { "-17", -17, -17 },
        { "+5", 5, 5 },
        { "abc", 0, 0 },
        { "", 0, 0 },
        { "3.9", 3, 3 },
        { "99999999999", int32Max, 99999999999 },
        { true, 1, 1 },
        { false, 0, 0 },
        { nullptr, 0, 0 },
        { json::array({ 5 }), 0, 0 },
        { json::object({ { "v", 5 } }), 0, 0 },
    };
    for (auto& c : cases) {
        EXPECT_EQ(Json::int32(holding(c.value), "v"), c.expected32) << c.value.dump();
        EXPECT_EQ(Json::int64(holding(c.value), "v"), c.expected64) << c.value.dump();
    }
}

TEST(Json, DoublesAndBoolsFollowThePlatformCoercions)
{
    // The two readings are separate. "YES" and "true" are true though their number is 0, and 0.25
    // is true, which it would not be if it were first cut to an integer. Doubles are read from the
    // front of a string, exponent included: " -1e2" gives -100 and "2.5kg" gives 2.5.
    struct Case {
        json value;
        double expectedDouble;
        bool expectedBool;
    };
    const Case cases[] = {
        { 1.5, 1.5, true },
        { 0.0, 0.0, false },
        { 0.25, 0.25, true },
        { 7, 7.0, true },
        { 0, 0.0, false },
        { -1, -1.0, true },
        { "2.5kg", 2.5, true },
        { " -1e2", -100.0, true },
        { "abc", 0.0, false },
        { "YES", 0.0, true },
        { "true", 0.0, true },
        { "no", 0.0, false },
        { "0", 0.0, false },
        { true, 1.0, true },
        { false, 0.0, false },
        { nullptr, 0.0, false },
        { json::array({ 1 }), 0.0, false },
        { json::object({ { "v", true } }), 0.0, false },
    };
    for (auto& c : cases) {
        EXPECT_DOUBLE_EQ(Json::doubleValue(holding(c.value), "v"), c.expectedDouble) << c.value.dump();
        EXPECT_EQ(Json::boolValue(holding(c.value), "v"), c.expectedBool) << c.value.dump();
    }
}

TEST(Json, ObjectAndArrayReturnOnlyTheirOwnKind)
{
    // The braces decide the kind: {{"show", 1}} is a list of pairs and becomes an object, while
    // {"a", "b"} holds plain strings and stays an array.
    json reply = {
        { "setting", { { "show", 1 } } },
        { "pics", { "a", "b" } },
        { "text", "x" },
        { "none", nullptr },
    };
    // The result is null for a missing member or another kind, so it has to be asserted before it
    // is dereferenced.
    ASSERT_NE(Json::object(reply, "setting"), nullptr);
    EXPECT_EQ(Json::int32(*Json::object(reply, "setting"), "show"), 1);
    EXPECT_EQ(Json::object(reply, "pics"), nullptr);
    EXPECT_EQ(Json::object(reply, "text"), nullptr);
    EXPECT_EQ(Json::object(reply, "none"), nullptr);
    EXPECT_EQ(Json::object(reply, "missing"), nullptr);

    ASSERT_NE(Json::array(reply, "pics"), nullptr);
    EXPECT_EQ(Json::array(reply, "pics")->size(), 2u);
    EXPECT_EQ(Json::array(reply, "setting"), nullptr);
    EXPECT_EQ(Json::array(reply, "text"), nullptr);

    // has() asks only whether the key is there, so a member holding null counts, although object()
    // gives nothing for it.
    EXPECT_TRUE(Json::has(reply, "none"));
    EXPECT_FALSE(Json::has(reply, "missing"));
}

TEST(Json, ReadersToleratePlacesThatAreNotObjects)
{
    // The array contains an object that does have "v"; the readers must not look inside it.
    for (const json& notObject : { json(nullptr), json("v"), json(5), json::array({ holding(1) }) }) {
        EXPECT_FALSE(Json::has(notObject, "v"));
        EXPECT_EQ(Json::text(notObject, "v"), std::nullopt);
        EXPECT_EQ(Json::int32(notObject, "v"), 0);
        EXPECT_EQ(Json::int64(notObject, "v"), 0);
        EXPECT_EQ(Json::doubleValue(notObject, "v"), 0.0);
        EXPECT_FALSE(Json::boolValue(notObject, "v"));
        EXPECT_EQ(Json::object(notObject, "v"), nullptr);
        EXPECT_EQ(Json::array(notObject, "v"), nullptr);
    }
    // A nested reader on a member of the wrong kind reads as absent rather than failing.
    json reply = { { "client_setting", "not an object" } };
    auto* setting = Json::object(reply, "client_setting");
    // An empty json() is null, which the readers treat as a place without members, so the fallback
    // needs no branch of its own.
    EXPECT_EQ(Json::int32(setting ? *setting : json(), "show_date"), 0);
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing)
{
    json value = { { "name", std::string("ab\xff") } };
    auto text = Json::dump(value);
    auto again = Json::parseObject(text);
    ASSERT_TRUE(again);
    // The stray byte comes back as U+FFFD, three bytes in UTF-8, and the output can be parsed
    // again.
    EXPECT_EQ(Json::textOr(*again, "name"), "ab\xef\xbf\xbd");
}

TEST(Json, ParseRefusesNestingDeeperThanTheLimitInsteadOfCrashingLater)
{
    // `depth` levels: `open` repeated, the innermost value, `close` repeated.
    auto nested = [](int depth, std::string_view open, std::string_view innermost, std::string_view close) {
        // Counting starts at 1 because the innermost value is a level itself: depth 3 with
        // brackets gives "[[" + "[]" + "]]".
        std::string text;
        for (int i = 1; i < depth; ++i)
            text += open;
        text += innermost;
        for (int i = 1; i < depth; ++i)
            text += close;
        return text;
    };
    // At the limit the value is read and can be copied and written out again.
    for (const auto& text : { nested(Json::maxDepth, "[", "[]", "]"), nested(Json::maxDepth, "{\"a\":", "{}", "}") }) {
        auto value = Json::parse(text);
        ASSERT_TRUE(value) << text.substr(0, 8);
        // Copying and dumping walk the whole nesting, so the limit has to leave room for both and
        // not just for the parse.
        json copy = *value;
        EXPECT_EQ(Json::dump(copy), text);
    }
    // One level deeper, or a hostile reply a million levels deep, is broken input.
    EXPECT_FALSE(Json::parse(nested(Json::maxDepth + 1, "[", "[]", "]")));
    EXPECT_FALSE(Json::parseObject("{\"v\":" + nested(1000000, "[", "[]", "]") + "}"));
    // Brackets inside strings, escaped quotes included, are text and do not count.
    std::string brackets = "\"\\\"" + std::string(2000, '[') + "\"";
    // The string opens with an escaped quote. A scan that took it for the end of the string would
    // count the 2000 brackets after it as nesting.
    auto quoted = Json::parseObject("{\"v\":" + brackets + "}");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(Json::textOr(*quoted, "v"), "\"" + std::string(2000, '['));
}

TEST(Json, ANumberTooLargeForADoubleReadsAsMissingAndTheRestOfTheReplyIsRead)
{
    // The last member is a plain integer of 400 nines, which is out of range without any exponent,
    // as the largest double has 309 digits.
    std::string body = R"({"errcode":0,"count":1e400,"list":[{"id":"7","hits":-1E+999},{"id":"8","hits":3}],)"
                       R"("largest":1.7976931348623157e308,"beyond":1.8e308,"tiny":1e-400,"quoted":"1e400",)"
                       R"("digits":)" + std::string(400, '9') + "}";
    auto reply = Json::parseObject(body);
    ASSERT_TRUE(reply);
    EXPECT_EQ(Json::int32(*reply, "errcode"), 0);
    // The key stays in place with null as its value, so the text reader below falls back just as
    // it does for any other null.
    EXPECT_TRUE(reply->at("count").is_null());
    EXPECT_EQ(Json::textOr(*reply, "count", "none"), "none");
    const json* list = Json::array(*reply, "list");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(Json::textOr((*list)[0], "id"), "7");
    EXPECT_TRUE((*list)[0].at("hits").is_null());
    EXPECT_EQ(Json::int32((*list)[1], "hits"), 3);
    // The largest finite double must survive unchanged, while 1.8e308, just above it, becomes
    // null.
    EXPECT_EQ(Json::doubleValue(*reply, "largest"), std::numeric_limits<double>::max());
    EXPECT_TRUE(reply->at("beyond").is_null());
    EXPECT_EQ(reply->at("tiny"), json(0.0)) << "too small to tell from zero is zero";
    // Digits inside a string are text, so the range of a double does not apply to them.
    EXPECT_EQ(Json::textOr(*reply, "quoted"), "1e400");
    EXPECT_TRUE(reply->at("digits").is_null());

    // Text that is broken apart from the number stays broken.
    for (std::string_view broken : { "[1e400", "[01e400]", "[1e400e5]", "[-1e400x]", "[1e400 1]", "{1e400:1}" })
        EXPECT_FALSE(Json::parse(broken)) << broken;
}

TEST(Json, AppendedStringsAndNumbersAreTheBytesDumpWrites)
{
    std::vector<std::string> texts = {
        "", "plain", "quote \" backslash \\ slash / del \x7f", "新闻 ünï 😀", "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
        // Not UTF-8: a lone continuation, overlong forms, a surrogate, beyond U+10FFFF, bytes never
        // used, sequences cut short inside and at the end.
        "a\x80z", "\xc0\x80", "\xc1\xbf", "\xe0\x80\x80", "\xed\xa0\x80", "\xf0\x80\x80\x80", "\xf4\x90\x80\x80", "\xf5\x80",
        "\xff", "\xe6\x96\x41\"", "tail \xe6\x96", "\xf0\x9f\x98", "ok \xe6\x96\xb0 then \x80\x80 \\ \n",
    };
    // The "x" after each byte makes a lead byte of UTF-8 meet a character that cannot continue it.
    for (int byte = 0; byte < 256; ++byte)
        texts.push_back(std::string(1, static_cast<char>(byte)) + "x");
    // Long plain runs are copied eight bytes at a time: a byte that needs care at every place of such a run.
    for (std::string special : { "\x1f", " ", "\"", "\\", "\x7f", "\x80", "\xe6\x96\xb0", "\xe6\x96", "\xff" }) {
        // With 24 filler bytes around it, the special one moves from place 0 to 17, through two
        // full blocks of eight and into the third.
        for (size_t at = 0; at <= 17; ++at)
            texts.push_back(std::string(at, 'a') + special + std::string(24 - at, 'b'));
    }
    for (const auto& text : texts) {
        // Starting from a filled string shows that appendString adds to the end and leaves what is
        // there alone.
        std::string out = "prefix";
        Json::appendString(out, text);
        EXPECT_EQ(out, "prefix" + Json::dump(json(text))) << testing::PrintToString(text);
    }

    // JSON has no form for NaN or infinity, so what counts is that appendNumber agrees with dump
    // on them, as on negative zero and the smallest subnormal, 5e-324.
    for (double number : { 0.0, -0.0, 0.1, 2.0, -1.5, 1e300, 1450000000.123456789, 5e-324,
             std::numeric_limits<double>::max(), std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() }) {
        std::string out;
        Json::appendNumber(out, number);
        EXPECT_EQ(out, Json::dump(json(number))) << number;
    }
    // The minimum has no positive counterpart in 64 bits, so writing it by negating first would
    // overflow.
    for (int64_t number : { int64_t { 0 }, int64_t { -7 }, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max() }) {
        std::string out;
        Json::appendNumber(out, number);
        EXPECT_EQ(out, Json::dump(json(number))) << number;
    }
}
