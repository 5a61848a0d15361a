/*
 * Feeds URL texts to TopicLinks and compares what it reads from them: who handles the link, the
 * pairs of a watchNews query, and the destination with its id and title. Refusals are part of the
 * tables. A link that leads nowhere gives a default Destination, and an address without "?" gives
 * no query at all, which differs from an empty one.
 */
#include "Special/TopicLinks.h"

#include <gtest/gtest.h>

TEST(TopicLinks, TheSchemeDecidesWhoHandlesALink)
{
    using H = TopicLinks::Handling;
    // InPlace is the fallback for whatever is not one of the three exact schemes, including an
    // address with no scheme.
    const std::pair<const char*, H> cases[] = {
        { "nuvaloqt://watchNews?m=news&id=5", H::AppScheme },
        { "http://a.b/c", H::WebPage },
        { "https://a.b/c", H::WebPage },
        // Compared exactly.
        { "HTTPS://a.b/c", H::InPlace },
        { "about:blank", H::InPlace },
        { "mailto:x@y", H::InPlace },
        { "relative/page.html", H::InPlace },
    };
    for (const auto& [url, handling] : cases)
        EXPECT_EQ(TopicLinks::handling(url), handling) << url;
}

TEST(TopicLinks, AWatchNewsQueryIsReadPieceByPiece)
{
    using Map = std::map<std::string, std::string>;
    // In "m=news=zt" the value is "news" and "zt" is dropped. An empty key or an empty value is
    // kept, as "?=x&a=" shows.
    const std::pair<const char*, Map> cases[] = {
        { "nuvaloqt://watchNews?m=list&id=12", { { "m", "list" }, { "id", "12" } } },
        // Cut at a second "?"; a value ends at the next "="; a later key wins; no "=" is skipped.
        { "nuvaloqt://watchNews?m=news&id=5?m=zt", { { "m", "news" }, { "id", "5" } } },
        { "nuvaloqt://watchNews?m=news=zt&id=1&id=2&flag", { { "m", "news" }, { "id", "2" } } },
        { "nuvaloqt://watchNews?", {} },
        { "nuvaloqt://watchNews?=x&a=", { { "", "x" }, { "a", "" } } },
    };
    for (const auto& [url, wanted] : cases) {
        auto query = TopicLinks::watchNewsQuery(url);
        // Stops the test before the next line dereferences an empty result.
        ASSERT_TRUE(query) << url;
        EXPECT_EQ(*query, wanted) << url;
    }
    EXPECT_FALSE(TopicLinks::watchNewsQuery("nuvaloqt://watchNews"));
}

TEST(TopicLinks, AnAddressOfTheAppsSchemeLeadsByItsHost)
{
    using K = TopicLinks::Destination::Kind;
    // A list without a title gets a single space, not an empty text. "5#top" begins with a digit
    // and is still refused, so the whole id must be a number. For register and login the host
    // alone decides and a query changes nothing; the right host under http leads nowhere.
    const std::pair<const char*, TopicLinks::Destination> cases[] = {
        { "nuvaloqt://watchNews?m=list&id=12", { K::List, "12", " " } },
        { "nuvaloqt://watchNews?m=list&id=7&title=%E6%B0%91%E7%94%9F", { K::List, "7", "民生" } },
        { "nuvaloqt://watchNews?m=news&id=5", { K::Article, "5", "" } },
        // An article's id is a number; a topic's and a channel's are texts.
        { "nuvaloqt://watchNews?m=news&id=5#top", {} },
        { "nuvaloqt://watchNews?m=news&id=5%26m%3Dvote", {} },
        { "nuvaloqt://watchNews?m=news&id=%E6%B5%8E", {} },
        { "nuvaloqt://watchNews?m=news", {} },
        { "nuvaloqt://watchNews?m=zt&id=3002", { K::Topic, "3002", "" } },
        { "nuvaloqt://watchNews?m=zt&id=30 02#x", { K::Topic, "30 02#x", "" } },
        { "nuvaloqt://watchNews?m=paper&id=5", {} },
        { "nuvaloqt://watchNews?id=5", {} },
        { "nuvaloqt://watchNews", {} },
        { "nuvaloqt://register", { K::Register, "", "" } },
        { "nuvaloqt://login?from=topic", { K::Login, "", "" } },
        { "nuvaloqt://home", {} },
        { "http://watchNews?m=news&id=5", {} },
    };
    for (const auto& [url, wanted] : cases)
        EXPECT_EQ(TopicLinks::destination(url), wanted) << url;
}
