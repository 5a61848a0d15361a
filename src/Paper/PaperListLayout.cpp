/*
 * Works out the rows of an edition from its area count by arithmetic alone, keeping no state.
 */
#include "Paper/PaperListLayout.h"

#include "Model/Entity/PaperlistEntity.h"

int PaperListLayout::rows(int areas)
{
    return areas <= 0 ? 1 : 2 + areas / 2;
}

PaperListLayout::Row PaperListLayout::kind(int row, int areas)
{
    if (row <= 0)
        return Row::Header;
    if (row == 1)
        return Row::Window;
    // With 5 areas, row 3 tests 4 < 5 and holds areas 3 and 4. With 4 areas it tests 4 < 4 and
    // holds area 3 alone.
    return 2 * row - 2 < areas ? Row::TwoAreas : Row::OneArea;
}

std::vector<int> PaperListLayout::areasOfRow(int row, int areas)
{
    if (row <= 0 || row >= rows(areas))
        return {};
    if (row == 1)
        return { 0 };
    std::vector<int> held;
    for (int index : { 2 * row - 3, 2 * row - 2 }) {
        if (index < areas)
            held.push_back(index);
    }
    return held;
}

double PaperListLayout::height(int section, int row, const PaperlistEntity& page)
{
    switch (kind(row, int(page.areas.size()))) {
    case Row::Header:
        // Later headers are taller by the 15 points that headerTop leaves above the box.
        return section == 0 ? 32 : 47;
    case Row::Window:
        // An edition without areas counts as having no picture.
        return !page.areas.empty() && !page.areas.front()->thumb.empty() ? kWindowWithPicture : kWindowWithoutPicture;
    case Row::TwoAreas:
        return kTwoAreasHeight;
    case Row::OneArea:
        return kOneAreaHeight;
    }
    return 0;
}

std::string PaperListLayout::headerText(std::string_view banci, std::string_view bname)
{
    return std::string(banci) + "版：" + std::string(bname);
}
