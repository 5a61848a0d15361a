#pragma once

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class TableView;
}

class SearchContentDelegate {
public:
    virtual ~SearchContentDelegate() = default;
    virtual void doSelectQuery(const std::string& query) = 0;
    virtual void doTableScrollAction() = 0;
};

// The search history panel: the queries of one place, newest first, under the head "历史记录",
// and a last row "清除记录" that empties the place's history.
class SearchContentView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 45;
    static constexpr const char* kClearTitle = "清除记录";

    // The history's place by type: 0 "news", 3 "activity", 4 "goods", 5 "postbar", else none.
    static std::string place(int searchType);

    explicit SearchContentView(ui::Rect frame);

    int searchType = 0;
    std::weak_ptr<SearchContentDelegate> delegate;
    std::vector<std::string> contentArray; // newest first
    std::shared_ptr<ui::TableView> contentTableView;

    // Reads the place's queries again.
    void reloadDataAction();

    int tableView_numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    double tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableView_heightForHeaderInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::View> tableView_viewForHeaderInSection(ui::TableView&, int) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    bool m_built = false;
    void build();
};
