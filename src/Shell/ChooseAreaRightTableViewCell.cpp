/*
 * Lays out the row once in the constructor and afterwards only recolours it: setShowType sets the
 * name's colour, setHighlighted the background behind it. The two act on different views, so a
 * press does not disturb the mark.
 */
#include "Shell/ChooseAreaRightTableViewCell.h"

#include "platform/ui/Label.h"

namespace {

const ui::Color kRed = ui::Color::fromRGB255(212, 44, 44);
const ui::Color kText = ui::Color::fromRGB255(93, 93, 93);
const ui::Color kPale = ui::Color::fromRGB255(239, 239, 244);

}

std::shared_ptr<ui::Label> ChooseAreaRightTableViewCell::makeItemLabel(ui::Rect frame, double size)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::boldSystemFont(size));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

ChooseAreaRightTableViewCell::ChooseAreaRightTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, kReuseIdentifier)
{
    setBackgroundColor(ui::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& content = contentView();
    content->setBackgroundColor(ui::Color::whiteColor());
    itemLabel = makeItemLabel(ui::Rect(0, 5, 180, 35), 15);
    // The line ends at 44.5 + 0.5 = 45, the row height the picker returns, and stays 6 points
    // inside both edges of the 180-point label (6 + 168 = 174).
    separator = std::make_shared<ui::View>(ui::Rect(6, 44.5, 168, 0.5));
    separator->setBackgroundColor(kPale);
    content->addSubview(itemLabel);
    content->addSubview(separator);
    setShowType(false);
}

void ChooseAreaRightTableViewCell::setShowType(bool marked)
{
    itemLabel->setTextColor(marked ? kRed : kText);
}

void ChooseAreaRightTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    // The selection style is None, so the pressed look is drawn here, and white returns on
    // release.
    contentView()->setBackgroundColor(highlighted ? ui::Color::fromRGB255(227, 226, 231) : ui::Color::whiteColor());
}
