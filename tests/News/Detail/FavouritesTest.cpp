/*
 * Checks the list operations on favourites and the records made from an article or a web page. The
 * list functions work on a list passed in and match a record by its collectUrl. The last test goes
 * through the list kept by MyCollectUnit instead, which the web functions read and change.
 */
#include "News/Detail/Favourites.h"

#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<MyCollectUnit> record(std::string identity, std::string title = {})
{
    auto made = std::make_shared<MyCollectUnit>();
    made->collectUrl = std::move(identity);
    made->title = std::move(title);
    return made;
}

// Reduces a list to its titles, so that one comparison checks both the content and the order.
std::vector<std::string> titles(const Favourites::List& list)
{
    std::vector<std::string> out;
    for (const auto& item : list)
        out.push_back(item->title);
    return out;
}

}

TEST(FavouritesTest, AddsFirstAndRemovesOnlyTheFirstMatch)
{
    Favourites::List list;
    Favourites::add(list, record("a", "one"));
    Favourites::add(list, record("b", "two"));
    Favourites::add(list, record("a", "three"));
    // The newest comes first, and one identity may stand twice: add does not look for an older
    // record.
    EXPECT_EQ(titles(list), (std::vector<std::string> { "three", "two", "one" }));
    EXPECT_EQ(Favourites::find(list, "a")->title, "three");
    EXPECT_EQ(Favourites::find(list, "A"), nullptr); // exact text

    // The search goes from the front, so the newer "three" is dropped and "one", with the same
    // identity, stays.
    EXPECT_TRUE(Favourites::remove(list, "a"));
    EXPECT_EQ(titles(list), (std::vector<std::string> { "two", "one" }));
    EXPECT_FALSE(Favourites::remove(list, "missing"));
    EXPECT_EQ(list.size(), 2u);
}

TEST(FavouritesTest, TheColourIndexOfAnArticleThatIsNoFavouriteSkipsTheThirdTab)
{
    // Tabs past the third give one less, 3 to 2 and 4 to 3, while tab 2 keeps its 2, so tabs 2 and
    // 3 share a colour.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 2, 2 }, { 3, 2 }, { 4, 3 } };
    for (const auto& [tab, colour] : cases)
        EXPECT_EQ(Favourites::colourIndexForTab(tab), colour) << tab;
}

TEST(FavouritesTest, AnArticleRecordTakesItsTypeAndCountsFromTheArticleAndTheList)
{
    NewsDetailUnit article;
    article.title = "";
    article.url = "http://x/a/9";
    article.time = "2016-03-05 08:07:09";
    article.remark_good = 4;
    article.cmtnum = 12;
    NewsUnit item;
    item.title = "列表标题";
    item.thumbImgaeUrl = "http://x/t.jpg";
    item.show_cmtnum = 1;
    // facts holds pointers to article and item, so both must outlive it. The three records below
    // come from this one set, changed step by step.
    Favourites::ArticleFacts facts { .collecturl = "id9", .article = &article, .item = &item, .strId = "9",
        .collectColorIndex = 3 };

    auto news = Favourites::articleRecord(facts);
    EXPECT_EQ(news->type, "NEWS");
    EXPECT_EQ(news->title, "列表标题"); // the article had none
    EXPECT_EQ(news->shareUrl, "http://x/a/9");
    EXPECT_EQ(news->picurl, "http://x/t.jpg");
    // Counts are numbers in the article and texts in the record.
    EXPECT_EQ(news->good, "4");
    EXPECT_EQ(news->cmtnum, "12");
    EXPECT_EQ(news->show_cmtnum, 1);
    EXPECT_EQ(news->colorindex, 3);
    EXPECT_TRUE(news->time.has_value());

    facts.newsStyle = 2;
    auto mini = Favourites::articleRecord(facts);
    EXPECT_EQ(mini->type, "NEWSMINI");
    EXPECT_EQ(mini->good, "");

    // newsStyle is still 2 here, so showPaper wins over the mini style.
    facts.showPaper = true;
    facts.paperTime = "2016-03-05";
    facts.paperbanci = "A3";
    // A record passed in is filled and handed back, not copied, so its old identity gives way to
    // id9.
    auto reused = record("old");
    auto paper = Favourites::articleRecord(facts, reused);
    EXPECT_EQ(paper, reused);
    EXPECT_EQ(paper->type, "PAPER");
    EXPECT_EQ(paper->collectUrl, "id9");
    EXPECT_EQ(paper->paperDate, "2016-03-05");
    EXPECT_EQ(paper->paperBanci, "A3");
}

TEST(FavouritesTest, AWebRecordHasNoPictureWhenTheShareIconIsEmptyOrNull)
{
    struct Case {
        std::optional<std::string> icon;
        std::string realTitle;
        const char* picurl;
        const char* title;
    };
    // The page's own title comes first, even when there is a share title, which fills in only
    // where the page has none.
    const Case cases[] = { { std::nullopt, "文档", "", "文档" }, { "", "", "", "分享标题" },
        { "http://x/i.png", "", "http://x/i.png", "分享标题" } };
    for (const auto& c : cases) {
        auto made = Favourites::webRecord({ .showUrl = "http://w/p", .shareIconUrl = c.icon, .ndate = {}, .func = "web",
            .realTitle = c.realTitle, .shareTitle = "分享标题" });
        EXPECT_EQ(made->picurl, c.picurl);
        EXPECT_EQ(made->title, c.title);
        EXPECT_EQ(made->type, "WEBPAGE");
        EXPECT_EQ(made->collectUrl, "http://w/p");
        EXPECT_EQ(made->strId, "http://w/p");
    }
}

TEST(FavouritesTest, AWebPageIsStoredAndRemovedWithoutALogin)
{
    testsupport::TestProcess process; // nobody logged in
    // The archive class is registered before the list of favourites is written for the first time.
    MyCollectUnit::registerArchiveClass();
    (void)MyCollectUnit::reSetCollectArray({ record("http://x/a/1", "文章") });
    const Favourites::WebFacts page { .showUrl = "http://w/p", .shareIconUrl = std::nullopt, .ndate = {}, .func = "web",
        .realTitle = "页面", .shareTitle = "" };
    EXPECT_FALSE(Favourites::isWebFavourite("http://w/p"));

    // The page goes in front of the article kept before, and that article has to survive both the
    // adding and the removal.
    Favourites::setWebFavourite(true, page);
    EXPECT_TRUE(Favourites::isWebFavourite("http://w/p"));
    EXPECT_EQ(titles(MyCollectUnit::getAllCollect()), (std::vector<std::string> { "页面", "文章" }));

    Favourites::setWebFavourite(false, page);
    EXPECT_FALSE(Favourites::isWebFavourite("http://w/p"));
    EXPECT_EQ(titles(MyCollectUnit::getAllCollect()), std::vector<std::string> { "文章" });
}
