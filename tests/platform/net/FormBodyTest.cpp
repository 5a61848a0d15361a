/*
 * Checks the form codec in both directions: encode() and encodePairs() write pairs in the order
 * their container gives them, and decode() must restore them while also coping with loosely formed
 * input.
 */
#include "platform/net/FormBody.h"

#include <gtest/gtest.h>

#include <map>

using net::FormBody;

TEST(FormBody, EncodesNamesAndValuesFromTheirUtf8BytesAndDecodesThemBack)
{
    const FormBody::Fields fields {
        { "m", "list" }, { "file[]", "a b&c=d" }, { "title", "济南 今日" }, { "empty", "" }, { "safe", "-_.~" },
    };
    const std::string body = FormBody::encode(fields);
    // Spaces are written as %20, not "+", and escaping works per UTF-8 byte, so 济 becomes
    // %E6%B5%8E.
    EXPECT_EQ(body, "m=list&file%5B%5D=a%20b%26c%3Dd&title=%E6%B5%8E%E5%8D%97%20%E4%BB%8A%E6%97%A5&empty=&safe=-_.~");
    EXPECT_EQ(FormBody::decode(body), fields);

    // A map goes in its key order.
    EXPECT_EQ(FormBody::encodePairs(std::map<std::string, std::string> { { "b", "2" }, { "a", "1" } }), "a=1&b=2");
    EXPECT_EQ(FormBody::encode({}), "");
}

TEST(FormBody, ReadsBodiesAsAServerDoes)
{
    struct Case {
        const char* body;
        FormBody::Fields fields;
    };
    // Only the first "=" splits a pair, so a=x=y gives the value x=y; empty segments around "&"
    // vanish.
    const Case cases[] = {
        { "a=1+2", { { "a", "1 2" } } },
        { "a=100%", { { "a", "100%" } } }, // a stray "%" stays
        { "a=%zz&b=%4", { { "a", "%zz" }, { "b", "%4" } } },
        { "flag&b=", { { "flag", "" }, { "b", "" } } },
        { "&&a=1&", { { "a", "1" } } },
        { "a=x=y", { { "a", "x=y" } } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormBody::decode(c.body), c.fields) << c.body;
}
