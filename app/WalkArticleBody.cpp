// The walk's steps through an article's body: a demo article with a bold stretch, a heading, a
// link and pictures, scrolled to its body, then the same body after pinches to the other sizes.
#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "News/Detail/ArticleFont.h"
#include "News/Detail/ArticleLayout.h"
#include "News/Detail/DetailTextView.h"
#include "News/Detail/NewsDetailViewController.h"
#include "platform/base/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

std::shared_ptr<NewsDetailViewController> shownArticle(const std::shared_ptr<ui::NavigationController>& navigation)
{
    return navigation ? std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController()) : nullptr;
}

// Scrolls the article's table to the top of its body row.
void scrollToBody(NewsDetailViewController& screen)
{
    const auto in = screen.tableInputs();
    for (int section = 0; section < screen.tableview->numberOfSections(); ++section)
        for (int row = 0; row < screen.tableview->numberOfRowsInSection(section); ++row)
            if (ArticleLayout::rowKind(in, section, row) == ArticleLayout::Row::Body)
                screen.tableview->setContentOffset({ 0, screen.tableview->rectForRowAtIndexPath({ section, row }).minY() });
}

// The size, the text views and pictures of the body, and whether its text shows the three kinds of
// markup; empty when one is missing.
std::string describeBody(const NewsDetailViewController& screen)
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
    if (!bold || !heading || !link || pictures == 0)
        return {};
    return base::Text::format("%.0f pt: %d text views with bold, a heading and a link; %d picture%s", screen.fusingfont,
        texts, pictures, pictures == 1 ? "" : "s");
}

}

Result articleBody(WalkReader& r, Step& step)
{
    // The pinch guide of the first article opened covers the window until it is tapped.
    if (auto window = ui::Application::shared().keyWindow(); window && !window->subviews().empty()) {
        const auto& top = window->subviews().back();
        if (window->rootViewController() && top != window->rootViewController()->view() && top->alpha() == 1
            && top->frame() == window->bounds()) {
            ui::TouchDispatcher touches;
            touches.touchesBegan({ { 1, { 160, 300 } } });
            touches.touchesEnded({ { 1, { 160, 300 } } });
            r.waitSeconds(0.6);
        }
    }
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
    scrollToBody(*screen);
    step.shown = describeBody(*screen);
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
    // One pinch moves one step; the size is stored when the fingers lift.
    for (int pinches = 0; pinches < 3 && screen->fusingfont != size; ++pinches) {
        const double scale = size < screen->fusingfont ? 0.6 : 1.5;
        screen->pinScaled(scale, false);
        screen->pinScaled(scale, true);
    }
    if (screen->fusingfont != size) {
        step.shown = base::Text::format("the size is %.0f pt", screen->fusingfont);
        return Result::Failed;
    }
    r.waitSeconds(2.3); // the badge fades away
    scrollToBody(*screen);
    step.shown = describeBody(*screen);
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
