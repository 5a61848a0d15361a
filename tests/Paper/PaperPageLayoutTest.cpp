/*
 * Checks the geometry of the scrolling issue and what a tapped area hands to the article screen.
 * The pitch, a page's height plus the gap after it, ties the parts together: it places the pages
 * and turns a scroll offset back into a page number.
 */
#include "Paper/PaperPageLayout.h"

#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/PaperAreaEntity.h"

#include <gtest/gtest.h>

TEST(PaperPageLayout, ThePageUnderAnOffsetIsTheNearestOneWithinTheIssue)
{
    const double pitch = PaperPageLayout::pitch(568);
    // The offsets below are chosen for this pitch: 227 is exactly half of it and already counts as
    // the next page, while 226 does not. Offsets outside the issue are held to its first or last
    // page, and an issue without pages gives 0.
    ASSERT_EQ(pitch, 454);
    struct Case {
        double offset;
        int pages;
        int page;
    };
    for (const Case& c : { Case { 226, 5, 0 }, Case { 227, 5, 1 }, Case { 1362, 5, 3 }, Case { -80, 5, 0 }, Case { 5000, 5, 4 }, Case { 300, 0, 0 } })
        EXPECT_EQ(PaperPageLayout::pageAt(c.offset, pitch, c.pages), c.page) << c.offset << " of " << c.pages;
}

TEST(PaperPageLayout, PagesAreBuiltTwoAtDrawingThenAroundThePageAtRest)
{
    EXPECT_EQ(PaperPageLayout::pagesAtDrawing(1), (std::vector<int> { 0 }));
    EXPECT_EQ(PaperPageLayout::pagesAtDrawing(2), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(PaperPageLayout::pagesAtDrawing(5), (std::vector<int> { 0, 1 }));
    EXPECT_TRUE(PaperPageLayout::pagesAtDrawing(0).empty());
    // The page at rest comes first, then the one before it and the one after it; neighbours
    // outside the issue are left out.
    EXPECT_EQ(PaperPageLayout::pagesAround(2, 5), (std::vector<int> { 2, 1, 3 }));
    EXPECT_EQ(PaperPageLayout::pagesAround(0, 5), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(PaperPageLayout::pagesAround(4, 5), (std::vector<int> { 4, 3 }));
}

TEST(PaperPageLayout, PagesStandCentredOneAPitchApart)
{
    EXPECT_EQ(PaperPageLayout::pageFrame(0, 320, 568), (ui::Rect { (320 - 444 * 0.7) / 2, 0, 444 * 0.7, 444 }));
    // Two pitches of 454, that is 444 for the page and 10 for the gap.
    EXPECT_EQ(PaperPageLayout::pageFrame(2, 320, 568).origin.y, 908);
}

TEST(PaperPageLayout, AnAreaOpensAPrintedPaperArticleOfItsIssue)
{
    PaperAreaEntity area;
    area.funcstr = "1003";
    area.title = "标题";
    area.date = "2016-03-05";
    area.banci = "02";
    // Differs from the date on purpose, so that a mix-up of the two shows.
    area.showTime = "2016-03-06";
    const ArticleInputs inputs = PaperPageLayout::articleInputs(area);
    EXPECT_EQ(inputs.funcString, "paper");
    EXPECT_EQ(inputs.strId, "1003");
    ASSERT_TRUE(inputs.newsunit);
    EXPECT_EQ(inputs.newsunit->funcstr, "1003");
    EXPECT_EQ(inputs.newsunit->title, "标题");
    EXPECT_EQ(inputs.newsStyle, 0);
    EXPECT_TRUE(inputs.showPaper);
    EXPECT_EQ(inputs.paperTime, "2016-03-05") << "the issue's date, not the day asked for";
    EXPECT_EQ(inputs.paperbanci, "02");
}
