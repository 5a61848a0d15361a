// The web page's action sheet, the neighbour-article panels and the flying-comment strips.
#include "tools/viewsheet/ViewSheet.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "News/Detail/BarrageView.h"
#include "News/Detail/LevelActionSheet.h"
#include "News/Detail/PanTitleView.h"
#include "Views/HorizonLine.h"
#include "platform/ui/Button.h"

namespace viewsheet {

namespace {

// Only the text is filled in; the unit's other fields keep their defaults.
std::shared_ptr<NewsCommentUnit> comment(std::string text)
{
    auto unit = std::make_shared<NewsCommentUnit>();
    unit->content = std::move(text);
    return unit;
}

// A strip on a grey band as wide as a 320-pt screen, so that its overflow shows.
std::shared_ptr<ui::View> strip(std::vector<std::shared_ptr<NewsCommentUnit>> comments)
{
    auto band = std::make_shared<ui::View>(ui::Rect { 0, 0, 320, BarrageView::kHeight });
    band->setBackgroundColor(ui::Color::fromRGB255(240, 240, 240));
    band->setClipsToBounds(true);
    band->addSubview(std::make_shared<BarrageView>(comments, BarrageView::kStartX));
    return band;
}

// Builds a panel 320 points wide in one of its states. `up` goes to the constructor, while `end`
// calls reachEnd last, after the title and colours are set.
std::shared_ptr<ui::View> panel(bool up, std::string title, bool end)
{
    auto made = std::make_shared<PanTitleView>(ui::Rect { 0, 0, 320, 20 }, up);
    made->setTitle(title);
    made->line->setLineColor(ui::Color::fromRGB255(128, 128, 128));
    made->setBackgroundColor(ui::Color::whiteColor());
    made->setShowTitleOnly(true);
    if (end)
        made->reachEnd();
    return made;
}

}

// Registers the entries in the order they appear in this group. The lambdas capture nothing and
// build a new view on each call, so no state passes from one entry to another. None of them calls
// settle, so the clock does not move and each view is drawn just as its lambda leaves it.
void addWebAndScrollViews(Sheet& sheet)
{
    sheet.add("web page action sheet, shown on 320 x 480", [] {
        auto made = std::make_shared<LevelActionSheet>(ui::Rect { 0, 0, 320, 480 });
        ui::Rect frame = made->toolsView->frame();
        // Puts the panel's top one panel height above the bottom edge of the 480-point sheet,
        // directly and without an animation. `frame` is a copy, so the move takes effect only
        // through setFrame.
        frame.origin.y = 480 - LevelActionSheet::kPanelHeight;
        made->toolsView->setFrame(frame);
        made->backButton->setAlpha(LevelActionSheet::kDimmedAlpha);
        return std::static_pointer_cast<ui::View>(made);
    });
    sheet.add("action sheet, page already a favourite", [] {
        auto made = std::make_shared<LevelActionSheet>(ui::Rect { 0, 0, 320, 480 });
        // Here the back button keeps the alpha it was made with, unlike in the entry above.
        made->setCollectAction(true);
        ui::Rect frame = made->toolsView->frame();
        frame.origin.y = 480 - LevelActionSheet::kPanelHeight;
        made->toolsView->setFrame(frame);
        return std::static_pointer_cast<ui::View>(made);
    });
    sheet.add("previous article panel", [] { return panel(true, "市区今年新建二十所学校 秋季开学前全部投用", false); });
    sheet.add("next article panel, last article", [] { return panel(false, "", true); });
    sheet.add("previous article panel, first article", [] { return panel(true, "", true); });
    sheet.add("flying comments: three short, standing still", [] {
        return strip({ comment("说得好"), comment("支持"), comment("赞") });
    });
    // Three runs of ten characters make 30, and the second comment adds one more, so the two
    // lengths can be compared side by side.
    sheet.add("flying comments: 30 and 31 characters, wider than the screen", [] {
        return strip({ comment("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"),
            comment("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十多") });
    });
}

}
