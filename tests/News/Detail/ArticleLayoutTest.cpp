/*
 * Checks the figures behind the article page: its address, the header's frames, the table's
 * sections, rows and heights, and what a tap does. The table functions read one TableInputs, so a
 * test fills in an article, asks by section and row, changes a field and asks again. Polls take
 * sections of their own after the body, which moves every later section down. The expected frames
 * are worked out for a width of 320.
 */
#include "News/Detail/ArticleLayout.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/PaperContentImageEntity.h"
#include "Model/Entity/Relation.h"
#include "News/Detail/DetailTitleView.h"
#include "platform/ui/Label.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ArticleLayout;

namespace {

// In these tests intFunc 18 makes the item an ad and 0 a news article; the tap test relies on the
// difference.
std::shared_ptr<Relation> related(const std::string& func, int32_t intFunc)
{
    auto item = std::make_shared<Relation>();
    item->func = func;
    item->intFunc = intFunc;
    item->funcstr = "55";
    return item;
}

// An article with everything the table shows: two paper pictures, three hot comments, an ad and
// two related articles.
std::shared_ptr<NewsDetailUnit> fullArticle()
{
    auto article = std::make_shared<NewsDetailUnit>();
    article->text = "正文";
    article->imgs = { std::make_shared<PaperContentImageEntity>(), std::make_shared<PaperContentImageEntity>() };
    // An odd positive style shows the hot comments; the test of collapsing rows tries 2 and -1,
    // which hide them.
    article->cmtstyle = 3;
    article->cmts = { std::make_shared<NewsCommentUnit>(), std::make_shared<NewsCommentUnit>(), std::make_shared<NewsCommentUnit>() };
    article->adBlockUnit = std::make_shared<BlockUnit>();
    article->adBlockUnit->func = "web";
    article->relation = { related("news", 0), related("ad", 18) };
    return article;
}

// Keeps a process alive for tests that build labels or measure text. The address and row height
// tests do without it and use plain TEST.
struct ArticleLayoutTest : ::testing::Test {
    testsupport::TestProcess process;
};

}

// The paper address wins even over a collecturl. A collecturl is used unchanged, without src and
// srcid, which are added only to the news address of an article opened from a topic. An empty id
// still gives an address, ending in "id=".
TEST(ArticleAddressTest, PaperBeatsTheFavouriteAddressWhichBeatsNewsAndTopic)
{
    struct Case {
        const char* name;
        AddressInputs in;
        const char* expected;
    };
    const std::vector<Case> cases = {
        { "news", { .server = "http://s", .strId = "7" }, "http://s/kavu/news.php?m=detail&id=7" },
        { "from a topic", { .server = "http://s", .strId = "7", .fromSubject = true, .subid = "3" },
            "http://s/kavu/news.php?m=detail&id=7&src=zt&srcid=3" },
        { "a favourite from a topic", { .server = "http://s", .strId = "7", .collecturl = "http://fav/x?id=7", .fromSubject = true, .subid = "3" },
            "http://fav/x?id=7" },
        { "a paper favourite", { .server = "http://s", .strId = "7", .showPaper = true, .paperTime = "2016-03-05", .paperbanci = "A02", .collecturl = "http://fav/x" },
            "http://s/kavu/paper.php?m=detail&date=2016-03-05&id=7&banci=A02" },
        { "an empty id", { .server = "http://s" }, "http://s/kavu/news.php?m=detail&id=" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(articleAddress(c.in), c.expected);
    }
}

// The header counts as the lists do and shows the time without its seconds.
TEST_F(ArticleLayoutTest, TheHeaderCountsAsTheListsAndCutsTheSeconds)
{
    auto header = std::make_shared<DetailTitleView>(ui::Rect { 0, 0, 320, 20 });
    NewsDetailUnit article;
    const struct {
        int64_t count;
        const char* shown;
    } counts[] = { { 0, "0" }, { 9999, "9999" }, { 10000, "9999+" } };
    for (const auto& c : counts) {
        article.cmtnum = c.count;
        article.time = "2016-03-05 08:07:09";
        // The same header is filled again in each round, so every call has to replace the texts of
        // the one before.
        header->showArticle(article, false);
        EXPECT_EQ(header->commentLabel->text(), c.shown);
        EXPECT_EQ(header->timeLabelInGrayView->text(), "2016-03-05 08:07");
    }
    // The count can also change without the article, and this path has to shorten it in the same
    // way.
    header->setCommentCount(12345);
    EXPECT_EQ(header->commentLabel->text(), "9999+");
}

TEST_F(ArticleLayoutTest, TheHeaderStacksLeadTitleTitleAndSubtitle)
{
    // Deterministic metric: a line of s points is 1.2 s high; wide characters are s wide.
    const double T = 26.4; // one line of bold 22
    // The white space around the title is trimmed before measuring. Its eleven characters take 11
    // * 22 = 242 of the 288 points between the margins of 16, so it stays on one line. The empty
    // lead title and subtitle get empty frames.
    HeaderFrames plain = headerFrames("", "\n  青岛地铁三号线全线贯通 \n", "", 320);
    EXPECT_EQ(plain.leadtitle, ui::Rect {});
    EXPECT_EQ(plain.title, (ui::Rect { 16, 10, 288, T + 10 }));
    EXPECT_EQ(plain.subtitle, ui::Rect {});
    EXPECT_DOUBLE_EQ(plain.height, 10 + T + 10 + 3 + 45);

    // Fourteen characters of 22 points pass 288: two lines.
    EXPECT_DOUBLE_EQ(headerFrames("", "一二三四五六七八九十一二三四", "", 320).height, 10 + 2 * T + 10 + 3 + 45);

    // Lead title and subtitle have margins of 32, which leaves 256. The title starts at 18 + 14 =
    // 32, the subtitle at 32 + 26.4 + 13 = 71.4, and the header ends at 71.4 + 15.6 + 4 + 45 =
    // 136.
    HeaderFrames paper = headerFrames("历时五年", "标题", "年底前开通试运营", 320);
    EXPECT_EQ(paper.leadtitle, (ui::Rect { 32, 10, 256, 18 + 1 }));
    EXPECT_EQ(paper.title, (ui::Rect { 16, 18 + 14, 288, T + 10 }));
    EXPECT_EQ(paper.subtitle, (ui::Rect { 32, 18 + 14 + T + 13, 256, 15.6 + 1 }));
    EXPECT_DOUBLE_EQ(paper.height, 18 + 14 + T + 13 + 15.6 + 4 + 45);
}

TEST_F(ArticleLayoutTest, SectionsAndRowsWithoutVotesAndWithTwo)
{
    // Without an article there are no sections, and asking for the rows of one gives 0.
    TableInputs none;
    EXPECT_EQ(numberOfSections(none), 0);
    EXPECT_EQ(numberOfRows(none, 2), 0);

    TableInputs in { .article = fullArticle(), .showPaper = true };
    EXPECT_EQ(numberOfSections(in), 7);
    // By section: nothing in 0, the two paper pictures, abstract and body, the statement, a header
    // with three comments and the "more" row, the ad, and a header with two related articles.
    const std::vector<int64_t> rows = { 0, 2, 2, 1, 5, 1, 3 };
    for (int64_t s = 0; s < 7; ++s)
        EXPECT_EQ(numberOfRows(in, s), rows[static_cast<size_t>(s)]) << "section " << s;
    EXPECT_EQ(rowKind(in, 2, 0), Row::Abstract);
    EXPECT_EQ(rowKind(in, 2, 1), Row::Body);
    EXPECT_EQ(rowKind(in, 4, 0), Row::CommentHeader);
    EXPECT_EQ(rowKind(in, 4, 3), Row::Comment);
    EXPECT_EQ(rowKind(in, 4, 4), Row::CommentMore);
    EXPECT_EQ(rowKind(in, 6, 0), Row::RelationHeader);
    EXPECT_EQ(rowKind(in, 6, 2), Row::Relation);
    // One row past the last related article gives None.
    EXPECT_EQ(rowKind(in, 6, 3), Row::None);

    // One row count for each poll. The two polls take sections 3 and 4, so the statement moves
    // from 3 to 5 and the related articles from 6 to 8.
    in.voteRows = { 4, 6 };
    // The video row goes between abstract and body, which moves the body from row 1 to row 2.
    in.hasVideo = true;
    EXPECT_EQ(numberOfSections(in), 9);
    EXPECT_EQ(statementSection(in), 5);
    EXPECT_EQ(rowKind(in, 5, 0), Row::Statement);
    EXPECT_EQ(numberOfRows(in, 3), 4);
    EXPECT_EQ(numberOfRows(in, 4), 6);
    EXPECT_EQ(rowKind(in, 4, 5), Row::VoteRow);
    EXPECT_EQ(numberOfRows(in, 2), 3);
    EXPECT_EQ(rowKind(in, 2, 1), Row::Video);
    EXPECT_EQ(rowKind(in, 2, 2), Row::Body);
    EXPECT_EQ(rowKind(in, 8, 1), Row::Relation);
}

TEST_F(ArticleLayoutTest, RowsThatCollapse)
{
    auto article = fullArticle();
    // The inputs share the article, so the edits below reach the functions without filling them in
    // again.
    TableInputs in { .article = article };
    EXPECT_EQ(numberOfRows(in, 1), 0) << "pictures without showPaper";
    article->cmtstyle = 2;
    EXPECT_EQ(numberOfRows(in, 4), 0) << "even comment style";
    // A case of its own because -1 % 2 is -1 in C++: a test for a remainder other than 0 would
    // take it for odd and show the comments.
    article->cmtstyle = -1;
    EXPECT_EQ(numberOfRows(in, 4), 0) << "negative comment style";
    // Back to an odd style, so that only the missing comments can empty the section.
    article->cmtstyle = 1;
    article->cmts.clear();
    EXPECT_EQ(numberOfRows(in, 4), 0) << "no hot comments";
    article->adBlockUnit.reset();
    article->relation.clear();
    EXPECT_EQ(numberOfRows(in, 5), 0);
    EXPECT_EQ(numberOfRows(in, 6), 0);
}

TEST_F(ArticleLayoutTest, PaperPictureRowsAndTheAdRow)
{
    // Sizes are halved and then limited to 300 wide in proportion: 400 by 300 gives 200 by 150,
    // while 900 would give 450 and is brought down to 300 by 200.
    EXPECT_EQ(pictureSize(900, 600, 320), (ui::Size { 300, 200 }));
    EXPECT_EQ(pictureSize(400, 300, 320), (ui::Size { 200, 150 }));
    EXPECT_EQ(pictureSize(600, 400, 320), (ui::Size { 300, 200 }));
    PaperContentImageEntity image;
    image.width = 400;
    image.height = 300;
    image.urlString = "http://p/0.jpg";
    // The picture is centred, (320 - 200) / 2 = 60, with 10 above and below: 150 + 20 = 170.
    PaperPictureRow plain = paperPictureRow(image, 320);
    EXPECT_DOUBLE_EQ(plain.height, 170);
    EXPECT_EQ(plain.picture, (ui::Rect { 60, 10, 200, 150 }));
    EXPECT_EQ(plain.introFrame, ui::Rect {});
    EXPECT_EQ(plain.url, "http://p/0.jpg");
    // A caption of 13 points in 200: one line of 15.6, plus 6.
    image.intro = "站台";
    // The caption starts 6 below the picture, at 10 + 150 + 6 = 166, and is as wide as the
    // picture.
    PaperPictureRow captioned = paperPictureRow(image, 320);
    EXPECT_DOUBLE_EQ(captioned.height, 170 + 15.6 + 6);
    EXPECT_EQ(captioned.introFrame, (ui::Rect { 60, 166, 200, 16.6 }));
    EXPECT_EQ(captioned.intro, "站台");

    // A news article's picture is an address, not a record: an empty row.
    NewsDetailUnit news;
    news.imgs = { std::string("http://x/0.jpg") };
    EXPECT_DOUBLE_EQ(paperPictureRow(news, 0, 320).height, 20);
    // An index past the last picture gives the same empty row, just the two margins of 10.
    EXPECT_DOUBLE_EQ(paperPictureRow(news, 5, 320).height, 20);

    BlockUnit ad;
    ad.ratio = 0.3;
    ad.thumbImgaeUrl = "http://ad/0.jpg";
    EXPECT_EQ(adRow(ad).height, 111);
    // Computed from the stored ratio and not from 0.3, so the expected height has the same
    // precision as the field.
    EXPECT_EQ(adRow(ad).picture, (ui::Rect { 10, 10, 300, ad.ratio * 300 }));
    ad.ratio = 0.3333F;
    // The picture is about 99.99 high; with 20 more the row comes to a whole 120.
    EXPECT_EQ(adRow(ad).height, 120);
}

// A related article is the lists' one-picture row with the article's marks: the comment mark
// where the lists have it, the date where they have the like mark, no like mark, and neither
// date nor count under a text tag.
TEST_F(ArticleLayoutTest, RelatedArticleRows)
{
    struct Case {
        const char* name;
        std::string thumb, iconStr, cmtnum;
        double commentX, dateX;
        std::string count;
        bool dated, tagMode, videoTag;
    };
    // A picture moves the marks 95 to the right, from 10 to 105, and the date mark stays 85 beyond
    // the comment mark. An iconStr of "video" sets the video tag and keeps date and count; other
    // text there is a text tag, which empties both but leaves their frames in place.
    const Case cases[] = {
        { "with a picture", "http://x/t.jpg", "", "10000", 105, 190, "9999+", true, false, false },
        { "without", "", "", "9999", 10, 95, "9999", true, false, false },
        { "a video", "", "video", "3", 10, 95, "3", true, false, true },
        { "a text tag", "http://x/t.jpg", "专题", "3", 105, 190, "", false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relation item;
        item.title = "相关";
        item.thumbImgaeUrl = c.thumb;
        item.iconStr = c.iconStr;
        item.cmtnum = c.cmtnum;
        // Given a value so that the empty goodText below proves that the like count is left out.
        item.good = "5";
        item.intFunc = 18; // an ad is as tall as the others here
        item.ntime = "2016-03-05 08:07:09";
        const RelationRow related = relationRow(item);
        EXPECT_EQ(related.row.hasPicture, !c.thumb.empty());
        EXPECT_EQ(related.thumb, c.thumb);
        EXPECT_EQ(related.row.cmtIcon, (ui::Rect { c.commentX, 62, 10, 10 }));
        EXPECT_EQ(related.row.cmtLabel, (ui::Rect { c.commentX + 13, 57, 60, 20 }));
        EXPECT_EQ(related.row.dateIcon, (ui::Rect { c.dateX, 62, 10, 10 }));
        EXPECT_EQ(related.row.dateLabel, (ui::Rect { c.dateX + 13, 57, 90, 20 }));
        EXPECT_EQ(related.row.cmtText, c.count);
        EXPECT_EQ(related.row.goodText, "");
        EXPECT_EQ(related.row.tagMode, c.tagMode);
        EXPECT_EQ(related.row.videoTag, c.videoTag);
        EXPECT_EQ(related.dateText.empty(), !c.dated);
        EXPECT_EQ(related.row.height, 87);
    }
}

// An article with a video and no text kept a body row as tall as the table.
TEST(ArticleRowHeightTest, BodyAndTitleHeader)
{
    // The flag wins over any height: 568 becomes 0.
    EXPECT_EQ(bodyRowHeight(568, true), 0);
    EXPECT_EQ(bodyRowHeight(240.7, false), 241);
    EXPECT_EQ(titleHeaderHeight(120.6, false), 121);
    // With the flag the header is 15 lower, 106 against 121.
    EXPECT_EQ(titleHeaderHeight(120.6, true), 106);
}

TEST_F(ArticleLayoutTest, TapsRouteTheAdAndRelatedArticlesAndMarkOnlyNonAdsRead)
{
    TableInputs in { .article = fullArticle(), .showPaper = true };
    // There are no polls here, so section 3 is the statement, 4 the hot comments, 5 the ad and 6
    // the related articles. Body, statement and section header rows do nothing when tapped.
    EXPECT_EQ(tapAt(in, 1, 0).action, TapAction::PaperPicture);
    EXPECT_EQ(tapAt(in, 2, 1).action, TapAction::None);
    EXPECT_EQ(tapAt(in, 3, 0).action, TapAction::None);
    EXPECT_EQ(tapAt(in, 4, 2).action, TapAction::HotComment);
    EXPECT_EQ(tapAt(in, 6, 0).action, TapAction::None);

    Tap ad = tapAt(in, 5, 0);
    EXPECT_EQ(ad.action, TapAction::Open);
    EXPECT_EQ(ad.item, in.article->adBlockUnit);
    EXPECT_FALSE(ad.markRead);

    // Row 0 is the header, so row 1 opens relation[0].
    Tap news = tapAt(in, 6, 1);
    EXPECT_EQ(news.item, in.article->relation[0]);
    EXPECT_TRUE(news.markRead);
    // This item has intFunc 18, so it opens like the other one but is not marked as read.
    Tap relatedAd = tapAt(in, 6, 2);
    EXPECT_EQ(relatedAd.item, in.article->relation[1]);
    EXPECT_FALSE(relatedAd.markRead);
}
