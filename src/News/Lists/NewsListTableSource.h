#pragma once

#include "News/Lists/NewsListTable.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <functional>
#include <memory>
#include <string>

class NavsViewDelegate;
class NewsUnit;

// The table operations of a news list: sections, rows and heights from NewsListTable, and a cell
// for each position, dequeued by its row kind's identifier and filled from its row model. The
// list keeps `table` up to date and gives what the rows need from it: the read check, the search
// query, the area's name and the actions of the area head, the question rows and the navigation
// blocks.
class NewsListTableSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    NewsListTable table;
    std::string query;
    std::string area; // the name on the local channel's area head
    std::function<bool(int id)> hasRead;
    std::function<void()> areaChooseAction;
    // The question rows' buttons, each sending the row it shows (and which of its three pictures).
    std::function<void(int row)> contentMoreButtonClicked;
    std::function<void(int row)> answerMoreButtonClicked;
    std::function<void(int row, int picture)> picButtonClicked;
    std::weak_ptr<NavsViewDelegate> navsDelegate;

    int numberOfSectionsInTableView(ui::TableView&) override { return table.numberOfSections(); }
    int tableView_numberOfRowsInSection(ui::TableView&, int section) override { return table.numberOfRows(section); }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override { return table.rowHeight(path.section, path.row); }
    double tableView_heightForHeaderInSection(ui::TableView&, int section) override { return table.headerHeight(section); }
    std::shared_ptr<ui::View> tableView_viewForHeaderInSection(ui::TableView&, int section) override;

    // The read state of an item: its funcstr read as an integer, in the read list.
    bool isRead(const NewsUnit& item) const;

private:
    std::shared_ptr<ui::TableViewCell> plainCell(ui::TableView& tableView, const char* identifier);
    std::shared_ptr<ui::TableViewCell> focusCell(ui::TableView& tableView);
    std::shared_ptr<ui::TableViewCell> headlineCell(ui::TableView& tableView);
    std::shared_ptr<ui::TableViewCell> dayCell(ui::TableView& tableView, int section);
    std::shared_ptr<ui::TableViewCell> newsCell(ui::TableView& tableView, NewsListTable::RowKind kind, const NewsUnit& item, bool topOfQuestions);
    std::shared_ptr<ui::TableViewCell> navigationCell(ui::TableView& tableView, const std::shared_ptr<NewsUnit>& item, double height);
    std::shared_ptr<ui::TableViewCell> questionCell(ui::TableView& tableView, int row);
    std::shared_ptr<ui::View> areaHead();
    std::shared_ptr<ui::View> dayHeader(int section);
};
