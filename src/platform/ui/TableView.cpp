/*
 * Shows a long list by keeping cells for just the rows in view and recycling the rest. loadLayout
 * asks the data source and delegate for counts and heights and fills two flat arrays of sections
 * and rows; placeLayout turns the heights into positions; layoutVisibleContent then matches cells
 * and section views to the present bounds, and runs again on scrolling. Row changes remap the
 * paths of visible cells before loading again, and fall back to reloadData when the counts do not
 * add up. Callbacks may change the table in the middle of a layout, which m_cellsDirty and
 * m_layingOut take care of.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {

// Counts and heights from outside: negative or not-a-number values count as 0.
double sanitized(double value)
{
    // An infinite height counts as 0 as well. Without negative heights the row tops never
    // decrease, which the binary searches over m_rows and m_sections depend on.
    return std::isfinite(value) && value > 0 ? value : 0;
}

int sanitized(int value)
{
    return std::max(value, 0);
}

}

TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame)
    , m_style(style)
{
    // These defaults count only while there is no delegate; with one, loadLayout uses its answers
    // instead.
    if (style == TableViewStyle::Grouped) {
        m_sectionHeaderHeight = 10;
        m_sectionFooterHeight = 10;
    }
    // A list can always be pulled, however short.
    setAlwaysBounceVertical(true);
}

TableView::~TableView() = default;

// Nothing is asked of the new source here. The flag makes the next layout, or the first query that
// calls ensureLoaded, do a full reload.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_needsReload = true;
    setNeedsLayout();
}

// Once the table is loaded, a new delegate does not by itself cause heights to be asked again;
// they stay until the next reload or row change.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    // The base class gets its own copy before the pointer is moved into the member.
    ScrollView::setDelegate(delegate);
    m_delegate = std::move(delegate);
    if (!m_loaded) {
        // Heights come from the delegate: a table not yet loaded waits for it.
        m_needsReload = true;
        setNeedsLayout();
    }
}

void TableView::setBackgroundView(std::shared_ptr<View> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView) {
        m_backgroundView->setFrame(bounds());
        // Index 0 puts it beneath everything else. layoutVisibleContent moves it along with the
        // bounds, so it appears to stand still while the rows scroll.
        insertSubviewAt(m_backgroundView, 0);
    }
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(m_tableHeaderView);
    // The header's height shifts every row, but counts and heights are still good, so positions
    // are worked out again without asking the data source. Before loading there is nothing to
    // shift, and the first load places the view.
    if (m_loaded)
        placeLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(m_tableFooterView);
    if (m_loaded)
        placeLayout();
}

// --- Separators ---------------------------------------------------------------------------------

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    placeVisibleSeparators();
}

void TableView::setSeparatorColor(Color color)
{
    m_separatorColor = color;
    placeVisibleSeparators();
}

TableViewCellSeparators TableView::separatorLines(TableViewStyle style, TableViewCellSeparatorStyle separatorStyle, Size size,
    bool firstInSection, bool lastInSection, EdgeInsets inset, double thickness)
{
    // For a 320 × 44 cell, thickness 0.5 and a left inset of 15, a middle row gets a bottom line
    // from 15 to 320 at y 43.5. In a grouped table the first row also gets a full-width line at
    // the top, and the last row's bottom line runs the full width. A row of no height gets none.
    TableViewCellSeparators lines;
    if (separatorStyle == TableViewCellSeparatorStyle::None || !(size.height > 0) || !(thickness > 0))
        return lines;
    const bool grouped = style == TableViewStyle::Grouped;
    if (grouped && firstInSection)
        lines.top = Rect { 0, 0, size.width, thickness };
    if (grouped && lastInSection)
        lines.bottom = Rect { 0, size.height - thickness, size.width, thickness };
    else
        lines.bottom = Rect { inset.left, size.height - thickness, std::max(0.0, size.width - inset.left - inset.right), thickness };
    return lines;
}

void TableView::placeSeparators(TableViewCell& cell, int index) const
{
    // The index must be a valid position in m_rows. The section's ends are its first and last rows
    // with a height above 0, so a collapsed row at either end does not take the outer line away.
    const Row& row = m_rows[size_t(index)];
    const Section& section = m_sections[size_t(row.section)];
    // One pixel of the screen.
    const double thickness = 1 / Screen::main().scale();
    cell.setSeparators(separatorLines(m_style, m_separatorStyle, cell.bounds().size, index == section.firstShownRow,
                           index == section.lastShownRow, m_separatorInset, thickness),
        m_separatorColor);
}

void TableView::placeVisibleSeparators()
{
    for (auto& visible : m_visibleCells) {
        const int index = rowIndex(visible.path);
        if (index >= 0)
            placeSeparators(*visible.cell, index);
    }
}

// --- Loading ------------------------------------------------------------------------------------

void TableView::ensureLoaded()
{
    // Lets queries made before the first layout get real answers, at the price of loading the
    // table then and there.
    if (m_needsReload)
        reloadData();
}

void TableView::reloadDataSoon()
{
    // Requests made before the run loop gets to the posted task share one reload.
    if (std::exchange(m_reloadSoon, true))
        return;
    // Held weakly, because the table may be gone when the task runs.
    std::weak_ptr<View> weak = weak_from_this();
    base::RunLoop::main().post([weak] {
        if (auto table = std::static_pointer_cast<TableView>(weak.lock())) {
            // Cleared before the reload, so that a request made by a callback during it posts
            // another one.
            table->m_reloadSoon = false;
            table->reloadData();
        }
    });
}

void TableView::reloadData()
{
    // Cleared before anything is asked: a data source that calls numberOfSections while answering
    // would otherwise come back here through ensureLoaded without end.
    m_needsReload = false;
    m_loaded = true;
    // The old cells go to the pool before the layout asks for new ones, so a reload can reuse
    // them.
    auto cells = std::move(m_visibleCells);
    m_visibleCells.clear();
    for (auto& visible : cells)
        enqueue(visible.cell);
    for (auto& sectionView : m_sectionViews) {
        if (sectionView.view)
            sectionView.view->removeFromSuperview();
    }
    m_sectionViews.clear();
    // Selection, touch and highlight are dropped without telling the delegate, since their paths
    // may name other rows after the load.
    m_selectedRow.reset();
    m_touchedRow.reset();
    m_highlightedRow.reset();
    loadLayout();
}

// Asks for every count and height afresh, but no cells; those are asked for in layoutCells, and
// just for rows in view. Both pointers stay locked throughout, so neither object can go away
// between two questions.
void TableView::loadLayout()
{
    auto dataSource = m_dataSource.lock();
    auto delegate = m_delegate.lock();
    int sectionCount = dataSource ? sanitized(dataSource->numberOfSectionsInTableView(*this)) : 0;
    m_sections.assign(size_t(sectionCount), {});
    m_rows.clear();
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = m_sections[size_t(s)];
        section.rowCount = sanitized(dataSource->tableView_numberOfRowsInSection(*this, s));
        section.headerHeight = sanitized(delegate ? delegate->tableView_heightForHeaderInSection(*this, s) : m_sectionHeaderHeight);
        section.footerHeight = sanitized(delegate ? delegate->tableView_heightForFooterInSection(*this, s) : m_sectionFooterHeight);
        // Rows of all sections lie one after another. With sections of 3 and 2 rows, firstRow is 0
        // and 3, and row 1 of section 1 is m_rows[4].
        section.firstRow = int(m_rows.size());
        for (int r = 0; r < section.rowCount; ++r) {
            IndexPath path { s, r };
            double height = sanitized(delegate ? delegate->tableView_heightForRowAtIndexPath(*this, path) : m_rowHeight);
            // The top stays 0 until placeLayout fills it in.
            m_rows.push_back({ 0, height, s, r });
            if (height > 0) {
                if (section.firstShownRow < 0)
                    section.firstShownRow = int(m_rows.size()) - 1;
                section.lastShownRow = int(m_rows.size()) - 1;
            }
        }
    }
    placeLayout();
}

// Stacks everything from the top down using stored heights. With a table header of 50, a section
// header of 20, two rows of 44 and a section footer of 10, the section's top is 50, the rows start
// at 70 and 114, and its bottom is 168.
void TableView::placeLayout()
{
    double width = bounds().width();
    double y = 0;
    if (m_tableHeaderView) {
        double height = m_tableHeaderView->frame().height();
        m_tableHeaderView->setFrame({ 0, 0, width, height });
        y += height;
    }
    for (auto& section : m_sections) {
        section.top = y;
        y += section.headerHeight;
        for (int i = 0; i < section.rowCount; ++i) {
            Row& row = m_rows[size_t(section.firstRow + i)];
            row.top = y;
            y += row.height;
        }
        y += section.footerHeight;
        section.bottom = y;
    }
    if (m_tableFooterView) {
        double height = m_tableFooterView->frame().height();
        m_tableFooterView->setFrame({ 0, y, width, height });
        y += height;
    }
    // layoutSubviews compares this with the present width to see whether the frames are out of
    // date.
    m_laidOutWidth = width;
    // Forces layoutCells to go through the cells even if the same rows stay in view, because their
    // frames may have moved. It is set before the content size, so a layout caused by that call
    // sees it too.
    m_cellsDirty = true;
    setContentSize({ width, y });
    layoutVisibleContent();
}

// --- Cells in view ------------------------------------------------------------------------------

void TableView::contentOffsetDidChange()
{
    if (m_loaded)
        layoutVisibleContent();
}

// A change of origin alone is a scroll and needs nothing here. A new width changes all the frames,
// while a new height changes only which rows are in view.
void TableView::setBounds(Rect bounds)
{
    Size oldSize = this->bounds().size;
    ScrollView::setBounds(bounds);
    if (!m_loaded || oldSize == bounds.size)
        return;
    if (oldSize.width != bounds.width())
        placeLayout();
    else
        layoutVisibleContent();
}

void TableView::layoutSubviews()
{
    if (m_needsReload) {
        // The reload ends in a layout of its own, so nothing is left to do.
        reloadData();
        return;
    }
    if (m_loaded && bounds().width() != m_laidOutWidth)
        placeLayout();
    else if (m_loaded)
        layoutVisibleContent();
}

void TableView::layoutVisibleContent()
{
    if (m_layingOut) {
        // A data source or delegate scrolled or changed the table while asked: go round again.
        m_cellsDirty = true;
        return;
    }
    m_layingOut = true;
    // A round is repeated when a callback changed the table or moved the bounds. The limit of four
    // stops a data source that does so on each question from holding the layout forever.
    for (int round = 0; round < 4; ++round) {
        Rect visible = bounds();
        if (m_backgroundView && m_backgroundView->frame() != visible)
            m_backgroundView->setFrame(visible);
        layoutCells(visible);
        layoutSectionViews(visible);
        if (!m_cellsDirty && bounds() == visible)
            break;
    }
    m_layingOut = false;
}

void TableView::layoutCells(const Rect& visible)
{
    // Rows in view: the first whose bottom is below the top edge (a row of no height counts when
    // it lies at or below it), to the last whose top is above the bottom edge.
    auto firstIt = std::partition_point(m_rows.begin(), m_rows.end(), [&](const Row& r) {
        double bottom = r.top + r.height;
        return bottom < visible.minY() || (bottom == visible.minY() && r.height > 0);
    });
    // With rows of 44 and a visible span from 100 to 300, the first row is 2, whose bottom is 132,
    // and the last is 6, whose top is 264.
    auto endIt = std::partition_point(firstIt, m_rows.end(), [&](const Row& r) { return r.top < visible.maxY(); });
    int first = int(firstIt - m_rows.begin());
    // With no row in view, last is first - 1 and the loops below do nothing.
    int last = int(endIt - m_rows.begin()) - 1;
    // A scroll that brings no row in or out stops here, without touching any cell.
    if (!m_cellsDirty && first == m_firstVisibleRow && last == m_lastVisibleRow)
        return;
    // Cleared before the data source is asked, so that a change made during its answer sets it
    // again and is noticed.
    m_cellsDirty = false;
    m_firstVisibleRow = first;
    m_lastVisibleRow = last;

    // Cells of rows that stay in view are kept; the others go to the pool before new rows are
    // asked for, so that the data source can reuse them.
    std::vector<VisibleCell> kept;
    std::vector<std::shared_ptr<TableViewCell>> leaving;
    for (auto& visible : m_visibleCells) {
        int index = rowIndex(visible.path);
        // The kept list must be strictly ascending by path, since the loop below walks it once
        // alongside the rows; a repeated or misplaced entry goes to the pool instead.
        if (index >= first && index <= last && (kept.empty() || kept.back().path < visible.path))
            kept.push_back(visible);
        else
            leaving.push_back(visible.cell);
    }
    m_visibleCells = kept;
    for (auto& cell : leaving)
        enqueue(cell);

    double width = bounds().width();
    size_t k = 0;
    for (int i = first; i <= last && !m_cellsDirty; ++i) {
        const Row& row = m_rows[size_t(i)];
        // Path and frame are copies made before the data source is called, as a reload during its
        // answer rebuilds m_rows and leaves the reference to the row dangling.
        IndexPath path { row.section, row.row };
        Rect frame { 0, row.top, width, row.height };
        // Steps over entries that lie before this row, so k ends at the row's own cell or at the
        // place where a new one belongs.
        while (k < m_visibleCells.size() && m_visibleCells[k].path < path)
            ++k;
        if (k < m_visibleCells.size() && m_visibleCells[k].path == path) {
            if (m_visibleCells[k].cell->frame() != frame)
                m_visibleCells[k].cell->setFrame(frame);
            // Its neighbours may have changed: it may now begin or end its section.
            placeSeparators(*m_visibleCells[k].cell, i);
            ++k;
            continue;
        }
        auto cell = cellFromDataSource(path);
        if (m_cellsDirty || rowIndex(path) != i) {
            // The data source changed the table meanwhile; this round is void.
            enqueue(cell);
            break;
        }
        cell->setFrame(frame);
        placeSeparators(*cell, i);
        // A recycled cell may still carry the look of its last row. The selection is kept by path
        // in the table, so a selected row scrolled out of view is shown selected again when it
        // returns.
        cell->setHighlighted(false);
        cell->setSelected(m_selectedRow == path);
        if (cell->superview().get() != this) {
            // New cells go directly above the background, or at the very bottom without one, so
            // they come in beneath the section headers and footers, and a pinned header covers the
            // rows that pass under it.
            size_t index = 0;
            if (m_backgroundView && m_backgroundView->superview().get() == this) {
                auto& subviews = this->subviews();
                index = size_t(std::find(subviews.begin(), subviews.end(), m_backgroundView) - subviews.begin()) + 1;
            }
            insertSubviewAt(cell, index);
        }
        m_visibleCells.insert(m_visibleCells.begin() + std::ptrdiff_t(k), { path, cell });
        ++k;
    }
}

std::shared_ptr<TableViewCell> TableView::cellFromDataSource(const IndexPath& path)
{
    auto dataSource = m_dataSource.lock();
    std::shared_ptr<TableViewCell> cell = dataSource ? dataSource->tableView_cellForRowAtIndexPath(*this, path) : nullptr;
    if (!cell) {
        // A data source that gives no cell gets an empty row rather than a broken table.
        cell = std::make_shared<TableViewCell>();
    }
    // A cell handed back without being dequeued must leave the pool.
    auto pool = m_reusableCells.find(cell->reuseIdentifier());
    if (pool != m_reusableCells.end())
        std::erase(pool->second, cell);
    return cell;
}

// Takes a cell out of the table and keeps it under its identifier. A cell without one is just let
// go, and a cell already in the pool is not added twice, which would let two rows receive it.
void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell)
{
    if (!cell)
        return;
    if (cell->superview().get() == this)
        cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) {
        auto& pool = m_reusableCells[cell->reuseIdentifier()];
        if (std::find(pool.begin(), pool.end(), cell) == pool.end())
            pool.push_back(cell);
    }
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier)
{
    auto pool = m_reusableCells.find(identifier);
    if (pool == m_reusableCells.end() || pool->second.empty())
        return nullptr;
    // The cell leaves the pool here and belongs to the caller; if it is not returned for a row,
    // the table no longer knows it.
    auto cell = std::move(pool->second.back());
    pool->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// --- Section headers and footers ---------------------------------------------------------------

Rect TableView::sectionViewFrame(const Section& section, bool footer, const Rect& visible) const
{
    double width = bounds().width();
    if (footer)
        return { 0, section.bottom - section.footerHeight, width, section.footerHeight };
    double y = section.top;
    if (m_style == TableViewStyle::Plain) {
        // Pinned under the top edge until the end of its section pushes it away.
        double pinned = visible.minY() + contentInset().top;
        // Take a section from 100 to 400 with a header of 20 and no footer, so lowest is 380. With
        // the pin line at 50 the header rests at 100, at 250 it sticks at 250, and at 390 it stays
        // at 380 and is pushed out. The max keeps the upper limit from falling below the lower
        // one, as std::clamp requires.
        double lowest = std::max(section.top, section.bottom - section.footerHeight - section.headerHeight);
        y = std::clamp(pinned, section.top, lowest);
    }
    return { 0, y, width, section.headerHeight };
}

void TableView::layoutSectionViews(const Rect& visible)
{
    if (m_sections.empty() && m_sectionViews.empty())
        return;
    // Finds the sections that overlap the visible span, relying on section tops and bottoms being
    // in order.
    auto firstIt = std::partition_point(m_sections.begin(), m_sections.end(), [&](const Section& s) { return s.bottom <= visible.minY(); });
    auto endIt = std::partition_point(firstIt, m_sections.end(), [&](const Section& s) { return s.top < visible.maxY(); });
    int first = int(firstIt - m_sections.begin());
    int last = int(endIt - m_sections.begin()) - 1;

    // Views of sections gone from view leave.
    std::erase_if(m_sectionViews, [&](const SectionView& v) {
        // A view that leaves is not pooled: when its section comes back, the delegate is asked for
        // it anew.
        if (v.section >= first && v.section <= last && v.section < int(m_sections.size()))
            return false;
        if (v.view)
            v.view->removeFromSuperview();
        return true;
    });
    auto delegate = m_delegate.lock();
    for (int s = first; s <= last; ++s) {
        const Section& section = m_sections[size_t(s)];
        for (bool footer : { false, true }) {
            double height = footer ? section.footerHeight : section.headerHeight;
            // A header or footer of no height gets no view, and the delegate is not asked for one.
            if (height <= 0)
                continue;
            auto it = std::find_if(m_sectionViews.begin(), m_sectionViews.end(), [&](const SectionView& v) { return v.section == s && v.footer == footer; });
            if (it == m_sectionViews.end()) {
                std::shared_ptr<View> view;
                if (delegate)
                    view = footer ? delegate->tableView_viewForFooterInSection(*this, s) : delegate->tableView_viewForHeaderInSection(*this, s);
                if (view)
                    addSubview(view);
                // Recorded even when the view is null, so a delegate that gives none is not asked
                // again at each scroll step while the section stays in view.
                m_sectionViews.push_back({ s, footer, view });
                it = m_sectionViews.end() - 1;
            }
            if (it->view) {
                Rect frame = sectionViewFrame(section, footer, visible);
                if (it->view->frame() != frame)
                    it->view->setFrame(frame);
            }
        }
    }
}

// --- Row changes --------------------------------------------------------------------------------

int TableView::rowIndex(const IndexPath& path) const
{
    // Turns a path into its position in m_rows, or -1 when the table has no such row; callers must
    // test for that before indexing.
    if (path.section < 0 || path.section >= int(m_sections.size()))
        return -1;
    const Section& section = m_sections[size_t(path.section)];
    if (path.row < 0 || path.row >= section.rowCount)
        return -1;
    return section.firstRow + path.row;
}

// Both maps take a path from before the change and give the one after it, or nothing when the cell
// or selection should go. They are separate because reloading a row drops its cell but keeps its
// selection. The remapping must come before loadLayout, which matches cells to rows by their new
// paths.
void TableView::applyRowChange(const PathMap& cells, const PathMap& selection)
{
    // Visible cells and the selection move with their rows; cells of rows that went leave.
    std::vector<VisibleCell> moved;
    for (auto& visible : m_visibleCells) {
        if (auto path = cells(visible.path))
            moved.push_back({ *path, visible.cell });
        else
            enqueue(visible.cell);
    }
    m_visibleCells = std::move(moved);
    if (m_selectedRow)
        m_selectedRow = selection(*m_selectedRow);
    unhighlightTouchedRow();
    // A touch in progress is given up, because its path counts rows of the old layout; lifting the
    // finger then selects nothing.
    m_touchedRow.reset();
    loadLayout();
}

// Gives nothing when rows cannot be changed one by one: the table is not loaded, a reload is due
// anyway, or the number of sections differs. Callers then reload in full. Without a data source
// the count is 0, so the loops that would use the pointer do not run.
std::optional<TableView::RowChangeSource> TableView::rowChangeSource()
{
    if (!m_loaded || m_needsReload)
        return std::nullopt;
    auto dataSource = m_dataSource.lock();
    int sectionCount = dataSource ? sanitized(dataSource->numberOfSectionsInTableView(*this)) : 0;
    if (sectionCount != int(m_sections.size()))
        return std::nullopt;
    return RowChangeSource { std::move(dataSource), sectionCount };
}

// The paths count rows as they are after the insertion, so the data source must already hold the
// new rows when this is called.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    auto source = rowChangeSource();
    if (!source)
        return reloadData();
    auto dataSource = source->dataSource;
    int sectionCount = source->sectionCount;
    std::vector<std::vector<int>> inserted(static_cast<size_t>(sectionCount));
    for (const IndexPath& path : indexPaths) {
        if (path.section < 0 || path.section >= sectionCount)
            return reloadData();
        inserted[size_t(path.section)].push_back(path.row);
    }
    for (int s = 0; s < sectionCount; ++s) {
        auto& rows = inserted[size_t(s)];
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        int newCount = sanitized(dataSource->tableView_numberOfRowsInSection(*this, s));
        // Five old rows and insertions at 2, 2 and 4 leave two distinct rows, so the source must
        // now report 7. Any other count, or a row outside the new range, leads to a full reload.
        if (newCount != m_sections[size_t(s)].rowCount + int(rows.size()) || (!rows.empty() && (rows.front() < 0 || rows.back() >= newCount)))
            return reloadData();
    }
    auto map = [&](const IndexPath& old) -> std::optional<IndexPath> {
        int row = old.row;
        // Relies on ascending order, as each insertion shifts the row before the next is compared.
        // With insertions at 1 and 3, old row 1 becomes 2, and old row 2 becomes 3 and then 4.
        for (int at : inserted[size_t(old.section)]) {
            if (at <= row)
                ++row;
        }
        return IndexPath { old.section, row };
    };
    applyRowChange(map, map);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    auto source = rowChangeSource();
    if (!source)
        return reloadData();
    auto dataSource = source->dataSource;
    int sectionCount = source->sectionCount;
    std::vector<std::vector<int>> deleted(static_cast<size_t>(sectionCount));
    for (const IndexPath& path : indexPaths) {
        // Unlike insertions, deleted paths count rows as they were before the change, so they are
        // checked against the stored layout.
        if (!validPath(path))
            return reloadData();
        deleted[size_t(path.section)].push_back(path.row);
    }
    for (int s = 0; s < sectionCount; ++s) {
        auto& rows = deleted[size_t(s)];
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        int newCount = sanitized(dataSource->tableView_numberOfRowsInSection(*this, s));
        if (newCount != m_sections[size_t(s)].rowCount - int(rows.size()))
            return reloadData();
    }
    auto map = [&](const IndexPath& old) -> std::optional<IndexPath> {
        auto& rows = deleted[size_t(old.section)];
        if (std::binary_search(rows.begin(), rows.end(), old.row))
            return std::nullopt;
        // The row moves up by the number of deleted rows before it: with 1 and 3 deleted, old row
        // 4 becomes 2.
        int before = int(std::lower_bound(rows.begin(), rows.end(), old.row) - rows.begin());
        return IndexPath { old.section, old.row - before };
    };
    applyRowChange(map, map);
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    auto source = rowChangeSource();
    if (!source)
        return reloadData();
    auto dataSource = source->dataSource;
    int sectionCount = source->sectionCount;
    // The counts must be unchanged, as rows may not come or go here. Heights are still asked again
    // for all rows when applyRowChange loads the layout, so a reloaded row may grow or shrink.
    for (int s = 0; s < sectionCount; ++s) {
        if (sanitized(dataSource->tableView_numberOfRowsInSection(*this, s)) != m_sections[size_t(s)].rowCount)
            return reloadData();
    }
    for (const IndexPath& path : indexPaths) {
        if (!validPath(path))
            return reloadData();
    }
    // Only the cells of the named rows are asked for again; the selection stays.
    applyRowChange(
        [&](const IndexPath& old) -> std::optional<IndexPath> {
            if (std::find(indexPaths.begin(), indexPaths.end(), old) != indexPaths.end())
                return std::nullopt;
            return old;
        },
        [](const IndexPath& old) -> std::optional<IndexPath> { return old; });
}

// --- Queries ------------------------------------------------------------------------------------

int TableView::numberOfSections()
{
    ensureLoaded();
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    return m_sections[size_t(section)].rowCount;
}

// Finds cells of rows now in view; a row that exists but is scrolled away gives null, so callers
// must be ready for that.
std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    for (auto& visible : m_visibleCells) {
        if (visible.path == indexPath)
            return visible.cell;
    }
    return nullptr;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells()
{
    ensureLoaded();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (auto& visible : m_visibleCells)
        cells.push_back(visible.cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    ensureLoaded();
    std::vector<IndexPath> paths;
    for (auto& visible : m_visibleCells)
        paths.push_back(visible.path);
    return paths;
}

// The rectangle is in content coordinates, not relative to the visible part; a path outside the
// table gives an empty one.
Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    int index = rowIndex(indexPath);
    if (index < 0)
        return {};
    const Row& row = m_rows[size_t(index)];
    return { 0, row.top, bounds().width(), row.height };
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point)
{
    ensureLoaded();
    // A row includes its top edge but not its bottom edge: with rows at 0 and 44, y 44 is the
    // second. A point on a section header or footer falls between rows and gives nothing.
    auto it = std::partition_point(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.top + r.height <= point.y; });
    if (it == m_rows.end() || point.y < it->top || it->height <= 0)
        return std::nullopt;
    return IndexPath { it->section, it->row };
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    ensureLoaded();
    int index = rowIndex(indexPath);
    if (index < 0)
        return;
    const Row& row = m_rows[size_t(index)];
    EdgeInsets insets = contentInset();
    Size size = bounds().size;
    // In a plain table the section's header covers the top of the visible area.
    double covered = m_style == TableViewStyle::Plain ? m_sections[size_t(indexPath.section)].headerHeight : 0;
    double offsetY = contentOffset().y;
    // The offsets that put the row at either end of the uncovered area. For a row at 500, 44 high,
    // insets of 64 and 49, a header of 20 and a view 568 high, they are 416 and 25.
    double topAligned = row.top - insets.top - covered;
    double bottomAligned = row.top + row.height + insets.bottom - size.height;
    switch (position) {
    case TableViewScrollPosition::Top:
        offsetY = topAligned;
        break;
    case TableViewScrollPosition::Middle:
        offsetY = row.top + row.height / 2 - insets.top - (size.height - insets.top - insets.bottom) / 2;
        break;
    case TableViewScrollPosition::Bottom:
        offsetY = bottomAligned;
        break;
    case TableViewScrollPosition::None:
        // Scrolls no further than needed. With limits of 416 and 25, an offset of 200 already
        // shows the whole row and stays, 500 goes to 416 and 0 to 25.
        if (offsetY > topAligned)
            offsetY = topAligned;
        else if (offsetY < bottomAligned)
            offsetY = bottomAligned;
        break;
    }
    // Keeps rows near the start or end from pulling the content past its limits.
    Point low = minimumContentOffset();
    Point high = maximumContentOffset();
    setContentOffset({ contentOffset().x, std::clamp(offsetY, low.y, high.y) }, animated);
}

// Does nothing unless this very row is selected, and does not tell the delegate; touchesEnded does
// that itself. The record is cleared even if the row has no cell in view.
void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (m_selectedRow != indexPath)
        return;
    m_selectedRow.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

// --- Touches ------------------------------------------------------------------------------------

bool TableView::touchesBegan(const std::vector<const Touch*>& touches)
{
    // One touch is followed at a time: a further finger does not change the row, and the answer
    // says that a row is already being touched.
    if (touches.empty() || m_touchedRow)
        return m_touchedRow.has_value();
    auto path = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (!path)
        return false;
    m_touchedRow = path;
    auto delegate = m_delegate.lock();
    if (!delegate || delegate->tableView_shouldHighlightRowAtIndexPath(*this, *path)) {
        // Set only when highlighting is allowed, so unhighlightTouchedRow can tell whether there
        // is anything to undo.
        m_highlightedRow = path;
        if (auto cell = cellForRowAtIndexPath(*path))
            cell->setHighlighted(true);
        if (delegate)
            delegate->tableView_didHighlightRowAtIndexPath(*this, *path);
    }
    return true;
}

void TableView::unhighlightTouchedRow()
{
    if (!m_highlightedRow)
        return;
    IndexPath path = *m_highlightedRow;
    // Cleared before the cell and the delegate are called, so a callback that leads back here
    // finds nothing to do and the delegate hears of it once.
    m_highlightedRow.reset();
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setHighlighted(false);
    if (auto delegate = m_delegate.lock())
        delegate->tableView_didUnhighlightRowAtIndexPath(*this, path);
}

void TableView::touchesEnded(const std::vector<const Touch*>&)
{
    if (!m_touchedRow)
        return;
    auto self = weak_from_this().lock(); // the delegate may drop the table
    IndexPath path = *m_touchedRow;
    m_touchedRow.reset();
    unhighlightTouchedRow();
    // The unhighlight callback may have changed the table, so the row is checked again before it
    // is selected.
    if (!validPath(path))
        return;
    auto delegate = m_delegate.lock();
    // Tapping the row that is already selected skips the deselection but still reports a selection
    // below.
    if (m_selectedRow && *m_selectedRow != path) {
        IndexPath previous = *m_selectedRow;
        deselectRowAtIndexPath(previous, false);
        if (delegate)
            delegate->tableView_didDeselectRowAtIndexPath(*this, previous);
    }
    // Stored before the cell and the delegate are involved, so a reload or scroll made in the
    // callback works from the new selection.
    m_selectedRow = path;
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setSelected(true);
    if (delegate)
        delegate->tableView_didSelectRowAtIndexPath(*this, path);
}

// Undoes the highlight and forgets the touch without selecting; the row selected earlier stays
// selected.
void TableView::touchesCancelled(const std::vector<const Touch*>&)
{
    m_touchedRow.reset();
    unhighlightTouchedRow();
}

}
