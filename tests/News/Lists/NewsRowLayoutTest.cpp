/*
 * Checks the functions of NewsRowLayout, which work out the rectangles, shown texts and height of
 * a row from a NewsUnit or a plain text and, for several kinds, the width of the list. Parts are
 * stacked from top to bottom, so the measured height of a title or abstract moves what lies below
 * it. Tests pin those heights to get exact numbers. A text's rectangle is often 1 pt higher than
 * its measured height, while the row height is built from the measured value.
 */
#include "News/Lists/NewsRowLayout.h"

#include "Model/Entity/NewsUnit.h"
#include "News/Lists/PinnedTextMeasurer.h"
#include "platform/base/Text.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

std::string repeated(const std::string& unit, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

// Without a picture argument the address stays empty, which makes a row without a picture. Tests
// set further fields on the result.
NewsUnit newsItem(std::string title, std::string picture = {})
{
    NewsUnit item;
    item.title = std::move(title);
    item.thumbImgaeUrl = std::move(picture);
    return item;
}

class NewsRowLayoutTest : public ::testing::Test {
protected:
    testsupport::PinnedHeights heights;
};

TEST_F(NewsRowLayoutTest, CountsAbove9999ReadAsACap)
{
    // The cap starts at 10000. Empty text and text that is not a plain number, such as 12a, pass
    // through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        { "10000", "9999+" }, { "12000", "9999+" }, { "9999", "9999" }, { "0", "0" }, { "", "" }, { "12a", "12a" },
    };
    for (auto [count, shown] : cases)
        EXPECT_EQ(NewsRowLayout::countText(count), shown) << count;
}

TEST_F(NewsRowLayoutTest, OnePictureTitleIsCutOnlyBesideAPicture)
{
    // A Chinese character counts 2 towards a limit of 44, so 22 of them fit exactly. Without a
    // picture the limit does not apply and all 30 remain.
    struct Case {
        int chineseCharacters;
        bool picture;
        int shownCharacters;
    } cases[] = {
        { 30, true, 22 }, // the running width passes 44 at the 23rd character
        { 22, true, 22 }, // exactly 44: fits
        { 30, false, 30 },
    };
    for (auto c : cases) {
        auto row = NewsRowLayout::onePictureRow(newsItem(repeated("新", c.chineseCharacters), c.picture ? "http://p/1.jpg" : ""));
        EXPECT_EQ(row.title, repeated("新", c.shownCharacters)) << c.chineseCharacters << " " << c.picture;
        EXPECT_EQ(row.hasPicture, c.picture);
    }
    // Narrow characters count 1: 40 letters and 3 Chinese characters run to 46 at the last one.
    auto mixed = NewsRowLayout::onePictureRow(newsItem(repeated("a", 40) + "新新新", "http://p/1.jpg"));
    // 40 letters and two Chinese characters make 44 and fit; the third would bring the width to 46
    // and is dropped.
    EXPECT_EQ(mixed.title, repeated("a", 40) + "新新");
}

TEST_F(NewsRowLayoutTest, OnePictureIndicatorsFollowTheTagAndThePicture)
{
    // An icon of "video" sets the video tag and keeps the counters, which move left to 10 and 110
    // without a picture. Another non-empty icon switches to tag mode, where the date takes the
    // place of the counters at 105.
    struct Case {
        const char* icon;
        bool picture;
        bool video;
        bool tagMode;
        double cmtX, goodX, dateX;
    } cases[] = {
        { "video", true, true, false, 105, 173, 237 },
        { "video", false, true, false, 10, 110, 237 },
        { "", true, false, false, 105, 173, 237 },
        { "独家", true, false, true, 105, 173, 105 },
    };
    for (auto c : cases) {
        auto item = newsItem("标题", c.picture ? "http://p/1.jpg" : "");
        item.iconStr = c.icon;
        item.cmtnum = "10000";
        item.good = "9999";
        auto row = NewsRowLayout::onePictureRow(item);
        EXPECT_EQ(row.videoTag, c.video) << c.icon;
        EXPECT_EQ(row.tagMode, c.tagMode) << c.icon;
        EXPECT_EQ(row.cmtIcon.minX(), c.cmtX) << c.icon;
        EXPECT_EQ(row.goodIcon.minX(), c.goodX) << c.icon;
        EXPECT_EQ(row.dateIcon.minX(), c.dateX) << c.icon;
        // Tag mode blanks both counts. Otherwise 10000 reaches the cap and the 9999 below is shown
        // as it is.
        EXPECT_EQ(row.cmtText, c.tagMode ? "" : "9999+") << c.icon;
        EXPECT_EQ(row.goodText, c.tagMode ? "" : "9999") << c.icon;
        EXPECT_EQ(row.tagText, c.tagMode ? c.icon : "");
        EXPECT_EQ(row.height, 87);
    }
}

TEST_F(NewsRowLayoutTest, OnlyAnEmptyAdRowIsShorterThanAOnePictureRow)
{
    // A title, a picture or a tag is enough by itself to bring an ad up to 87; the row is 70 when
    // all three are empty.
    struct Case {
        const char* name;
        const char* title;
        const char* picture;
        const char* icon;
        double height;
    } cases[] = {
        { "the list's own ad row", "", "", "", 70 },
        { "an ad with title, picture and tag", "读者节 报名有礼", "http://p/ad.jpg", "推广", 87 },
        { "an ad with a title", "读者节", "", "", 87 },
        { "an ad with a picture", "", "http://p/ad.jpg", "", 87 },
        { "an ad with a tag", "", "", "推广", 87 },
    };
    for (const auto& c : cases) {
        auto ad = newsItem(c.title, c.picture);
        ad.intFunc = 18;
        ad.iconStr = c.icon;
        auto row = NewsRowLayout::onePictureRow(ad);
        EXPECT_EQ(row.height, c.height) << c.name;
        EXPECT_EQ(row.marks, c.height == 87) << c.name << ": an empty ad row shows no marks";
    }
}

TEST_F(NewsRowLayoutTest, BigPictureCardShowsCountsAsSentOrATopicTag)
{
    heights.pin("卡片标题", 41);
    auto item = newsItem("卡片标题");
    item.cmtnum = "12000";
    item.good = "3";
    // The flag picks between the form with counts and the form with a topic tag.
    auto plain = NewsRowLayout::bigPictureRow(item, false, 320);
    // The rectangle is 42 high for a measured 41, but the row height below is 41 + 210 = 251.
    EXPECT_EQ(plain.title, Rect(10, 160, 280, 42));
    // This card shows the count as sent, unlike the one-picture, multi-picture and headline rows,
    // which cap it.
    EXPECT_EQ(plain.cmtText, "12000");
    EXPECT_EQ(plain.cmtLabel, Rect(23, 211, 60, 14));
    EXPECT_EQ(plain.goodIcon, Rect(110, 213, 10, 10));
    EXPECT_EQ(plain.timeLabel, Rect(223, 211, 80, 14));
    // The card starts at 15 and is 236 high, so it ends at 251, the bottom of the row; the line
    // fills the last half point.
    EXPECT_EQ(plain.card, Rect(10, 15, 300, 236));
    EXPECT_EQ(plain.line, Rect(10, 250.5, 300, 0.5));
    EXPECT_EQ(plain.height, 251);

    auto topic = NewsRowLayout::bigPictureRow(item, true, 320);
    // The tag takes the right side, the time moves to the left where the comment count was, and
    // the counts are blank. The height does not change.
    EXPECT_EQ(topic.tag, Rect(270, 211, 30, 16));
    EXPECT_EQ(topic.timeIcon, Rect(10, 213, 10, 10));
    EXPECT_EQ(topic.timeLabel, Rect(23, 211, 100, 14));
    EXPECT_EQ(topic.cmtText, "");
    EXPECT_EQ(topic.height, 251);
}

TEST_F(NewsRowLayoutTest, MultiPictureShowsUpToThreePictures)
{
    heights.pin("多图", 21);
    auto item = newsItem("多图");
    item.cmtnum = "10001";
    for (auto [count, shown] : { std::pair { 2, 2 }, std::pair { 4, 3 } }) {
        // The number of entries is what counts here, so the same address is repeated.
        item.pics.assign(static_cast<size_t>(count), "http://p/x.jpg");
        auto row = NewsRowLayout::multiPictureRow(item, 320);
        // Stops the test before the lines below index a list that is too short.
        ASSERT_EQ(row.pictures.size(), static_cast<size_t>(shown));
        EXPECT_EQ(row.pictures[0], Rect(10, 42, 96, 72));
        // Pictures are 96 wide with gaps of 6: 10 + 96 + 6 = 112. Three of them fill 300, the
        // width of 320 less 10 on each side.
        EXPECT_EQ(row.pictures[1], Rect(112, 42, 96, 72));
        EXPECT_EQ(row.cmtText, "9999+");
        EXPECT_EQ(row.cmtIcon, Rect(10, 129, 10, 10));
        EXPECT_EQ(row.timeLabel, Rect(223, 127, 90, 14));
        EXPECT_EQ(row.line, Rect(10, 150.5, 300, 0.5));
        EXPECT_EQ(row.height, 151);
    }
}

TEST_F(NewsRowLayoutTest, TimelineItemShowsAnAbstractOfTwoLinesAtMostOrPictures)
{
    heights.pin("时间线", 21);
    heights.pin("三行摘要", 48);
    heights.pin("一行摘要", 20);
    // An abstract of 48 is cut to 32 and one of 20 gets 21; each adds 5 more to the row, hence 37
    // and 26. Two pictures replace the abstract with a block of 80, while a single picture leaves
    // it in place.
    struct Case {
        const char* abstract;
        int pictures;
        bool showsAbstract;
        double abstractHeight;
        double height;
    } cases[] = {
        { "三行摘要", 1, true, 32, 21 + 1 + 38 + 37 + 14 },
        { "一行摘要", 0, true, 21, 21 + 1 + 38 + 26 + 14 },
        { "三行摘要", 2, false, 0, 21 + 1 + 38 + 80 + 14 },
        { "", 0, false, 0, 21 + 1 + 38 + 14 },
    };
    for (auto c : cases) {
        auto item = newsItem("时间线");
        item.abstract = c.abstract;
        item.ntime = "2015-12-13 14:05:00";
        item.pics.assign(static_cast<size_t>(c.pictures), "http://p/x.jpg");
        auto row = NewsRowLayout::timelineRow(item, 320);
        EXPECT_EQ(row.showsAbstract, c.showsAbstract) << c.abstract << c.pictures;
        EXPECT_EQ(row.abstract.height(), c.abstractHeight) << c.abstract << c.pictures;
        // A single picture is not laid out; from two on, the row holds a rectangle for each.
        EXPECT_EQ(row.pictures.size(), c.pictures >= 2 ? static_cast<size_t>(c.pictures) : 0u);
        EXPECT_EQ(row.height, c.height) << c.abstract << c.pictures;
        EXPECT_EQ(row.card, Rect(10, 26, 300, c.height - 26));
        // The line runs over the full height of the row, so it continues without a break from one
        // row to the next.
        EXPECT_EQ(row.leftLine, Rect(19.25, 0, 1.5, c.height));
    }
}

TEST_F(NewsRowLayoutTest, TimelineTimeBoxFitsTheTime)
{
    auto item = newsItem("时间线");
    item.ntime = "2015-12-13 14:05:00";
    auto row = NewsRowLayout::timelineRow(item, 320);
    EXPECT_EQ(row.time, "02:05 PM");
    // Eight narrow characters of bold 16 in the test metric: 64 pt.
    EXPECT_EQ(row.timeView, Rect(15, 12, 82, 20));
    // The box is the text width plus 18, 64 + 18 = 82, and the label inside it is 64 + 5 = 69.
    EXPECT_EQ(row.timeLabel, Rect(10, 0, 69, 20));
}

TEST_F(NewsRowLayoutTest, CommentStyleHeightsFollowTheAbstract)
{
    heights.pin("评论", 40);
    auto row = NewsRowLayout::miniCommentRow("评论");
    // The text of 40 gains 17.5 for the content and 58 for the whole row. Empty text is its own
    // case: its row is 52, not 58.
    EXPECT_EQ(row.contentHeight, 57.5);
    EXPECT_EQ(row.height, 98);
    EXPECT_EQ(NewsRowLayout::miniCommentRow("").height, 52);
}

TEST_F(NewsRowLayoutTest, HeadlineStacksTitleAbstractAndCounters)
{
    heights.pin("头条标题", 23);
    heights.pin("头条摘要", 35);
    auto item = newsItem("头条标题");
    item.abstract = "头条摘要";
    item.cmtnum = "12000";
    auto row = NewsRowLayout::headlineRow(item, 320);
    EXPECT_EQ(row.title, Rect(22, 12, 280, 24));
    // The title ends at 12 + 24 = 36 and the abstract starts 8 below it, at 44.
    EXPECT_EQ(row.abstract, Rect(42, 44, 260, 36));
    EXPECT_EQ(row.cmtLabel, Rect(55, 87, 60, 14));
    EXPECT_EQ(row.cmtText, "9999+");
    EXPECT_EQ(row.line, Rect(0, 110.5, 320, 0.5));
    EXPECT_EQ(row.height, 23 + 13 + 35 + 10 + 30);

    // Without an abstract both its 35 and the 10 after it go, so the row shrinks from 111 to 66.
    item.abstract.clear();
    auto bare = NewsRowLayout::headlineRow(item, 320);
    EXPECT_FALSE(bare.hasAbstract);
    EXPECT_EQ(bare.height, 23 + 13 + 30);
}

}
