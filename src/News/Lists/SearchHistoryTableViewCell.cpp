/*
 * Builds a history row from a clear-backed label and a thin line, and turns the row grey while it
 * is pressed.
 */
#include "News/Lists/SearchHistoryTableViewCell.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

SearchHistoryTableViewCell::SearchHistoryTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier))
{
    const double width = ui::Screen::main().bounds().width();
    titleLabel = std::make_shared<ui::Label>(ui::Rect { 15, 7.5, width - 30, 30 });
    titleLabel->setBackgroundColor(ui::Color::clearColor());
    titleLabel->setFont(ui::Font::systemFont(17));
    contentView()->addSubview(titleLabel);
    // The line has no frame yet; whoever fills the cell must set one, and can so vary its inset by
    // row.
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::fromRGB255(200, 199, 204));
    contentView()->addSubview(lineView);
    contentView()->setBackgroundColor(ui::Color::whiteColor());
}

void SearchHistoryTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    // The content view's opaque white covers the cell's own background, so the pressed colour has
    // to be set here.
    contentView()->setBackgroundColor(highlighted ? ui::Color::fromRGB255(240, 240, 240) : ui::Color::whiteColor());
}
