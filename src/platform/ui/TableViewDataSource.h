#pragma once

#include "platform/ui/IndexPath.h"

#include <memory>

namespace ui {

class TableView;
class TableViewCell;

// Where a table gets its rows. The table asks for counts when it reloads and for a cell only
// when a row comes into view.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int tableView_numberOfRowsInSection(TableView&, int section) = 0;
    // Usually a cell from TableView::dequeueReusableCell, else a new one.
    virtual std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
};

}
