/*
 * Checks what is handed over when an article is shared: the common text, picture and description,
 * and the fields that single platforms override. The description passes through a string owned by
 * the caller, so one share can affect the next. The remaining tests cover the reward name for a
 * platform code and the choice of picture.
 */
#include "News/Detail/ArticleShare.h"

#include "platform/services/ShareResult.h"

#include <gtest/gtest.h>

#include <algorithm>

using services::ShareVariant;

namespace {

// Returns a reference into content, so the caller must keep the content in a variable while using
// it.
const ShareVariant& variant(const services::ShareContent& content, int platform)
{
    auto found = std::ranges::find(content.variants, platform, &ShareVariant::platform);
    EXPECT_NE(found, content.variants.end()) << platform;
    return *found;
}

ArticleShare::Inputs article(std::optional<std::string> abstract)
{
    return { .title = "标题", .url = "http://x/a/1", .abstract = std::move(abstract), .picture = "http://x/p.jpg",
        .qzonePicture = "" };
}

}

TEST(ArticleShareTest, TheDescriptionIsTheAbstractTheAddressForAnEmptyOneAndKeptForANullOne)
{
    // Shared by the four builds below, whose order matters. The first null abstract finds it
    // empty; the empty abstract then puts the address in it, and "摘要" replaces that and is what
    // the last null abstract finds.
    std::string description;
    // A null abstract on the first share: no description.
    EXPECT_EQ(ArticleShare::build(article(std::nullopt), description).description, "");
    EXPECT_EQ(ArticleShare::build(article(""), description).description, "http://x/a/1");
    EXPECT_EQ(ArticleShare::build(article("摘要"), description).description, "摘要");
    // A null abstract keeps what the last share described.
    EXPECT_EQ(ArticleShare::build(article(std::nullopt), description).description, "摘要");
    EXPECT_EQ(description, "摘要");
}

TEST(ArticleShareTest, TheContentCarriesTheTextAndEachPlatformsShape)
{
    std::string description;
    auto content = ArticleShare::build(article("摘要"), description);
    EXPECT_EQ(content.text, "标题 http://x/a/1来自: Ferroval iPhone客户端");
    EXPECT_EQ(content.defaultText, "");
    EXPECT_EQ(content.imageUrl, "http://x/p.jpg");
    EXPECT_EQ(content.mediaType, services::ShareContent::MediaType::News);

    // A field holding this marker takes its value from the common content. It differs from an
    // empty string, which for the QQSpace image is the article's own empty picture.
    const std::string common = ShareVariant::kFromCommon;
    EXPECT_EQ(variant(content, services::ShareTypeSinaWeibo).fields.at("text"), common);
    EXPECT_EQ(variant(content, services::ShareTypeWeixiSession).fields.at("text"), "摘要");
    EXPECT_EQ(variant(content, services::ShareTypeWeixiSession).fields.at("kind"), common);
    EXPECT_EQ(variant(content, services::ShareTypeWeixiTimeline).fields.at("kind"), "2");
    EXPECT_EQ(variant(content, services::ShareTypeQQSpace).fields.at("image"), "");
    // This text has the title and address but not the source note that ends the common text.
    EXPECT_EQ(variant(content, services::ShareTypeTencentWeibo).fields.at("text"), "标题 http://x/a/1");
    EXPECT_EQ(variant(content, services::ShareTypeMail).fields.at("subject"), "标题");
    EXPECT_EQ(variant(content, services::ShareTypeSMS).fields.at("text"), "标题 http://x/a/1");
}

TEST(ArticleShareTest, TheRewardNameFollowsThePlatformCode)
{
    // Codes without a reward name, here 6, 0 and 37, give an empty string.
    const std::pair<int, const char*> cases[] = { { 1, "sinaweibo" }, { 2, "tencentweibo" }, { 6, "" }, { 18, "mail" },
        { 19, "sms" }, { 22, "weixisession" }, { 23, "weixitimeline" }, { 24, "qq" }, { 0, "" }, { 37, "" } };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(ArticleShare::rewardName(code), name) << code;
}

TEST(ArticleShareTest, AMissingPictureFallsBackToTheDefaultExceptForQZone)
{
    const std::string server = "http://s";
    const std::optional<std::string> none;
    EXPECT_EQ(ArticleShare::pictureFor("http://p/1.jpg", server), "http://p/1.jpg");
    EXPECT_EQ(ArticleShare::pictureFor("", server), "http://s/kavu/images/share.png");
    EXPECT_EQ(ArticleShare::pictureFor(none, server), "http://s/kavu/images/share.png");
    // The third argument stands for QZone, where an empty picture stays empty instead of becoming
    // the default. A real address passes through unchanged in both modes.
    EXPECT_EQ(ArticleShare::pictureFor("", server, true), "");
    EXPECT_EQ(ArticleShare::pictureFor("http://p/1.jpg", server, true), "http://p/1.jpg");
}
