#pragma once

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Label;

enum class TableViewCellStyle {
    Default, // text label only
    Value1, // text on the left, detail on the right
    Value2, // a short right-aligned text label, then the detail
    Subtitle, // text with the detail below it
};

enum class TableViewCellSelectionStyle {
    None,
    Blue,
    Gray,
    Default,
};

// The separator lines a table draws over one of its cells, in the cell's coordinates.
struct TableViewCellSeparators {
    std::optional<Rect> top; // along the upper edge of a grouped section, over its first row
    std::optional<Rect> bottom;

    bool operator==(const TableViewCellSeparators&) const = default;
};

// One row of a table. Everything a cell shows goes into its content view; the text label and the
// detail label (not in the default style) are made there on first use.
// While highlighted or selected, a cell whose selection style is not None shows its selected
// background view (a grey one unless given another) behind the content view.
//
// The table lays its separator lines over the cell, above everything the cell shows.
//
// A table keeps a cell with a reuse identifier when its row scrolls away and hands it out
// again through dequeueReusableCell, after prepareForReuse.
class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~TableViewCell() override;

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    TableViewCellStyle style() const { return m_style; }

    const std::shared_ptr<View>& contentView();
    const std::shared_ptr<Label>& textLabel();
    // Null in the default style.
    const std::shared_ptr<Label>& detailTextLabel();

    void setSelectionStyle(TableViewCellSelectionStyle style);
    const std::shared_ptr<View>& selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Set by the table: the lines over the cell, in `color`; none removes them.
    void setSeparators(const TableViewCellSeparators& lines, Color color);
    const TableViewCellSeparators& separators() const { return m_separators; }

    // Called by dequeueReusableCell before the cell is handed out again; the base clears the
    // highlighted and selected states. Subclasses reset what they show, then call the base.
    virtual void prepareForReuse();

    // The content view fills the cell; the labels follow the style.
    void layoutSubviews() override;

private:
    void ensureContentView();
    void updateSelectionBackground();

    std::string m_reuseIdentifier;
    TableViewCellStyle m_style;
    TableViewCellSelectionStyle m_selectionStyle { TableViewCellSelectionStyle::Default };
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<View> m_selectedBackgroundView;
    std::shared_ptr<View> m_shownSelectionBackground;
    TableViewCellSeparators m_separators;
    std::array<std::shared_ptr<View>, 2> m_separatorViews; // top, bottom; made on first use
    bool m_selected { false };
    bool m_highlighted { false };
};

}
