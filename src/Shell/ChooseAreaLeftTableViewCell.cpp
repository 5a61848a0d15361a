/*
 * Builds a picker row from fixed-size layers and switches its look between marked and plain. The
 * mark lives in its own views and in the label's colour, while highlighting changes the content
 * view's ground, so the two states do not overwrite each other. The location picture starts hidden
 * and is left to the owner of the cell to show.
 */
#include "Shell/ChooseAreaLeftTableViewCell.h"

#include "Shell/ChooseAreaRightTableViewCell.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const ui::Color kRed = ui::Color::fromRGB255(212, 44, 44);
const ui::Color kText = ui::Color::fromRGB255(93, 93, 93);
const ui::Color kPale = ui::Color::fromRGB255(239, 239, 244);

}

ChooseAreaLeftTableViewCell::ChooseAreaLeftTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, kReuseIdentifier)
{
    setBackgroundColor(ui::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& content = contentView();
    content->setBackgroundColor(kPale);
    chooseBgView = std::make_shared<ui::View>(ui::Rect(0, 0, 140, 45));
    chooseBgView->setBackgroundColor(ui::Color::whiteColor());
    chooseView = std::make_shared<ui::View>(ui::Rect(0, 0, 2, 45));
    chooseView->setBackgroundColor(kRed);
    locationImageView = std::make_shared<ui::ImageView>(ui::Rect(26, 14.5, 12, 16));
    locationImageView->setImage(ui::Image::named("area_location"));
    locationImageView->setHidden(true);
    itemLabel = ChooseAreaRightTableViewCell::makeItemLabel(ui::Rect(0, 5, 140, 35), 17);
    // The order is the stacking order: the white ground goes in first so that the bar, the picture
    // and the name lie above it. The element type is spelled out because the pointers have
    // different types.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>> { chooseBgView, chooseView, locationImageView, itemLabel })
        content->addSubview(view);
    // Must come last, as it uses the label and both mark views.
    setShowType(false);
}

void ChooseAreaLeftTableViewCell::setShowType(bool marked)
{
    chooseView->setHidden(!marked);
    chooseBgView->setHidden(!marked);
    itemLabel->setTextColor(marked ? kRed : kText);
}

void ChooseAreaLeftTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    // A marked row looks the same here where its white ground covers the content view.
    contentView()->setBackgroundColor(highlighted ? ui::Color::whiteColor() : kPale);
}
