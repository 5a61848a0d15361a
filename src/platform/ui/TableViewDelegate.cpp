/*
 * Supplies the fallback heights, read from the table at each call, so a changed table value counts
 * from the next time it asks.
 */
#include "platform/ui/TableViewDelegate.h"

#include "platform/ui/TableView.h"

namespace ui {

double TableViewDelegate::tableView_heightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    return tableView.rowHeight();
}

double TableViewDelegate::tableView_heightForHeaderInSection(TableView& tableView, int)
{
    return tableView.sectionHeaderHeight();
}

double TableViewDelegate::tableView_heightForFooterInSection(TableView& tableView, int)
{
    return tableView.sectionFooterHeight();
}

}
