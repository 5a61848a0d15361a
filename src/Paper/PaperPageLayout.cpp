/*
 * Works out where the printed pages lie in a vertical strip, which page an offset points at and
 * which pages to build. Everything derives from one pitch, so pageFrame and pageAt agree only
 * while callers hand pageAt the value that pitch() gives.
 */
#include "Paper/PaperPageLayout.h"

#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/PaperAreaEntity.h"
#include "Paper/PaperIssueReader.h"

#include <algorithm>
#include <cmath>

double PaperPageLayout::pitch(double screenHeight)
{
    return PaperIssueReader::paperHeight(screenHeight) + 10;
}

ui::Rect PaperPageLayout::pageFrame(int page, double screenWidth, double screenHeight)
{
    const double height = PaperIssueReader::paperHeight(screenHeight);
    const double width = height * 0.7;
    return { (screenWidth - width) / 2, page * pitch(screenHeight), width, height };
}

int PaperPageLayout::pageAt(double offsetY, double pitch, int pages)
{
    if (pages <= 0 || !(pitch > 0))
        return 0;
    // Rounds to the nearest page: with a pitch of 400, offset 599 gives 1 and 600 gives 2.
    // Clamping comes before the int cast, so a far overscroll stays in range.
    const double page = std::floor((offsetY - pitch / 2) / pitch) + 1;
    return int(std::clamp(page, 0.0, double(pages - 1)));
}

std::vector<int> PaperPageLayout::pagesAtDrawing(int pages)
{
    std::vector<int> built;
    for (int page = 0; page < std::min(pages, 2); ++page)
        built.push_back(page);
    return built;
}

std::vector<int> PaperPageLayout::pagesAround(int page, int pages)
{
    std::vector<int> built;
    // The page itself comes first, ahead of its neighbours: page 0 of 5 gives 0, 1.
    for (int candidate : { page, page - 1, page + 1 }) {
        if (candidate >= 0 && candidate < pages)
            built.push_back(candidate);
    }
    return built;
}

ArticleInputs PaperPageLayout::articleInputs(const PaperAreaEntity& area)
{
    auto unit = std::make_shared<NewsUnit>();
    unit->funcstr = area.funcstr;
    unit->title = area.title;
    return {
        .strId = area.funcstr,
        .funcString = "paper",
        .newsunit = std::move(unit),
        .newsStyle = 0,
        .showPaper = true,
        .paperTime = area.date,
        .paperbanci = area.banci,
    };
}
