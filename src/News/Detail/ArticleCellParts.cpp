/*
 * Makes the small views the article's rows are put together from and strips a cell's own look;
 * each call returns a new view that the caller owns and has still to place in its row.
 */
#include "News/Detail/ArticleCellParts.h"

#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace ArticleCellParts {

std::shared_ptr<ui::Label> label(ui::Rect frame, double size, ui::Color colour, std::string text)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(ui::Font::systemFont(size));
    made->setTextColor(colour);
    // The clear background lets whatever lies behind the text show through, such as a coloured
    // row.
    made->setBackgroundColor(ui::Color::clearColor());
    made->setText(std::move(text));
    return made;
}

std::shared_ptr<ui::View> headBand()
{
    auto band = std::make_shared<ui::View>(ui::Rect { 10, 0, 300, 34 });
    band->setBackgroundColor(ui::Color::fromRGB255(227, 227, 227));
    return band;
}

void plain(ui::TableViewCell& cell)
{
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell.setBackgroundColor(ui::Color::clearColor());
}

}
