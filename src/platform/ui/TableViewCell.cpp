/*
 * Builds a table row from stacked views: a selection background at the back, a clear content view
 * holding the labels, and hairline separators in front. Labels, separators and the grey background
 * are made when first needed, and layoutSubviews sizes content, background and labels from the
 * present bounds. Changes of state, selection style or background view end in
 * updateSelectionBackground, which compares what should show with what does. Nothing can be
 * attached to the cell until a shared_ptr owns it, so ensureContentView runs before steps that
 * rely on the content view's place.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double sideMargin = 15;

}

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect { 0, 0, 320, 44 })
    , m_reuseIdentifier(std::move(reuseIdentifier))
    , m_style(style)
    , m_contentView(std::make_shared<View>(Rect { 0, 0, 320, 44 }))
{
    // Clear, because the selection background lies behind this view and an opaque colour would
    // hide it.
    m_contentView->setBackgroundColor(Color::clearColor());
    m_contentView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setBackgroundColor(Color::whiteColor());
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::ensureContentView()
{
    // Subviews can only be added once the cell is owned by a shared_ptr, not in the constructor.
    if (m_contentView->superview().get() != this && weak_from_this().lock()) {
        // The cell may have been resized since the constructor's 320 by 44, before this view was
        // attached to it.
        m_contentView->setFrame(bounds());
        addSubview(m_contentView);
    }
}

const std::shared_ptr<View>& TableViewCell::contentView()
{
    ensureContentView();
    return m_contentView;
}

const std::shared_ptr<Label>& TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = std::make_shared<Label>();
        m_textLabel->setBackgroundColor(Color::clearColor());
        if (m_style == TableViewCellStyle::Value2)
            m_textLabel->setTextAlignment(TextAlignment::Right);
        contentView()->addSubview(m_textLabel);
        // The new label has no place until layoutSubviews gives it the frame for the style.
        setNeedsLayout();
    }
    return m_textLabel;
}

const std::shared_ptr<Label>& TableViewCell::detailTextLabel()
{
    // In the default style the pointer stays null, so callers must check it before use.
    if (!m_detailTextLabel && m_style != TableViewCellStyle::Default) {
        m_detailTextLabel = std::make_shared<Label>();
        m_detailTextLabel->setBackgroundColor(Color::clearColor());
        m_detailTextLabel->setTextColor(Color::grayColor());
        if (m_style == TableViewCellStyle::Value1)
            m_detailTextLabel->setTextAlignment(TextAlignment::Right);
        contentView()->addSubview(m_detailTextLabel);
        setNeedsLayout();
    }
    return m_detailTextLabel;
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    m_selectionStyle = style;
    updateSelectionBackground();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    // The old view has to leave before the pointer is replaced; otherwise
    // updateSelectionBackground would find something shown and keep it. If the cell still shows a
    // selection, the call below puts the new view in at once, or a fresh grey one when given null.
    if (m_shownSelectionBackground && m_shownSelectionBackground == m_selectedBackgroundView) {
        m_shownSelectionBackground->removeFromSuperview();
        m_shownSelectionBackground.reset();
    }
    m_selectedBackgroundView = std::move(view);
    updateSelectionBackground();
}

void TableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    updateSelectionBackground();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    updateSelectionBackground();
}

void TableViewCell::prepareForReuse()
{
    // Both flags are cleared, since either one alone keeps the background shown. The calls are
    // virtual, so a subclass's overrides run too.
    setHighlighted(false);
    setSelected(false);
}

void TableViewCell::setSeparators(const TableViewCellSeparators& lines, Color color)
{
    m_separators = lines;
    // Done before the lines are added, so that the content view ends up beneath them.
    ensureContentView();
    // Rows without lines (most lists) place nothing as the table lays them out on each scroll step.
    if (!lines.top && !lines.bottom && !m_separatorViews[0] && !m_separatorViews[1])
        return;
    const std::optional<Rect> frames[] = { lines.top, lines.bottom };
    for (size_t i = 0; i < m_separatorViews.size(); ++i) {
        auto& line = m_separatorViews[i];
        // A line no longer wanted is detached but kept in its slot for the next time one is
        // needed.
        if (!frames[i]) {
            if (line)
                line->removeFromSuperview();
            continue;
        }
        if (!line) {
            line = std::make_shared<View>();
            // A hairline must not take the touches meant for what lies under it.
            line->setUserInteractionEnabled(false);
        }
        line->setFrame(*frames[i]);
        line->setBackgroundColor(color);
        // Over the content view and whatever was added to the cell since.
        if (line->superview().get() != this)
            addSubview(line);
        else
            bringSubviewToFront(line.get());
    }
}

void TableViewCell::updateSelectionBackground()
{
    bool show = (m_selected || m_highlighted) && m_selectionStyle != TableViewCellSelectionStyle::None;
    if (!show) {
        if (m_shownSelectionBackground) {
            m_shownSelectionBackground->removeFromSuperview();
            m_shownSelectionBackground.reset();
        }
        return;
    }
    // Already shown means nothing to do, for instance when a highlighted cell becomes selected
    // too. Without a shared owner the view could not be inserted.
    if (m_shownSelectionBackground || !weak_from_this().lock())
        return;
    if (!m_selectedBackgroundView) {
        // The platform's grey selection.
        m_selectedBackgroundView = std::make_shared<View>();
        m_selectedBackgroundView->setBackgroundColor(Color::fromRGB255(217, 217, 217));
    }
    m_shownSelectionBackground = m_selectedBackgroundView;
    m_shownSelectionBackground->setFrame(bounds());
    m_shownSelectionBackground->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // The content view must be a subview before it can serve as the mark to insert below.
    ensureContentView();
    insertSubviewBelow(m_shownSelectionBackground, m_contentView.get());
}

void TableViewCell::layoutSubviews()
{
    ensureContentView();
    Rect b = bounds();
    m_contentView->setFrame({ 0, 0, b.width(), b.height() });
    if (m_shownSelectionBackground)
        m_shownSelectionBackground->setFrame({ 0, 0, b.width(), b.height() });
    double height = b.height();
    const double x = sideMargin;
    // A cell 320 wide leaves 290 between the margins; one narrower than 30 gives 0, not a negative
    // width.
    double width = std::max(0.0, b.width() - x - sideMargin);
    switch (m_style) {
    case TableViewCellStyle::Default:
        if (m_textLabel)
            m_textLabel->setFrame({ x, 0, width, height });
        break;
    // At a height of 44 the text gets the upper 24.2 and the detail the lower 19.8.
    case TableViewCellStyle::Subtitle:
        if (m_textLabel)
            m_textLabel->setFrame({ x, 0, width, height * 0.55 });
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame({ x, height * 0.55, width, height * 0.45 });
        break;
    // With 290 to share, the text takes 174 from x 15 and the detail 116 from x 189, where the
    // text ends.
    case TableViewCellStyle::Value1:
        if (m_textLabel)
            m_textLabel->setFrame({ x, 0, width * 0.6, height });
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame({ x + width * 0.6, 0, width * 0.4, height });
        break;
    // The text column is fixed at 67 with a gap of 6 after it: in a cell 320 wide the text ends at
    // 82 and the detail runs from 88 to 305.
    case TableViewCellStyle::Value2:
        if (m_textLabel)
            m_textLabel->setFrame({ x, 0, 67, height });
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame({ x + 73, 0, std::max(0.0, width - 73), height });
        break;
    }
}

}
