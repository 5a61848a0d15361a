/*
 * Shows the editions of one day as table sections and keeps the table, the bottom bar and the page
 * view on the same edition. The shared state is showArray, showBannerRow and showTime. Scrolling
 * and the edition picker change showBannerRow and tell the delegate; the date picker changes
 * showTime, empties the rows and asks the delegate for the new day. The flag m_placing marks moves
 * made by the code itself, which must not be taken for the reader's scrolling.
 */
#include "Paper/PaperListViewController.h"

#include "Model/Entity/PaperlistEntity.h"
#include "Model/Request/HttpUpdate.h"
#include "Paper/CommonPickerView.h"
#include "Paper/PaperBottomBar.h"
#include "Paper/PaperHomeViewController.h"
#include "Paper/PaperIssueLoader.h"
#include "Paper/PaperListCells.h"
#include "Paper/PaperListDelegate.h"
#include "Paper/PaperListLayout.h"
#include "Paper/PaperPickerPanel.h"
#include "Paper/PaperPickerRules.h"
#include "Paper/PaperWaitView.h"
#include "Views/RivoRefreshTableHeaderView.h"
#include "Views/WaitView.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"

std::shared_ptr<PaperListViewController> PaperListViewController::initWithArray(std::vector<std::shared_ptr<PaperlistEntity>> pages)
{
    auto list = std::make_shared<PaperListViewController>();
    list->showArray = std::move(pages);
    return list;
}

void PaperListViewController::viewDidLoad()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    view()->setBackgroundColor(paperlist::rowBackground());
    TablePullFreshParentVC::viewDidLoad();
    showTitleNaviAction(1);
    titleLabel = PaperHomeViewController::makeTitleLabel(screen.width());
    topTitleView->addSubview(titleLabel);
    if (statusView)
        view()->bringSubviewToFront(statusView.get());

    // The table starts at the title's lower edge, so the title view must exist with its frame by
    // now. On a screen 667 points high the table gets 553.
    tableView->setFrame({ 0, topTitleView->frame().maxY(), screen.width(), screen.height() - 64 - 50 });
    tableView->setBackgroundColor(ui::Color::clearColor());
    if (refreshHeaderView)
        refreshHeaderView->setBackgroundColor(paperlist::rowBackground());
    showBottomViewAction();
    needSection = true;
}

void PaperListViewController::showBottomViewAction()
{
    // The row may lie outside the array, for instance while no editions are loaded; the bar then
    // starts with an empty edition.
    const std::string edition = showBannerRow >= 0 && showBannerRow < int(showArray.size()) ? showArray[size_t(showBannerRow)]->banci : std::string();
    // The list holds the bar and the pickers, and these hold the callbacks. A shared pointer in
    // them would close a ring that keeps the list alive for good. weak_from_this also needs the
    // list to be owned by a shared_ptr, as initWithArray arranges.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Wraps a method without arguments into a callback that does nothing once the list is gone.
    // The static cast holds because the weak pointer was taken from this very object.
    auto act = [weak](void (PaperListViewController::*action)()) {
        return [weak, action] {
            if (auto list = std::static_pointer_cast<PaperListViewController>(weak.lock()))
                (list.get()->*action)();
        };
    };
    bottomBar = PaperBottomBar::make(ui::Screen::main().bounds().width(), ui::Screen::main().bounds().height(), PaperBottomBar::Style::List, edition, showTime,
        act(&PaperListViewController::bannerButtonClicked), act(&PaperListViewController::periodButtonClicked));
    bannerNumLabel = bottomBar.bannerNumLabel;
    periodLabel = bottomBar.periodLabel;
    view()->addSubview(bottomBar.bar);
    pickers = PaperPickerPanel::create(act(&PaperListViewController::pickerCommitButtonClicked));
}

void PaperListViewController::appear()
{
    scrollToBanner();
    if (statusView) {
        statusView->setHidden(false);
        view()->bringSubviewToFront(statusView.get());
    }
}

void PaperListViewController::viewWillAppear(bool animated)
{
    TablePullFreshParentVC::viewWillAppear(animated);
    appear();
}

// Puts the header row of the current edition at the top of the table. The scroll is not animated,
// so it happens while m_placing is set; an animated one would go on after the flag is cleared and
// makeCurrentSectionAction would take it for the reader's.
void PaperListViewController::scrollToBanner()
{
    if (showBannerRow < 0 || showBannerRow >= int(showArray.size()))
        return;
    m_placing = true;
    tableView->scrollToRowAtIndexPath({ showBannerRow, 0 }, ui::TableViewScrollPosition::Top, false);
    m_placing = false;
}

// Takes the loaded editions and ends the waiting state. showBannerRow and showTime are read, not
// changed, so they must already fit the new array. With an empty array the edition label keeps its
// text and the scroll does nothing.
void PaperListViewController::reloadWithArray(std::vector<std::shared_ptr<PaperlistEntity>> pages)
{
    paperwait::hide(*this);
    showArray = std::move(pages);
    if (!showArray.empty())
        showBanner();
    // The new rows move the table by themselves: its current edition is the one given.
    m_placing = true;
    tableView->reloadData();
    m_placing = false;
    // The scroll comes after the reload because its target section has to exist in the new rows.
    scrollToBanner();
    if (periodLabel)
        periodLabel->setText(showTime);
}

void PaperListViewController::loadFailed()
{
    paperwait::hide(*this);
    // The notice takes no touches, so the list beneath it stays usable.
    if (auto notice = ui::Notice::showText(view(), PaperIssueLoader::kConnectionFailed, 2.0))
        notice->setUserInteractionEnabled(false);
}

void PaperListViewController::showBanner()
{
    // The label exists from showBottomViewAction on; calls before that have nothing to update.
    if (!bannerNumLabel)
        return;
    const bool known = showBannerRow >= 0 && showBannerRow < int(showArray.size());
    bannerNumLabel->setText(known ? showArray[size_t(showBannerRow)]->banci : std::string());
}

void PaperListViewController::showLoadViewAction()
{
    paperwait::show(*this);
}

// Asks for the day already shown and passes true, unlike the date picker, which passes false for a
// newly chosen day.
void PaperListViewController::getData()
{
    if (auto to = delegate.lock())
        to->getDataAction_refresh(showTime, true);
}

// Takes the section the table has reached. Repeated reports of the same section stop here, so the
// delegate hears of each change once. The range check also covers the emptied list during a load
// and makes the cast to int lossless.
void PaperListViewController::makeCurrentSectionAction(long section)
{
    if (m_placing || section == showBannerRow || section < 0 || section >= long(showArray.size()))
        return;
    showBannerRow = int(section);
    showBanner();
    if (auto to = delegate.lock())
        to->reSetBannerRowAction(showBannerRow);
}

void PaperListViewController::navLeftAction()
{
    if (auto to = delegate.lock())
        to->backAction(1);
}

void PaperListViewController::navRightAction()
{
    if (auto to = delegate.lock())
        to->backAction(0);
}

// Receives the taps of the area buttons. The picture row has no button and goes through
// tableView_didSelectRowAtIndexPath instead.
void PaperListViewController::clickedWithEntity(const std::shared_ptr<PaperAreaEntity>& area)
{
    if (auto to = delegate.lock(); to && area)
        to->showEntityInfoAction(*area);
}

// --- Pickers ---

std::vector<std::string> PaperListViewController::bancis() const
{
    std::vector<std::string> list;
    for (const auto& page : showArray)
        list.push_back(page->banci);
    return list;
}

void PaperListViewController::bannerButtonClicked()
{
    if (showArray.empty())
        return;
    pickers->openEdition(*view(), showTime, bancis(), showBannerRow);
}

void PaperListViewController::periodButtonClicked()
{
    // Without a date the wheel would have nothing to show.
    if (showTime.empty())
        return;
    auto& defaults = base::UserDefaults::standard();
    // The earliest day comes from the stored setting as it is, while the latest is worked out from
    // its setting and the present time.
    pickers->openDate(*view(), showTime, defaults.string(HttpUpdate::kPaperMinDateKey),
        PaperPickerRules::maximumMoment(defaults.string(HttpUpdate::kPaperMaxDateKey), base::Date::now()));
}

void PaperListViewController::pickerCloseButtonClicked()
{
    pickers->close();
}

// Serves both pickers with one button, so it first finds out which of them is open. The date
// branch starts a load; the edition branch only moves within the editions at hand.
void PaperListViewController::pickerCommitButtonClicked()
{
    // The date picker lies on the view while it slides out: it is on screen exactly when it was shown.
    const bool date = pickers->dateShown();
    pickers->close();
    if (date) {
        // No value means there is no day to load, and the shown day and its rows stay as they are.
        auto day = PaperPickerRules::dayToLoad(PaperPickerRules::dayOfMoment(pickers->datePicker->getSetDateAction()), showTime);
        if (!day)
            return;
        showTime = *day;
        if (periodLabel)
            periodLabel->setText(showTime);
        // The old day's rows go before the new ones are asked for. The reload needs no m_placing,
        // since makeCurrentSectionAction rejects any section of an empty array. showBanner has to
        // follow the clearing, as that is what blanks the edition label.
        showArray.clear();
        tableView->reloadData();
        showBanner();
        // The waiting view goes up before the request, so that an answer arriving during the call
        // can still hide it through reloadWithArray.
        showLoadViewAction();
        if (auto to = delegate.lock())
            to->getDataAction_refresh(showTime, false);
        return;
    }
    auto picker = pickers->editionPicker(showTime);
    if (!picker || showArray.empty())
        return;
    showBannerRow = PaperPickerRules::editionRow(picker->showRow, int(showArray.size()));
    showBanner();
    scrollToBanner();
    // scrollToBanner is silent towards the delegate, so the page view has to be told here.
    if (auto to = delegate.lock())
        to->reSetBannerRowAction(showBannerRow);
}

// --- The table ---

int PaperListViewController::numberOfSectionsInTableView(ui::TableView&)
{
    return int(showArray.size());
}

int PaperListViewController::tableView_numberOfRowsInSection(ui::TableView&, int section)
{
    if (section < 0 || section >= int(showArray.size()))
        return 0;
    return PaperListLayout::rows(int(showArray[size_t(section)]->areas.size()));
}

double PaperListViewController::tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= int(showArray.size()))
        return 0;
    // The section index counts too, as the first header is lower than the later ones.
    return PaperListLayout::height(indexPath.section, indexPath.row, *showArray[size_t(indexPath.section)]);
}

// Header cells are plain cells whose content is built anew on each use, because the box's offset
// and the text depend on the section.
std::shared_ptr<ui::TableViewCell> PaperListViewController::headerCell(ui::TableView& table, int section)
{
    auto cell = table.dequeueReusableCell("CellTop");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "CellTop");
        cell->contentView()->setBackgroundColor(paperlist::rowBackground());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    auto& content = *cell->contentView();
    // A reused cell still holds its former box. The loop ends because each removal shortens the
    // list of subviews.
    while (!content.subviews().empty())
        content.subviews().back()->removeFromSuperview();
    const double width = ui::Screen::main().bounds().width();
    auto box = std::make_shared<ui::View>(ui::Rect { 10, PaperListLayout::headerTop(section), width - 20, 32 });
    box->setBackgroundColor(ui::Color::whiteColor());
    // These lines are children of the box and use its coordinates: at a width of 320 they start at
    // 0 and 299.5.
    for (double x : { 0.0, width - 20 - 0.5 }) {
        auto line = std::make_shared<ui::View>(ui::Rect { x, 0, 0.5, 32 });
        line->setBackgroundColor(ui::Color::fromRGB255(235, 235, 235));
        box->addSubview(line);
    }
    auto mark = std::make_shared<ui::View>(ui::Rect { 0, 6, 4, 20 });
    mark->setBackgroundColor(ui::Color::fromRGB255(212, 44, 44));
    box->addSubview(mark);
    auto label = std::make_shared<ui::Label>(ui::Rect { 9, 0, width - 40, 32 });
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFont(16));
    label->setTextColor(ui::Color::fromRGB255(212, 44, 44));
    const auto& page = *showArray[size_t(section)];
    label->setText(PaperListLayout::headerText(page.banci, page.bname));
    box->addSubview(label);
    content.addSubview(box);
    return cell;
}

// Expects a section and row within the counts given above; the section is not checked again here.
// Cells are made for the screen's width at that time and keep it when reused.
std::shared_ptr<ui::TableViewCell> PaperListViewController::tableView_cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const auto& page = *showArray[size_t(indexPath.section)];
    const int areas = int(page.areas.size());
    const double width = ui::Screen::main().bounds().width();
    const auto held = PaperListLayout::areasOfRow(indexPath.row, areas);
    // The list acts as the delegate of its own cells. They store it weakly, so the table's cells
    // do not keep the list alive.
    auto self = std::dynamic_pointer_cast<PaperTwoAreaDelegate>(shared_from_this());
    switch (PaperListLayout::kind(indexPath.row, areas)) {
    case PaperListLayout::Row::Header:
        return headerCell(table, indexPath.section);
    case PaperListLayout::Row::Window: {
        // An empty queue gives null, which the cast passes on, and a new cell is made.
        auto cell = std::dynamic_pointer_cast<PaperWindowTableViewCell>(table.dequeueReusableCell(PaperWindowTableViewCell::kReuse));
        if (!cell)
            cell = std::make_shared<PaperWindowTableViewCell>(width);
        if (!held.empty())
            cell->fill(*page.areas[size_t(held[0])]);
        return cell;
    }
    case PaperListLayout::Row::TwoAreas: {
        auto cell = std::dynamic_pointer_cast<PaperTwoAreaTableViewCell>(table.dequeueReusableCell(PaperTwoAreaTableViewCell::kReuse));
        if (!cell)
            cell = std::make_shared<PaperTwoAreaTableViewCell>(width);
        // Both indexes are there, because kind and areasOfRow use the same test, 2r − 2 < areas.
        // For 5 areas, row 3 fills in areas 3 and 4.
        cell->fill(page.areas[size_t(held.at(0))], page.areas[size_t(held.at(1))], self);
        return cell;
    }
    case PaperListLayout::Row::OneArea: {
        auto cell = std::dynamic_pointer_cast<PaperOneAreaTableViewCell>(table.dequeueReusableCell(PaperOneAreaTableViewCell::kReuse));
        if (!cell)
            cell = std::make_shared<PaperOneAreaTableViewCell>(width);
        cell->fill(page.areas[size_t(held.at(0))], self);
        return cell;
    }
    }
    return nullptr;
}

void PaperListViewController::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // Selecting any row but the picture row does nothing, and neither does the picture row during
    // a reload. The array may also have shrunk since the row was drawn, hence the section check.
    if (!PaperListLayout::selectionOpens(indexPath.row, reloading) || indexPath.section >= int(showArray.size()))
        return;
    const auto& page = *showArray[size_t(indexPath.section)];
    if (page.areas.empty())
        return;
    if (auto to = delegate.lock())
        to->showEntityInfoAction(*page.areas.front());
}
