#pragma once

#include <string>
#include <string_view>
#include <vector>

class PaperlistEntity;

// The printed paper's list form, apart from its views: one section per edition, a header row, the
// first area as a picture row, the other areas two to a row and, after an even count, the last
// one alone; each row's height and the areas it holds.
class PaperListLayout {
public:
    enum class Row { Header, Window, TwoAreas, OneArea };

    static constexpr double kTwoAreasHeight = 85;
    static constexpr double kOneAreaHeight = 75;
    static constexpr double kWindowWithPicture = 212;
    static constexpr double kWindowWithoutPicture = 62;
    static constexpr double kPictureHeight = 150;

    // 2 + ⌈(areas − 1) / 2⌉ rows; an edition without areas shows only its header.
    static int rows(int areas);
    static Row kind(int row, int areas);
    // The indexes of the areas a row holds: none for the header, 0 for the picture row, then
    // 2r − 3 and 2r − 2 (the last row of an even count holds one).
    static std::vector<int> areasOfRow(int row, int areas);
    static double height(int section, int row, const PaperlistEntity& page);
    // The header's box starts this far down its row: 0 in the first section, 15 later.
    static double headerTop(int section) { return section == 0 ? 0 : 15; }
    // "01版：要闻".
    static std::string headerText(std::string_view banci, std::string_view bname);
    // A selected row opens its area only when it is the picture row and the list is not loading;
    // the area buttons of the other rows open theirs always.
    static bool selectionOpens(int row, bool loading) { return row == 1 && !loading; }
};
