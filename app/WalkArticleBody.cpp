// The walk's steps through an article's body: a demo article with a bold stretch, a heading, a
// link and pictures, scrolled to its body, then the same body after pinches to the other sizes.
#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "News/Detail/ArticleFont.h"
#include "News/Detail/ArticleLayout.h"
#include "News/Detail/DetailTextView.h"
#include "News/Detail/FontView.h"
#include "News/Detail/NewsDetailViewController.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

namespace walkpart {

// Finger scrolls and row taps that keep clear of the bars over a scroll view (WalkArticle.cpp).

namespace {

std::shared_ptr<NewsDetailViewController> shownArticle(const std::shared_ptr<ui::NavigationController>& navigation)
{
    return navigation ? std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController()) : nullptr;
}

// Scrolls the article's table by finger to the top of its body row.
bool scrollToBody(WalkReader& r, NewsDetailViewController& screen)
{
    const auto in = screen.tableInputs();
    for (int section = 0; section < screen.tableview->numberOfSections(); ++section)
        for (int row = 0; row < screen.tableview->numberOfRowsInSection(section); ++row)
            if (ArticleLayout::rowKind(in, section, row) == ArticleLayout::Row::Body)
                return r.scrollTo(*screen.tableview, { 0, screen.tableview->rectForRowAtIndexPath({ section, row }).minY() });
    return false;
}

// Two fingers on the middle of the window, spread apart or pinched together to `scale` of their
// distance in a few frames, held still for a frame and lifted.
void pinch(WalkReader& r, double scale)
{
    const auto& window = r.app()->window();
    const ui::Point middle = window->bounds().center();
    constexpr double half = 50;
    const auto fingers = [&](double spread) {
        return std::vector<ui::TouchDispatcher::Finger> { { 1, { middle.x - spread, middle.y } }, { 2, { middle.x + spread, middle.y } } };
    };
    // The fingers move a frame of real time apart: the pinch's speed is what it does.
    const auto nextFrame = [] { base::RunLoop::main().runUntil([] { return false; }, 1.0 / 60); };
    ui::TouchDispatcher touches(window);
    touches.touchesBegan(fingers(half));
    constexpr int frames = 8;
    for (int i = 1; i <= frames; ++i) {
        nextFrame();
        touches.touchesMoved(fingers(half * (1 + (scale - 1) * i / frames)));
    }
    nextFrame();
    touches.touchesEnded(fingers(half * scale));
}

// The size, the text views and pictures of the body, and whether its text shows the three kinds of
// markup, told in `facts` too; empty when one is missing.
std::string describeBody(const NewsDetailViewController& screen, WalkFacts& facts)
{
    int texts = 0;
    int pictures = 0;
    bool bold = false;
    bool heading = false;
    bool link = false;
    for (const auto& view : screen.contentCoverView->subviews()) {
        if (std::dynamic_pointer_cast<ui::ImageView>(view)) {
            ++pictures;
            continue;
        }
        for (const auto& piece : view->subviews()) {
            auto text = std::dynamic_pointer_cast<DetailTextView>(piece);
            if (!text || !text->attributedText())
                continue;
            ++texts;
            for (const auto& run : text->attributedText()->runs()) {
                const auto& font = run.attributes.font;
                heading = heading || (font && font->size == screen.fusingfont + 2);
                bold = bold || (font && font->bold && font->size == screen.fusingfont);
                link = link || run.attributes.link.has_value();
            }
        }
    }
    facts.numbers["font"] = screen.fusingfont;
    facts.counts["text views"] = texts;
    facts.counts["pictures"] = pictures;
    facts.flags["bold"] = bold;
    facts.flags["heading"] = heading;
    facts.flags["link"] = link;
    if (!bold || !heading || !link || pictures == 0)
        return {};
    return base::Text::format("%.0f pt: %d text views with bold, a heading and a link; %d picture%s", screen.fusingfont,
        texts, pictures, pictures == 1 ? "" : "s");
}

}

Result articleBody(WalkReader& r, Step& step)
{
    Result opened = openArticle(r, step, "1009", false);
    if (opened != Result::Passed)
        return opened;
    auto screen = shownArticle(r.homeNavigation());
    const bool laidOut = screen && r.waitFor([screen] {
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(screen->contentCoverView->viewWithTag(2000));
        return picture && picture->frame().height() != 255;
    });
    if (!laidOut) {
        step.shown = "no body with its pictures";
        return Result::Failed;
    }
    // The pinch guide of the first article opened covers the window until it is tapped.
    r.tapAwayPinGuide();
    if (!scrollToBody(r, *screen)) {
        step.shown = "the body did not scroll into view";
        return Result::Failed;
    }
    step.shown = describeBody(*screen, step.facts);
    if (step.shown.empty()) {
        step.shown = "the body lacks bold, a heading, a link or a picture";
        return Result::Failed;
    }
    return Result::Passed;
}

Result articleFont(WalkReader& r, Step& step, double size)
{
    auto screen = shownArticle(r.homeNavigation());
    if (!screen) {
        step.shown = "no article";
        return Result::Failed;
    }
    // One pinch of two fingers moves one step; the size is stored when the fingers lift.
    for (int pinches = 0; pinches < 3 && screen->fusingfont != size; ++pinches)
        pinch(r, size < screen->fusingfont ? 0.6 : 1.5);
    if (screen->fusingfont != size) {
        step.shown = base::Text::format("the size is %.0f pt", screen->fusingfont);
        return Result::Failed;
    }
    r.waitFor("the size badge to fade away", [&screen] { return !screen->fontView || !screen->fontView->superview(); });
    r.settle();
    if (!scrollToBody(r, *screen)) {
        step.shown = "the body did not scroll into view";
        return Result::Failed;
    }
    step.shown = describeBody(*screen, step.facts);
    if (step.shown.empty()) {
        step.shown = "the restyled body lacks bold, a heading, a link or a picture";
        return Result::Failed;
    }
    return Result::Passed;
}

Result articleFont14(WalkReader& r, Step& step) { return articleFont(r, step, 14); }
Result articleFont20(WalkReader& r, Step& step) { return articleFont(r, step, 20); }
Result articleFont23(WalkReader& r, Step& step) { return articleFont(r, step, 23); }

}
