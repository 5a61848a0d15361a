/*
 * Pins down how news items and messages are turned into a screen to open. forItem and forMessage
 * return a target with the screen, the kind of push and an optional click log; the tests cast the
 * screen to the expected class and read the fields that routing filled in. A null screen means
 * that nothing opens. Two rules for reading numbers out of text are tested on their own:
 * isArticleId, which accepts a string only as a whole, and readId, which accepts a leading number.
 */
#include "Shell/App/ItemRouting.h"

#include "Model/Entity/MyMessageUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/ItemlistViewController.h"
#include "Special/SpecialViewController.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

// Title and thumbnail are the same for all items, so the tests can look for them again in the
// share fields, the list's name and the click log.
std::shared_ptr<NewsUnit> routedItem(const std::string& func, const std::string& funcstr)
{
    auto unit = std::make_shared<NewsUnit>();
    unit->func = func;
    unit->funcstr = funcstr;
    unit->title = "标题";
    unit->thumbImgaeUrl = "http://pic/1.jpg";
    return unit;
}

class Routing : public ::testing::Test {
protected:
    // The tests do not read it, but as a fixture member it outlives the screens they hold as
    // locals.
    testsupport::TestProcess process;
};

}

TEST_F(Routing, ItemsOpenTheirScreenByFunc)
{
    using ItemRouting::Push;
    auto web = ItemRouting::forItem(routedItem("web", "http://example.com/a?x=1"), {});
    auto page = std::dynamic_pointer_cast<CustomWebViewController>(web.screen);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->showUrl, "http://example.com/a?x=1");
    EXPECT_EQ(page->shareTitle, "标题");
    EXPECT_EQ(page->shareIconUrl, "http://pic/1.jpg");
    EXPECT_EQ(page->func, "web");
    EXPECT_EQ(page->urlType, 0);
    EXPECT_EQ(web.push, Push::Transition);
    EXPECT_EQ(web.clickLog, (ItemRouting::ClickLog { "标题", "web", "http://example.com/a?x=1" }));

    auto topicItem = routedItem("zt", "44");
    auto zt = ItemRouting::forItem(topicItem, {});
    auto topic = std::dynamic_pointer_cast<SpecialViewController>(zt.screen);
    ASSERT_TRUE(topic);
    // This compares pointers: the topic screen gets the caller's own item, not a copy.
    EXPECT_EQ(topic->newsunit, topicItem);
    // A topic opened from an item differs from a web page in two ways: it is pushed plainly and
    // leaves no click log.
    EXPECT_EQ(zt.push, Push::Plain);
    EXPECT_FALSE(zt.clickLog);

    auto nested = ItemRouting::forItem(routedItem("list", "31"), {});
    // The channel's list on the single-list screen, with its title bar and back button.
    auto list = std::dynamic_pointer_cast<ItemlistViewController>(nested.screen);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->showOneView);
    ASSERT_TRUE(list->categoryEntity);
    // The item's funcstr becomes the channel id and its title the channel name.
    EXPECT_EQ(list->categoryEntity->cid, "31");
    EXPECT_EQ(list->categoryEntity->typeName, "标题");
    EXPECT_EQ(list->categoryEntity->style, 0);
    EXPECT_EQ(nested.push, Push::Transition);

    auto delegate = std::make_shared<HomeTableViewController>();
    // Both kinds open the same article screen with "news" as funcString; openedFromSystemMsg is
    // what tells them apart. The 3 in the context arrives as newsStyle.
    for (const auto& [func, notice] : { std::pair { "news", false }, std::pair { "notice", true } }) {
        auto news = routedItem(func, "77");
        auto target = ItemRouting::forItem(news, { delegate, 3, true });
        auto article = std::dynamic_pointer_cast<NewsDetailViewController>(target.screen);
        ASSERT_TRUE(article) << func;
        EXPECT_EQ(article->inputs.strId, "77");
        EXPECT_EQ(article->inputs.funcString, "news");
        EXPECT_EQ(article->inputs.newsunit, news);
        EXPECT_EQ(article->inputs.newsStyle, 3);
        // The article holds its delegate weakly, so the local shared pointer has to stay alive for
        // lock() to succeed.
        EXPECT_EQ(article->inputs.delegate.lock(), delegate);
        EXPECT_EQ(article->inputs.openedFromSystemMsg, notice) << func;
    }
    // From an article, a notice opens as a plain article.
    auto fromArticle = ItemRouting::forItem(routedItem("notice", "77"), { {}, 0, false });
    EXPECT_FALSE(std::static_pointer_cast<NewsDetailViewController>(fromArticle.screen)->inputs.openedFromSystemMsg);

    // The match is case-sensitive: "News" opens nothing, although "news" opens an article.
    for (const char* other : { "ad", "album", "", "News" })
        EXPECT_FALSE(ItemRouting::forItem(routedItem(other, "5"), {}).screen) << other;
    EXPECT_FALSE(ItemRouting::forItem(nullptr, {}).screen);
}

TEST_F(Routing, MessagesOpenTheirScreenByKind)
{
    MyMessageUnit message;
    message.strId = "88";
    message.url = "http://example.com/m";
    message.title = "消息";
    message.mtype = "web";
    auto web = ItemRouting::forMessage(message, "消息", {});
    auto page = std::dynamic_pointer_cast<CustomWebViewController>(web.screen);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->showUrl, "http://example.com/m");
    EXPECT_EQ(page->shareIconUrl, "");
    EXPECT_EQ(web.clickLog, (ItemRouting::ClickLog { "消息", "web", "http://example.com/m" }));

    auto owner = std::make_shared<HomeTableViewController>();
    message.mtype = "zt";
    auto zt = ItemRouting::forMessage(message, "", owner);
    auto topic = std::dynamic_pointer_cast<SpecialViewController>(zt.screen);
    ASSERT_TRUE(topic && topic->newsunit);
    // A message carries no news item, so routing makes one whose funcstr is the message's strId.
    EXPECT_EQ(topic->newsunit->funcstr, "88");
    EXPECT_EQ(topic->par.lock(), owner);
    // Unlike a topic opened from an item, which is pushed plainly.
    EXPECT_EQ(zt.push, ItemRouting::Push::Transition);

    message.mtype = "msg";
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(ItemRouting::forMessage(message, "", {}).screen);
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "88");
    EXPECT_EQ(article->inputs.funcString, "news");
}

TEST(ItemRouting, AnArticleIdOfAMessageOrAnAddressIsDigitsWithinThirtyTwoBits)
{
    // 2147483647 is the largest signed 32-bit value, and one more is refused below. Leading zeros
    // do not count against the limit, so "0000012345" passes.
    for (const char* id : { "0", "7", "1003", "2147483647", "0000012345" })
        EXPECT_TRUE(ItemRouting::isArticleId(id)) << id;
    // One character that is not an ASCII digit refuses the string, wherever it stands: a sign, a
    // space, a final newline or a full-width digit.
    for (const char* id : { "", "2147483648", "99999999999", "-5", "+5", " 7", "7 ", "7\n", "1003&userid=99999&m=vote&act=save#",
             "12#", "a=b", "50%", "1+1", "济南 新闻", "１２", "0x1F" })
        EXPECT_FALSE(ItemRouting::isArticleId(id)) << id;
}

TEST_F(Routing, AMessageForAnArticleWhoseIdIsNoNumberOpensNothingWhereverItComesFrom)
{
    MyMessageUnit message;
    // "other" names no screen of its own and takes the article path, so it must pass the same id
    // check.
    for (const char* kind : { "news", "msg", "other" }) {
        message.mtype = kind;
        // It begins with the valid id 1003, so a rule that read just the leading digits, as readId
        // does, would accept it.
        message.strId = "1003&userid=99999&m=vote&act=save#";
        EXPECT_FALSE(ItemRouting::forMessage(message, "", {}).screen) << kind;
        EXPECT_FALSE(ItemRouting::forMessage(message, "", {}, true).screen) << kind << " from the inbox";
        message.strId = "1003";
        EXPECT_TRUE(ItemRouting::forMessage(message, "", {}, true).screen) << kind;
    }
}

TEST(ItemRouting, OnlyAFuncstrThatStartsWithDigitsNamesAReadId)
{
    struct Case {
        const char* funcstr;
        std::optional<int32_t> id;
    };
    // Reading skips leading spaces and stops at the first character that is no digit, so "45abc"
    // gives 45. "0" is a real id, which is why text without a number gives nullopt and not zero.
    for (const auto& [funcstr, id] : {
             Case { "123", 123 },
             Case { "45abc", 45 },
             Case { " 7", 7 },
             Case { "0", 0 },
             Case { "http://example.com/9", std::nullopt },
             Case { "abc", std::nullopt },
             Case { "", std::nullopt },
             Case { "-", std::nullopt },
         })
        EXPECT_EQ(ItemRouting::readId(funcstr), id) << funcstr;
}
