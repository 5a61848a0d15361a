#pragma once

#include "News/Detail/ArticleInputs.h"
#include "platform/gfx/Rect.h"

#include <vector>

class PaperAreaEntity;

// Where the printed paper's pages sit in the page view, which pages are built when, how an area's
// tag names it and what an area's article opens with: the page view's decisions, apart from its
// views.
//
// The page view shows one page per band of `pitch` points: page n fills n × pitch to
// (n + 1) × pitch of the content, its picture centred across the width.
class PaperPageLayout {
public:
    // A page holds at most this many addressable areas: tag = page × kTagsPerPage + area.
    static constexpr int kTagsPerPage = 2000;

    // The page view's height, which is the distance from one page to the next: the page and a
    // 10-point gap.
    static double pitch(double screenHeight);
    // The frame of page n's container in the page view's content.
    static ui::Rect pageFrame(int page, double screenWidth, double screenHeight);

    // The page under the content offset y: y / pitch rounded to the nearest page (halves up),
    // kept within 0 … pages − 1; 0 without pages.
    static int pageAt(double offsetY, double pitch, int pages);
    // The pages a drawing builds: the first and, when there is one, the second.
    static std::vector<int> pagesAtDrawing(int pages);
    // The pages built around page p once a drag ends, or a jump lands on it: p, p − 1 and p + 1,
    // those that exist.
    static std::vector<int> pagesAround(int page, int pages);

    static int tag(int page, int area) { return page * kTagsPerPage + area; }

    // The article screen's inputs for an area: a printed-paper article of the area's issue date
    // and edition.
    static ArticleInputs articleInputs(const PaperAreaEntity& area);
};
