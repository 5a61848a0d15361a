// The pull-down header, the load-more footer and the loading, error, empty and busy views.

#include "tools/viewsheet/ViewSheet.h"

#include "Views/CommonActivityView.h"
#include "Views/CommonAutoAlertView.h"
#include "Views/ExpectionHandleView.h"
#include "Views/PercentActivityView.h"
#include "Views/RivoRefreshTableFooterView.h"
#include "Views/RivoRefreshTableHeaderView.h"
#include "Views/WaitMutibleError.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "Views/WaitViewCannotRoll.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"

namespace viewsheet {

namespace {

// An owner that is never busy and last updated at a fixed time.
class Owner : public RivoRefreshTableHeaderDelegate {
public:
    // Nothing is loaded on the sheet; the states are set by hand in header() and footer().
    void rivoRefreshTableHeaderDidTriggerRefresh(int) override { }
    bool rivoRefreshTableHeaderDataSourceIsLoading(ui::View&) override { return false; }
    std::optional<base::Date> rivoRefreshTableHeaderDataSourceLastUpdated(ui::View&) override
    {
        // A constant instead of the clock, so the header is given the same date on every run.
        return base::Date { 1450000000 };
    }
};

// One owner shared by all the headers and footers here. The static pointer keeps it alive until
// the program ends, however the views hold their delegate.
std::shared_ptr<Owner> owner()
{
    static auto shared = std::make_shared<Owner>();
    return shared;
}

// A view of the list's grey page colour holding `view`, so that clear views show on it.
std::shared_ptr<ui::View> onPage(std::shared_ptr<ui::View> view, ui::Size size)
{
    // `size` is the size of the finished picture and may exceed the view's own, which leaves a
    // grey margin or room for content that runs over.
    auto page = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, size });
    page->setBackgroundColor(ui::Color::fromRGB255(240, 240, 240));
    page->addSubview(std::move(view));
    return page;
}

std::shared_ptr<ui::View> header(int state)
{
    // The lower 70 pt of a header: the part a pull brings into view.
    auto view = std::make_shared<RivoRefreshTableHeaderView>(ui::Rect { 0, 0, 320, 70 });
    // The delegate comes first, so that there is an owner to give the date when it is refreshed on
    // the next line.
    view->setDelegate(owner());
    view->refreshLastUpdatedDate();
    view->setState(state);
    return onPage(view, { 320, 70 });
}

// Built like the header and with the same owner, but without a date to refresh.
std::shared_ptr<ui::View> footer(int state)
{
    auto view = std::make_shared<RivoRefreshTableFooterView>(ui::Rect { 0, 0, 320, 70 });
    view->setDelegate(owner());
    view->setState(state);
    return onPage(view, { 320, 70 });
}

}

// Each entry pairs a title with a function that builds its view from scratch. The functions
// capture nothing, so they do not depend on one another or on when they are called.
void addFeedbackViews(Sheet& sheet)
{
    // The titles say what a reader does, the constants what the view calls it: during a pull the
    // state is still RivoRefreshNormal, and RivoRefreshPulling is the armed state, in which
    // letting go would load.
    sheet.add("header pulling", [] { return header(RivoRefreshNormal); });
    sheet.add("header armed", [] { return header(RivoRefreshPulling); });
    sheet.add("header loading", [] { return header(RivoRefreshLoading); });
    sheet.add("footer", [] { return footer(RivoRefreshNormal); });
    sheet.add("footer armed", [] { return footer(RivoRefreshPulling); });
    sheet.add("footer loading", [] { return footer(RivoRefreshLoading); });

    // The loading text runs past the bottom of the 94-pt view, as it does on a screen.
    sheet.add("wait view, turning", [] {
        auto view = std::make_shared<WaitView>(ui::Rect { 0, 0, 320, 94 });
        view->startRoll();
        // 110 − 94 leaves 16 pt of page under the view for the text that runs over.
        return onPage(view, { 320, 110 });
    });
    sheet.add("wait view, contacts", [] { return onPage(WaitView::initWithContactLoading({ 0, 0, 320, 94 }), { 320, 110 }); });
    sheet.add("wait view without circle", [] {
        return onPage(std::make_shared<WaitViewCannotRoll>(ui::Rect { 0, 0, 320, 94 }), { 320, 110 });
    });
    sheet.add("two-line error", [] { return onPage(std::make_shared<WaitMutibleError>(ui::Rect { 0, 0, 320, 94 }), { 320, 110 }); });
    sheet.add("cannot connect", [] {
        auto view = std::make_shared<WaitSingleError>(ui::Rect { 0, 0, 320, 100 });
        // A clear background lets the page's grey show through, as on the list.
        view->setBackgroundColor(ui::Color::clearColor());
        return onPage(view, { 320, 100 });
    });
    sheet.add("empty list", [] {
        auto view = ExpectionHandleView::instanseFromNib();
        // The view comes from a nib, so its frame is set here to fill the 320 × 120 page.
        view->setFrame({ 0, 0, 320, 120 });
        view->setBackgroundColor(ui::Color::clearColor());
        view->errLabel()->setText("没有相关数据，抱歉");
        return onPage(view, { 320, 120 });
    });

    sheet.add("busy bezel", [] {
        auto view = CommonActivityView::initWithFrame_message({ 0, 0, 200, 160 }, "请稍候...");
        // Shown on a window the spinner turns.
        view->activity()->startAnimating();
        return onPage(view, { 200, 160 });
    });
    sheet.add("text notice", [] {
        auto view = CommonAutoAlertView::initWithMsg("已收藏");
        // Made from its text alone, the notice gets its frame here, the same size as the page.
        view->setFrame({ 0, 0, 220, 44 });
        return onPage(view, { 220, 44 });
    });
    sheet.add("percent strip, mid-pass", [] {
        // Built without onPage: the strip is handed the page through showForView instead of being
        // added as a subview here, and the page is white. At 2.5 pt high, the strip leaves most of
        // the 20 pt page free.
        auto page = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, 20 });
        page->setBackgroundColor(ui::Color::whiteColor());
        auto strip = std::make_shared<PercentActivityView>(ui::Rect { 0, 0, 320, 2.5 });
        strip->showForView(page);
        return page;
    });
}

}
