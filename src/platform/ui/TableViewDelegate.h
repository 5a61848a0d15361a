#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>

namespace ui {

class TableView;
class View;

// Sizes, section views and selection of a table, besides the scroll view's calls. Every
// operation is optional: heights default to the table's rowHeight, sectionHeaderHeight and
// sectionFooterHeight.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double tableView_heightForRowAtIndexPath(TableView& tableView, const IndexPath&);
    virtual double tableView_heightForHeaderInSection(TableView& tableView, int section);
    virtual double tableView_heightForFooterInSection(TableView& tableView, int section);
    // Asked when a section with a header (footer) of some height comes into view.
    virtual std::shared_ptr<View> tableView_viewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> tableView_viewForFooterInSection(TableView&, int) { return nullptr; }

    // A finger on a row highlights it (unless refused); lifting it selects the row, after the
    // previously selected row is deselected.
    virtual bool tableView_shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual void tableView_didHighlightRowAtIndexPath(TableView&, const IndexPath&) { }
    virtual void tableView_didUnhighlightRowAtIndexPath(TableView&, const IndexPath&) { }
    virtual void tableView_didSelectRowAtIndexPath(TableView&, const IndexPath&) { }
    virtual void tableView_didDeselectRowAtIndexPath(TableView&, const IndexPath&) { }
};

}
