#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

enum class TableViewStyle {
    Plain, // section headers stay at the top while their section scrolls under them
    Grouped,
};

enum class TableViewScrollPosition {
    None, // as little as needed to show the row
    Top,
    Middle,
    Bottom,
};

// Changes apply at once; the animation is only named.
enum class TableViewRowAnimation {
    Fade,
    Right,
    Left,
    Top,
    Bottom,
    None,
    Middle,
    Automatic,
};

enum class TableViewCellSeparatorStyle {
    None,
    SingleLine,
};

// A vertical list of rows in sections, in a scroll view.
//
// The content, from the top: the table header view, then per section its header, its rows and
// its footer, then the table footer view; the content size is the sum of their heights. Counts
// and heights come from the data source and the delegate when the table reloads (reloadData, or
// the first layout after a data source is set) and when rows are inserted, deleted or reloaded.
//
// Cells exist only for the rows in view: when a row scrolls out, its cell leaves the table and,
// if it has a reuse identifier, waits in the reuse pool; when a row scrolls in, the data source is
// asked for its cell once, and usually takes one from the pool with dequeueReusableCell. The
// cells follow every change of the content offset at once.
class TableView : public ScrollView {
public:
    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // Marks the table for a reload in its next layout.
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }
    // The table delegate is the scroll view's delegate too. Its heights count from the next reload.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    // A single line under each row (see separatorLines), or none; both apply to the rows in
    // view at once.
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    void setSeparatorColor(Color color);
    // How far a row's line stays from the left and right edges: 15 pt from the left by default.

    // The separator lines of a row of `size`, in its own coordinates: none in the style None nor
    // for a row of no height; otherwise a line `thickness` high along its bottom, within the
    // inset's left and right. A grouped table closes each section across its whole width: a
    // line over its first row and the line under its last row from edge to edge. First and last
    // count the rows that have a height.
    static TableViewCellSeparators separatorLines(TableViewStyle style, TableViewCellSeparatorStyle separatorStyle, Size size,
        bool firstInSection, bool lastInSection, EdgeInsets inset, double thickness);
    // Fills the visible area behind the content.
    const std::shared_ptr<View>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Placed above the first and below the last section, as wide as the table, at their heights.
    void setTableHeaderView(std::shared_ptr<View> view);
    void setTableFooterView(std::shared_ptr<View> view);

    // Asks the data source and delegate again, drops the selection and rebuilds the cells in
    // view, before returning.
    void reloadData();
    // Reloads once, in a coming turn of the main loop, however often it is asked before then: rows
    // whose pictures arrive one by one show with one reload.
    void reloadDataSoon();
    // The data source must already hold the change (counts grown or shrunk by the rows named;
    // insertions named by their new positions, deletions by their old ones). Cells of rows that
    // stay are kept. A change that does not match the data source reloads everything instead.
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    // Asks again for the heights and, if in view, the cells of these rows.
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);

    int numberOfSections();
    int numberOfRowsInSection(int section);
    // A waiting cell with this identifier, prepared for reuse, or null.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    // The cell of a row in view, or null.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // In the table's (content) coordinates; empty for a row that does not exist.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selectedRow; }
    // Clears the selection without telling the delegate.
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    void setBounds(Rect bounds) override;
    void layoutSubviews() override;

    // A finger on a row highlights it; lifting it selects the row. A scroll that starts on the
    // way cancels both.
    bool touchesBegan(const std::vector<const Touch*>& touches) override;
    void touchesEnded(const std::vector<const Touch*>& touches) override;
    void touchesCancelled(const std::vector<const Touch*>& touches) override;

protected:
    void contentOffsetDidChange() override;

private:
    bool m_reloadSoon { false };
    struct Row {
        double top;
        double height;
        int section;
        int row;
    };
    struct Section {
        double top { 0 };
        double headerHeight { 0 };
        double footerHeight { 0 };
        double bottom { 0 };
        int firstRow { 0 }; // index into m_rows
        int rowCount { 0 };
        // The first and last of its rows that have a height (index into m_rows), -1 without.
        int firstShownRow { -1 };
        int lastShownRow { -1 };
    };
    struct VisibleCell {
        IndexPath path;
        std::shared_ptr<TableViewCell> cell;
    };
    struct SectionView {
        int section;
        bool footer;
        std::shared_ptr<View> view; // null when the delegate gave none
    };
    using PathMap = std::function<std::optional<IndexPath>(const IndexPath&)>;

    void ensureLoaded();
    void loadLayout();
    void placeLayout();
    void layoutVisibleContent();
    void layoutCells(const Rect& visible);
    void layoutSectionViews(const Rect& visible);
    Rect sectionViewFrame(const Section& section, bool footer, const Rect& visible) const;
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    // Lays the separator lines of row `index` over its cell.
    void placeSeparators(TableViewCell& cell, int index) const;
    void placeVisibleSeparators();
    std::shared_ptr<TableViewCell> cellFromDataSource(const IndexPath& path);
    int rowIndex(const IndexPath& path) const;
    bool validPath(const IndexPath& path) const { return rowIndex(path) >= 0; }
    struct RowChangeSource {
        std::shared_ptr<TableViewDataSource> dataSource; // null with no data source and no sections
        int sectionCount;
    };
    // What a row change reads, or nullopt when the table must reload instead: it has not loaded,
    // awaits a reload, or the data source now names another number of sections.
    std::optional<RowChangeSource> rowChangeSource();
    // Moves the cells in view by `cells` (none: the cell leaves) and the selection by `selection`,
    // then asks for counts and heights again.
    void applyRowChange(const PathMap& cells, const PathMap& selection);
    void unhighlightTouchedRow();

    TableViewStyle m_style;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    double m_rowHeight { 44 };
    double m_sectionHeaderHeight { 0 };
    double m_sectionFooterHeight { 0 };
    TableViewCellSeparatorStyle m_separatorStyle { TableViewCellSeparatorStyle::SingleLine };
    Color m_separatorColor { Color::fromRGB255(200, 199, 204) };
    EdgeInsets m_separatorInset { 0, 15, 0, 0 };
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<View> m_tableHeaderView;
    std::shared_ptr<View> m_tableFooterView;

    std::vector<Section> m_sections;
    std::vector<Row> m_rows;
    std::vector<VisibleCell> m_visibleCells; // in row order
    int m_firstVisibleRow { 0 };
    int m_lastVisibleRow { -1 };
    std::vector<SectionView> m_sectionViews;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> m_reusableCells;
    std::optional<IndexPath> m_selectedRow;
    std::optional<IndexPath> m_touchedRow; // under the finger
    std::optional<IndexPath> m_highlightedRow;
    double m_laidOutWidth { -1 };
    bool m_needsReload { true };
    bool m_loaded { false };
    bool m_cellsDirty { true }; // cells must be placed again even if the rows in view are the same
    bool m_layingOut { false };
};

}
