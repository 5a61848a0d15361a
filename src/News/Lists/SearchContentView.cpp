/*
 * Shows the stored search queries of one place in a table and reports taps and scrolling to a
 * weakly held delegate. The owner sets searchType and then calls reloadDataAction, which builds
 * the table on first use, reads the store into contentArray and reloads. The table callbacks read
 * that array, and the row just past its last query is the one that clears the history. Tapping it
 * empties the store and runs the same reload, so the screen follows the database.
 */
#include "News/Lists/SearchContentView.h"

#include "Model/DB/DataBaseOperations.h"
#include "News/Lists/SearchHistoryTableViewCell.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

std::string SearchContentView::place(int searchType)
{
    switch (searchType) {
    case 0: return "news";
    case 3: return "activity";
    case 4: return "goods";
    case 5: return "postbar";
    default: return {};
    }
}

SearchContentView::SearchContentView(ui::Rect frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
    auto line = std::make_shared<ui::View>(ui::Rect { 0, 0, frame.width(), 0.5 });
    line->setBackgroundColor(ui::Color::fromRGB255(220, 220, 220));
    addSubview(line);
}

// Runs from reloadDataAction and not from the constructor, because shared_from_this needs a
// shared_ptr that already owns this view. The flag makes later reloads keep the first table
// instead of stacking another one on top.
void SearchContentView::build()
{
    if (m_built)
        return;
    m_built = true;
    contentTableView = std::make_shared<ui::TableView>(bounds(), ui::TableViewStyle::Plain);
    contentTableView->setBackgroundColor(ui::Color::clearColor());
    contentTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // An empty footer keeps a plain table from drawing blank rows below the last one.
    contentTableView->setTableFooterView(std::make_shared<ui::View>());
    auto self = std::static_pointer_cast<SearchContentView>(shared_from_this());
    contentTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    contentTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    addSubview(contentTableView);
}

void SearchContentView::reloadDataAction()
{
    build();
    auto queries = DataBaseOperations::shareInst().getSearchHistoryAction(place(searchType));
    // Copying through reverse iterators turns the store's order round: a, b, c becomes c, b, a,
    // which gives the newest-first order the array promises.
    contentArray.assign(queries.rbegin(), queries.rend());
    contentTableView->reloadData();
}

int SearchContentView::tableView_numberOfRowsInSection(ui::TableView&, int)
{
    // Three queries give four rows, 0 to 2 for the queries and 3 for clearing; with no queries the
    // clearing row goes too.
    return contentArray.empty() ? 0 : int(contentArray.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> SearchContentView::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<SearchHistoryTableViewCell>(tableView.dequeueReusableCell("Cell"));
    if (!cell) {
        cell = std::make_shared<SearchHistoryTableViewCell>("Cell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    }
    const double width = ui::Screen::main().bounds().width();
    // Both kinds of row share one reuse identifier, so each branch has to set the text, alignment,
    // colour and line frame. A property set in only one branch would linger when the cell is
    // reused for the other kind.
    const bool clearRow = path.row == int(contentArray.size());
    if (clearRow) {
        cell->titleLabel->setText(kClearTitle);
        cell->titleLabel->setTextAlignment(ui::TextAlignment::Center);
        cell->titleLabel->setTextColor(ui::Color::fromRGB255(128, 128, 128));
        cell->lineView->setFrame({ 0, 44.5, width, 0.5 });
    } else {
        cell->titleLabel->setText(contentArray[size_t(path.row)]);
        cell->titleLabel->setTextAlignment(ui::TextAlignment::Left);
        cell->titleLabel->setTextColor(ui::Color::blackColor());
        cell->lineView->setFrame({ 15, 44.5, width - 15, 0.5 });
    }
    return cell;
}

double SearchContentView::tableView_heightForHeaderInSection(ui::TableView&, int)
{
    return contentArray.empty() ? 0 : kRowHeight;
}

std::shared_ptr<ui::View> SearchContentView::tableView_viewForHeaderInSection(ui::TableView&, int)
{
    if (contentArray.empty())
        return nullptr;
    const double width = ui::Screen::main().bounds().width();
    auto head = std::make_shared<ui::View>(ui::Rect { 0, 0, width, kRowHeight });
    head->setBackgroundColor(ui::Color::whiteColor());
    auto label = std::make_shared<ui::Label>(ui::Rect { 10, 10, width - 30, 30 });
    label->setText("历史记录");
    label->setFont(ui::Font::systemFont(13));
    label->setTextColor(ui::Color::fromRGB255(173, 173, 173));
    label->setBackgroundColor(ui::Color::clearColor());
    head->addSubview(label);
    auto line = std::make_shared<ui::View>(ui::Rect { 0, 44.5, width, 0.5 });
    line->setBackgroundColor(ui::Color::fromRGB255(200, 199, 204));
    head->addSubview(line);
    return head;
}

void SearchContentView::tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path)
{
    tableView.deselectRowAtIndexPath(path, true);
    // This test must come before the array is indexed, since the clearing row's number equals the
    // size and has no query behind it.
    if (path.row == int(contentArray.size())) {
        DataBaseOperations::shareInst().clearSearchHistoryAction(place(searchType));
        contentArray.clear();
        reloadDataAction();
        return;
    }
    if (path.row < 0 || path.row > int(contentArray.size()))
        return;
    // The delegate is held weakly, so a tap does nothing once its owner is gone.
    if (auto target = delegate.lock())
        target->doSelectQuery(contentArray[size_t(path.row)]);
}

void SearchContentView::scrollViewDidScroll(ui::ScrollView&)
{
    if (auto target = delegate.lock())
        target->doTableScrollAction();
}
