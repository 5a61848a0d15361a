// Escape over a sheet closes the sheet as its cancel does and leaves the screen beneath it.

#include "ReaderChecks.h"

#include "News/Detail/NoteToolBar.h"

TEST_F(ReaderWindowTest, EscapeClosesTheShareSheetAndStaysOnTheArticle)
{
    openArticle();
    auto shownArticle = article();
    ASSERT_TRUE(shownArticle);
    auto bar = shownArticle->noteToolBar();
    ASSERT_TRUE(bar && bar->shareButton);
    click(middle(*bar->shareButton));
    ASSERT_TRUE(until([] { return bool(readerchecks::shareSheetShown()); })) << "the share button showed no sheet";
    settle();

    x.key(XK_Escape);
    ASSERT_TRUE(until([] { return !readerchecks::shareSheetShown(); })) << "Escape left the sheet up";
    settle();
    EXPECT_EQ(article(), shownArticle) << "Escape went back under the sheet";
}
