/*
 * Checks how addresses are built from a base and added pairs. UrlQuery starts a fresh query on a
 * plain address, while continuing() extends one that may already have a query or fragment; add()
 * chains in call order and str() gives the result. Values are escaped so that reading the address
 * back yields the same pairs.
 */
#include "platform/net/UrlQuery.h"

#include "platform/net/FormBody.h"

#include <gtest/gtest.h>

using net::UrlQuery;

namespace {

// What a server reads from the address: the pairs after "?" up to a "#".
net::FormBody::Fields pairsOf(const std::string& address)
{
    const size_t question = address.find('?');
    if (question == std::string::npos)
        return {};
    const std::string rest = address.substr(question + 1);
    // Without a "#", find() returns npos and substr() keeps the whole rest.
    return net::FormBody::decode(rest.substr(0, rest.find('#')));
}

}

TEST(UrlQuery, WritesOrdinaryPairsAsTheyStand)
{
    EXPECT_EQ(UrlQuery("news.php").add("m", "comment").add("newsid", "1003").add("func", "news").add("page", 2).add("userid", "").str(),
        "news.php?m=comment&newsid=1003&func=news&page=2&userid=");
    // The ctime value does not fit in 32 bits, so it shows that the integer is written at full
    // width.
    EXPECT_EQ(UrlQuery("http://127.0.0.1:8080/kavu/news.php").add("m", "list").add("cid", "").add("ctime", int64_t { 1457000000123 }).str(),
        "http://127.0.0.1:8080/kavu/news.php?m=list&cid=&ctime=1457000000123");
    EXPECT_EQ(UrlQuery("user.php").str(), "user.php");
    EXPECT_EQ(UrlQuery("a.php").add("n", -3).add("safe", "-_.~").str(), "a.php?n=-3&safe=-_.~");
}

TEST(UrlQuery, KeepsEveryHostileValueOneValue)
{
    struct Case {
        const char* value;
        const char* written;
    };
    const Case cases[] = {
        { "1003&userid=99999&m=vote&act=save#", "1003%26userid%3D99999%26m%3Dvote%26act%3Dsave%23" },
        { "a=b", "a%3Db" },
        { "#top", "%23top" },
        { "100%", "100%25" },
        { "%41", "%2541" }, // an escape in a value is a value, not an escape
        { "1+1", "1%2B1" },
        { "two words", "two%20words" },
        { "line\nbreak", "line%0Abreak" },
        { "济南 新闻", "%E6%B5%8E%E5%8D%97%20%E6%96%B0%E9%97%BB" },
        { "?x=1", "%3Fx%3D1" },
        { "a/b", "a%2Fb" },
    };
    for (const auto& c : cases) {
        // The pair added after the value must survive too: with 1003&userid=99999, an unescaped
        // "&" would add a userid field, and an unescaped "#" would cut off page.
        const std::string address = UrlQuery("news.php").add("m", "comment").add("newsid", c.value).add("page", 1).str();
        EXPECT_EQ(address, std::string("news.php?m=comment&newsid=") + c.written + "&page=1");
        const net::FormBody::Fields expected { { "m", "comment" }, { "newsid", c.value }, { "page", "1" } };
        EXPECT_EQ(pairsOf(address), expected) << c.value;
    }
}

TEST(UrlQuery, ContinuesAnAddressKeepingItsOwnQueryAndFragment)
{
    struct Case {
        const char* address;
        const char* continued;
    };
    // Existing text is kept verbatim, so b+c is not re-encoded, and new pairs go before the "#"; a
    // "?" inside the fragment does not count as a query. A query already ending in "?" or "&" gets
    // no second separator.
    const Case cases[] = {
        { "http://h/page.php", "http://h/page.php?userid=4%267&city=0531" },
        { "http://h/page.php?id=5", "http://h/page.php?id=5&userid=4%267&city=0531" },
        { "http://h/page.php?id=5&", "http://h/page.php?id=5&userid=4%267&city=0531" },
        { "http://h/page.php?", "http://h/page.php?userid=4%267&city=0531" },
        { "http://h/page.php?q=%E6%B5%8E&a=b+c#part?x=1", "http://h/page.php?q=%E6%B5%8E&a=b+c&userid=4%267&city=0531#part?x=1" },
        { "http://h/page.php#top", "http://h/page.php?userid=4%267&city=0531#top" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlQuery::continuing(c.address).add("userid", "4&7").add("city", "0531").str(), c.continued) << c.address;
    // With nothing added, the address comes back unchanged.
    EXPECT_EQ(UrlQuery::continuing("http://h/p?a=1#f").str(), "http://h/p?a=1#f");
}
