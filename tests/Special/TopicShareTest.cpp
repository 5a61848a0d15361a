/*
 * Checks what a shared topic sends out: the common content, the variant for each platform and the
 * fields reported for the reward. The content is built from the topic's title, abstract, address
 * and thumbnail, plus the server's address for the picture used when there is no thumbnail.
 * Platform names and the sheet's order come from ArticleShare.
 */
#include "Special/TopicShare.h"

#include "News/Detail/ArticleShare.h"
#include "platform/services/ShareResult.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string kServer = "http://127.0.0.1:8080";

// Returns a reference into the content's own list, so the content must stay alive while the result
// is used.
const services::ShareVariant& variantOf(const services::ShareContent& content, int platform)
{
    auto found = std::ranges::find(content.variants, platform, &services::ShareVariant::platform);
    EXPECT_NE(found, content.variants.end()) << platform;
    return *found;
}

}

TEST(TopicShare, TheContentNamesTheTopicAndEachPlatformGetsItsVariant)
{
    const TopicShare::Inputs in { .title = "城市更新", .abstract = "摘要", .url = "http://x/t.html", .thumb = "http://x/thumb.jpg" };
    const auto content = TopicShare::content(in, kServer);
    // The abstract and the address are parted by a space, while the closing words follow the
    // address directly.
    EXPECT_EQ(content.text, "新闻专题:摘要 http://x/t.html来自: Ferroval iPhone客户端");
    EXPECT_EQ(content.defaultText, "");
    EXPECT_EQ(content.imageUrl, "http://x/thumb.jpg");
    EXPECT_EQ(content.title, "城市更新");
    EXPECT_EQ(content.url, "http://x/t.html");
    EXPECT_EQ(content.description, "摘要");
    EXPECT_EQ(content.mediaType, services::ShareContent::MediaType::News);
    EXPECT_EQ(content.variants.size(), 7u);
    // Marks a field that has no value of its own in the variant. The timeline sets its own kind,
    // "2", where the session carries this mark.
    const std::string common = services::ShareVariant::kFromCommon;
    EXPECT_EQ(variantOf(content, services::ShareTypeWeixiTimeline).fields.at("kind"), "2");
    EXPECT_EQ(variantOf(content, services::ShareTypeWeixiSession).fields.at("kind"), common);
    EXPECT_EQ(variantOf(content, services::ShareTypeWeixiSession).fields.at("text"), content.text);
    // The short form leaves out the abstract: title, a space, then the address. SMS and the mail
    // body use the same text.
    EXPECT_EQ(variantOf(content, services::ShareTypeTencentWeibo).fields.at("text"), "城市更新 http://x/t.html");
    EXPECT_EQ(variantOf(content, services::ShareTypeSMS).fields.at("text"), "城市更新 http://x/t.html");
    EXPECT_EQ(variantOf(content, services::ShareTypeMail).fields.at("body"), "城市更新 http://x/t.html");
    EXPECT_EQ(variantOf(content, services::ShareTypeMail).fields.at("html"), "1");
    EXPECT_EQ(variantOf(content, services::ShareTypeSinaWeibo).fields.at("image"), common);
}

TEST(TopicShare, ATopicWithoutAThumbnailSharesTheServersPicture)
{
    // A missing thumbnail and an empty one must be treated alike; a check for a missing value
    // alone would share an empty picture address.
    for (const auto& thumb : { std::optional<std::string> {}, std::optional<std::string> { "" } }) {
        const TopicShare::Inputs in { .title = "t", .abstract = "", .url = "", .thumb = thumb };
        EXPECT_EQ(TopicShare::picture(in, kServer), kServer + "/kavu/images/share.png");
        EXPECT_EQ(TopicShare::content(in, kServer).imageUrl, kServer + "/kavu/images/share.png");
    }
}

TEST(TopicShare, TheRewardNamesThePlatformAndTheTopic)
{
    using namespace services;
    // The order is compared as well, not just the set. These are seven platforms, as many as the
    // content has variants.
    EXPECT_EQ(ArticleShare::sheetPlatforms(), (std::vector<int> { ShareTypeSinaWeibo, ShareTypeQQ, ShareTypeWeixiSession,
                                                  ShareTypeWeixiTimeline, ShareTypeTencentWeibo, ShareTypeSMS, ShareTypeMail }));
    // QQSpace is a known platform but not on the sheet, and like the unknown 99 it gives an empty
    // name instead of a failure.
    const std::pair<int, const char*> names[] = { { ShareTypeWeixiTimeline, "weixitimeline" }, { ShareTypeMail, "mail" },
        { ShareTypeQQ, "qq" }, { ShareTypeQQSpace, "" }, { 99, "" } };
    for (const auto& [platform, name] : names)
        EXPECT_EQ(ArticleShare::rewardName(platform), name) << platform;
    // The whole map is compared, so an extra field fails the test as surely as a missing one.
    EXPECT_EQ(TopicShare::rewardFields("mail"),
        (std::map<std::string, std::string> { { "m", "integral" }, { "act", "share" }, { "share_type", "mail" }, { "func", "zt" } }));
}
