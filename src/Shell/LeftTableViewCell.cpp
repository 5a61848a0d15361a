/*
 * Builds a fixed-layout menu row and recolours it while it is pressed. The constructor makes the
 * subviews and hangs them on the content view, leaving the labels' texts and the choice of visible
 * parts to the code that fills the row. The built-in selection look is switched off, so
 * setHighlighted supplies the pressed look itself.
 */
#include "Shell/LeftTableViewCell.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> label(ui::Rect frame, double fontSize, ui::Color color, ui::TextAlignment alignment)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setBackgroundColor(ui::Color::clearColor());
    made->setFont(ui::Font::systemFont(fontSize));
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    return made;
}

}

LeftTableViewCell::LeftTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& content = contentView();
    content->setBackgroundColor(ui::Color::fromRGB255(235, 235, 235));

    titleLabel = label(ui::Rect(16, 0, 100, 50), 17, ui::Color::fromRGB255(85, 85, 85), ui::TextAlignment::Left);
    descLabel = label(ui::Rect(109, 0, 100, 50), 16, ui::Color::fromRGB255(153, 153, 153), ui::TextAlignment::Right);
    // The parts at the right share one edge, x = 209: 109 + 100 for the text, 205 + 4 here, 155 +
    // 54 for the button, 16 + 193 for the line.
    moreImageView = std::make_shared<ui::ImageView>(ui::Rect(205, 22, 4, 6));
    moreImageView->setImage(ui::Image::named("left_row"));
    actionButton = std::make_shared<ui::Button>(ui::Rect(155, 7, 54, 36));
    lineView = std::make_shared<ui::View>(ui::Rect(16, 49.5, 193, 0.5));
    lineView->setBackgroundColor(ui::Color::fromRGB255(201, 201, 201));
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>> { titleLabel, descLabel, moreImageView, actionButton, lineView })
        content->addSubview(view);
}

void LeftTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    // The unpressed grey must equal the constructor's, or a row would change shade after its first
    // touch.
    contentView()->setBackgroundColor(highlighted ? ui::Color::fromRGB255(220, 220, 220) : ui::Color::fromRGB255(235, 235, 235));
}
