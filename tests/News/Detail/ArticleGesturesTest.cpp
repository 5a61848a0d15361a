/*
 * Checks the rules that turn drags, pulls, taps and swipes on the article page into decisions
 * about the bar and the previous and next panels. The rules are plain functions of positions and
 * flags that return a bool, an enum value or a list of steps, so the tests need no view. Many
 * cases sit on a threshold and right beside it, which fixes the side the limit itself belongs to.
 */
#include "News/Detail/ArticleGestures.h"

#include <gtest/gtest.h>

using namespace ArticleGestures;

// With pages 320 wide, a leftward drag is handed on up to offset 319. One with dx of 0 or more is
// handed on only below 10: 9.9 passes and 10 does not.
TEST(ArticleGestures, APageDragGoesToTheDragBackOnlyFromTheArticlePage)
{
    struct Case {
        double dx, offset;
        bool handed;
    };
    const Case cases[] = {
        { -30, 0, true }, // leftwards on the article page
        { -30, 319, true },
        { -30, 320, false }, // leftwards on the comment page
        { 30, 0, true }, // rightwards at the article's left edge
        { 0, 9.9, true },
        { 30, 10, false },
        { 30, 320, false }, // rightwards on the comment page only scrolls back
    };
    for (const Case& c : cases)
        EXPECT_EQ(handsOnToDragBack(c.dx, c.offset, 320), c.handed) << c.dx << " at " << c.offset;
}

// Direction 1 shows the bar, 2 hides it and 0 leaves it. A height of 550 still counts as short;
// from 551 the bar stays as it is.
TEST(ArticleGestures, OnlyShortScreensMoveTheBarWhileReading)
{
    struct Case {
        int direction;
        double height;
        Bar bar;
    };
    const Case cases[] = {
        { 1, 480, Bar::Show }, { 2, 480, Bar::Hide }, { 0, 480, Bar::Keep },
        { 2, 550, Bar::Hide }, { 2, 551, Bar::Keep }, { 2, 568, Bar::Keep }, { 1, 667, Bar::Keep },
    };
    for (const Case& c : cases)
        EXPECT_EQ(barForDirection(c.direction, c.height), c.bar) << c.direction << " on " << c.height;
}

TEST(ArticleGestures, PanelsAreShownAtTheirPlacesComparedAsIntegers)
{
    EXPECT_TRUE(previousShown(0));
    EXPECT_FALSE(previousShown(-118));
    // H 548 + s 20 - 118 = 450.
    EXPECT_TRUE(nextShown(450, 118, 548, 20));
    // Fractions are dropped before comparing: 450.7 counts as 450 and 118.4 as 118.
    EXPECT_TRUE(nextShown(450.7, 118.4, 548, 20));
    // 568 is 548 + 20, a full panel height of 118 below the shown place.
    EXPECT_FALSE(nextShown(568, 118, 548, 20));
    EXPECT_FALSE(nextShown(449, 118, 548, 20));
}

// An offset of 0 or less is the top, and one from 2000 - 548 = 1452 on is the bottom. A pull
// counts by its distance in either direction, so 400 to 250 is enough.
TEST(ArticleGestures, PullsPastTheEndsBringPanelsOnlyBeyondAHundredPoints)
{
    EXPECT_EQ(pullEnd(0, 2000, 548), PullEnd::Top);
    EXPECT_EQ(pullEnd(-40, 2000, 548), PullEnd::Top);
    EXPECT_EQ(pullEnd(1, 2000, 548), PullEnd::None);
    EXPECT_EQ(pullEnd(1452, 2000, 548), PullEnd::Bottom);
    EXPECT_EQ(pullEnd(1500, 2000, 548), PullEnd::Bottom);
    EXPECT_FALSE(pullBringsPanel(200, 300)) << "exactly 100 does nothing";
    EXPECT_FALSE(pullBringsPanel(300, 200));
    EXPECT_TRUE(pullBringsPanel(200, 300.5));
    EXPECT_TRUE(pullBringsPanel(400, 250));
}

TEST(ArticleGestures, TapsAndSwipesOnTheDimmingView)
{
    using S = Steps;
    EXPECT_EQ(afterTap(true), (S { Step::HidePrevious }));
    EXPECT_EQ(afterTap(false), (S { Step::HideNext }));

    struct Case {
        bool previous, next;
        int id;
        Steps down, up;
    };
    // An id of 0 means there is no article to open, so the swipe only hides the panel. With both
    // panels shown, both rules apply and the hiding step comes first.
    const Case cases[] = {
        { true, false, 5, { Step::OpenPrevious }, { Step::HidePrevious } },
        { true, false, 0, { Step::HidePrevious }, { Step::HidePrevious } }, // the first article only hides
        { false, true, 6, { Step::HideNext }, { Step::OpenNext } },
        { false, true, 0, { Step::HideNext }, { Step::HideNext } },
        { false, false, 6, {}, {} },
        { true, true, 6, { Step::HideNext, Step::OpenPrevious }, { Step::HidePrevious, Step::OpenNext } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(afterSwipeDown(c.previous, c.next, c.id), c.down) << c.previous << c.next << c.id;
        EXPECT_EQ(afterSwipeUp(c.previous, c.next, c.id), c.up) << c.previous << c.next << c.id;
    }
}

TEST(ArticleGestures, DragsOnAShortArticle)
{
    EXPECT_TRUE(isShortArticle(548, 548));
    EXPECT_FALSE(isShortArticle(549, 548));

    struct Case {
        double dy;
        bool previous, next, commentOpen;
        Steps steps;
    };
    // A drag must pass 20 points either way. Upwards, the previous panel is hidden only if it is
    // shown alone; with both shown the step is ShowNext.
    const Case cases[] = {
        { 21, false, false, false, { Step::ShowPrevious } },
        { 21, false, true, false, { Step::HideNext } },
        { 21, true, false, false, { Step::ShowPrevious } },
        { 20, false, false, false, {} },
        { -20, false, false, false, {} },
        { -21, false, false, false, { Step::ShowNext } },
        { -21, true, false, false, { Step::HidePrevious } },
        { -21, true, true, false, { Step::ShowNext } },
        { 80, false, false, true, {} }, // the comment panel is open
        { -80, false, false, true, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(afterShortArticleDrag(c.dy, c.previous, c.next, c.commentOpen), c.steps) << c.dy << c.previous << c.next;
}
