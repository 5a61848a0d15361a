/*
 * Feeds texts to PropertyList::parse and checks that a good one becomes a tree of values and a bad
 * one gives an empty result. The tests share no state and need no fixture.
 */
#include "platform/services/PropertyList.h"

#include <gtest/gtest.h>

#include <string>

using base::Value;
using services::PropertyList;

TEST(PropertyList, ReadsEveryKindOfValueOfAConfigurationFile)
{
    // The text also covers spaces around an integer, an empty element for an empty string, and
    // character references in both bases: &#x6D4E; is hexadecimal and gives 济, &#21335; is decimal
    // and gives 南.
    auto list = PropertyList::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- the push service's settings -->
<plist version="1.0">
<dict>
    <key>APP_KEY</key>
    <string>a&amp;b &lt;c&gt; &#x6D4E;&#21335;</string>
    <key>RETRIES</key> <integer> -3 </integer>
    <key>RATIO</key><real>0.5</real>
    <key>ON</key><true/>
    <key>OFF</key><false/>
    <key>EMPTY</key><string/>
    <key>CHANNELS</key>
    <array><string>one</string><dict><key>n</key><integer>2</integer></dict><array/></array>
</dict>
</plist>
)");
    ASSERT_TRUE(list);
    Value::Dictionary expected {
        { "APP_KEY", Value("a&b <c> 济南") },
        { "RETRIES", Value(-3) },
        { "RATIO", Value(0.5) },
        { "ON", Value(true) },
        { "OFF", Value(false) },
        { "EMPTY", Value("") },
        { "CHANNELS", Value(Value::Array { Value("one"), Value(Value::Dictionary { { "n", Value(2) } }), Value(Value::Array {}) }) },
    };
    EXPECT_EQ(*list, Value(expected));
}

TEST(PropertyList, RefusesATextThatIsNotAWellFormedPropertyList)
{
    // Nearly every text breaks one rule, so a parser that lets a single rule slip shows up by the
    // text printed with the failure.
    const char* broken[] = {
        "",
        "<dict/>", // no plist root
        "<plist><dict><key>a</key></dict></plist>", // a key without value
        "<plist><dict><string>a</string></dict></plist>", // a value without key
        "<plist><string>a</integer></plist>",
        "<plist><string>a &nbsp; b</string></plist>", // an entity XML does not define
        "<plist><integer>12a</integer></plist>",
        "<plist><date>2015</date><string>x</string></plist>", // two roots
        "<plist><dict></plist>",
        "<plist><blob/></plist>",
    };
    for (const char* text : broken)
        EXPECT_FALSE(PropertyList::parse(text)) << text;
}

TEST(PropertyList, RefusesNestingBeyondAnyConfigurationsDepth)
{
    std::string deep;
    // As many arrays are closed as opened, so the text is well formed and its depth is the one
    // reason to refuse it.
    for (int i = 0; i < 1000; ++i)
        deep += "<array>";
    for (int i = 0; i < 1000; ++i)
        deep += "</array>";
    EXPECT_FALSE(PropertyList::parse("<plist>" + deep + "</plist>"));
}
