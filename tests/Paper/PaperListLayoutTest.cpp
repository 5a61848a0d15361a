/*
 * Checks the arithmetic of the list that shows each edition as rows: how many rows a number of
 * areas needs, what kind each row is, which areas it holds, how high it is and whether selecting
 * it opens something. The row number and the area count drive the first three, so they have to
 * agree with each other.
 */
#include "Model/Entity/PaperlistEntity.h"
#include "Paper/PaperListLayout.h"

#include <gtest/gtest.h>

namespace {

// A page of `areas` areas, the first with a picture when `picture`.
PaperlistEntity listedPage(int areas, bool picture)
{
    PaperlistEntity page;
    for (int i = 0; i < areas; ++i) {
        auto area = std::make_shared<PaperAreaEntity>();
        // Only the first area can get a picture, since the picture row belongs to that area.
        area->thumb = i == 0 && picture ? "pic:n1.jpg" : "";
        page.areas.push_back(area);
    }
    return page;
}

}

TEST(PaperListLayout, AnEditionHasAHeaderAPictureRowThenTwoAreasARowAndTheLastAloneAfterAnEvenCount)
{
    using Row = PaperListLayout::Row;
    struct Case {
        int areas;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        { 0, { Row::Header } },
        { 1, { Row::Header, Row::Window } },
        { 2, { Row::Header, Row::Window, Row::OneArea } },
        { 3, { Row::Header, Row::Window, Row::TwoAreas } },
        { 4, { Row::Header, Row::Window, Row::TwoAreas, Row::OneArea } },
        { 5, { Row::Header, Row::Window, Row::TwoAreas, Row::TwoAreas } },
    };
    for (const auto& c : cases) {
        std::vector<Row> rows;
        // With at least one area the count is 2 + areas / 2 in whole numbers: 4 areas give 4 rows,
        // and so do 5.
        for (int r = 0; r < PaperListLayout::rows(c.areas); ++r)
            rows.push_back(PaperListLayout::kind(r, c.areas));
        EXPECT_EQ(rows, c.rows) << c.areas << " areas";
    }
}

TEST(PaperListLayout, EachRowHoldsItsAreas)
{
    struct Case {
        int row, areas;
        std::vector<int> held;
    };
    // From row 2 on, a row starts at area 2 * row - 3, so row 3 starts at area 3. A row past the
    // end, or the picture row of an edition without areas, holds nothing.
    const Case cases[] = {
        { 0, 5, {} },
        { 1, 5, { 0 } },
        { 2, 5, { 1, 2 } },
        { 3, 5, { 3, 4 } },
        { 3, 4, { 3 } },
        { 2, 2, { 1 } },
        { 1, 0, {} },
        { 4, 5, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaperListLayout::areasOfRow(c.row, c.areas), c.held) << "row " << c.row << " of " << c.areas;
}

TEST(PaperListLayout, RowHeightsFollowTheSectionAndTheFirstAreasPicture)
{
    const auto withPicture = listedPage(4, true);
    const auto withoutPicture = listedPage(4, false);
    struct Case {
        int section, row;
        const PaperlistEntity* page;
        double height;
    };
    // The header is lower in the first section, 32 against 47. Without a picture the picture row
    // shrinks from 212 to 62. Row 3 of four areas holds one area and is 75 high, where a pair
    // takes 85.
    const Case cases[] = {
        { 0, 0, &withPicture, 32 },
        { 1, 0, &withPicture, 47 },
        { 1, 1, &withPicture, 212 },
        { 1, 1, &withoutPicture, 62 },
        { 1, 2, &withPicture, 85 },
        { 1, 3, &withPicture, 75 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaperListLayout::height(c.section, c.row, *c.page), c.height) << c.section << ", " << c.row;
    EXPECT_EQ(PaperListLayout::headerText("01", "要闻"), "01版：要闻");
}

TEST(PaperListLayout, OnlyThePictureRowOpensOnSelectionAndNotWhileTheListLoads)
{
    // The second argument says whether the list is loading.
    EXPECT_TRUE(PaperListLayout::selectionOpens(1, false));
    EXPECT_FALSE(PaperListLayout::selectionOpens(1, true));
    EXPECT_FALSE(PaperListLayout::selectionOpens(0, false));
    EXPECT_FALSE(PaperListLayout::selectionOpens(2, false));
}
