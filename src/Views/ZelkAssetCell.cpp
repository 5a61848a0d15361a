/*
 * Builds a row of three photo thumbnails, shows the pictures assigned to it and turns taps into
 * choices. The factory creates the views; whoever fills the row then sets the slots' entities, the
 * counts and the delegate, and calls resetContentAction to show them. A tap flips the shared
 * entity and reports it to the delegate, but the row's own tick and veil change only with the next
 * resetContentAction.
 */
#include "Views/ZelkAssetCell.h"

#include "Views/PhotoPickerModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"

ui::Rect ZelkAssetCell::slotFrame(double width, size_t slot)
{
    const double side = slotSide(width);
    // At width 316 the side is 100, so the slots start at x = 4, 108 and 212, and the last ends 4
    // points before the edge.
    return { double(slot) * side + 4 * double(slot + 1), 4, side, side };
}

ZelkAssetCell::ZelkAssetCell(double width)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    setFrame({ 0, 0, width, rowHeight(width) });
}

std::shared_ptr<ZelkAssetCell> ZelkAssetCell::initWithStyle_reuseIdentifier(double width)
{
    auto cell = std::make_shared<ZelkAssetCell>(width);
    // build() calls shared_from_this, which works only once a shared_ptr owns the cell, so it
    // cannot run in the constructor.
    cell->build(width);
    return cell;
}

void ZelkAssetCell::build(double width)
{
    const double side = slotSide(width);
    // The cell owns the buttons; a strong pointer in their handlers would form a cycle and keep
    // the cell alive.
    std::weak_ptr<ZelkAssetCell> weak = std::static_pointer_cast<ZelkAssetCell>(shared_from_this());
    for (size_t i = 0; i < slotCount; ++i) {
        Slot& slot = slots[i];
        slot.imageViewButton = std::make_shared<ui::Button>(slotFrame(width, i));
        slot.imageViewButton->layer().setBorderWidth(1);
        slot.imageViewButton->layer().setBorderColor(ui::Color::fromRGB255(183, 173, 165));
        slot.imageViewButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, i] {
            if (auto self = weak.lock())
                self->imageViewButtonClicked(i);
        });
        slot.overView = std::make_shared<ui::View>(ui::Rect { 0, 0, side, side });
        slot.overView->setBackgroundColor(ui::Color::whiteColor().withAlpha(0.6));
        // The veil and the tick take no touches, so that a tap on them still counts for the
        // button.
        slot.overView->setUserInteractionEnabled(false);
        slot.imageViewButton->addSubview(slot.overView);
        slot.statusImageView = std::make_shared<ui::ImageView>(ui::Rect { side - 27, 5, 22, 22 });
        slot.statusImageView->setUserInteractionEnabled(false);
        slot.imageViewButton->addSubview(slot.statusImageView);
        contentView()->addSubview(slot.imageViewButton);
    }
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    resetContentAction();
}

void ZelkAssetCell::resetContentAction()
{
    for (auto& slot : slots) {
        // Hidden first, so that a slot without an entity does not go on showing the picture it had
        // before.
        slot.imageViewButton->setHidden(true);
        slot.overView->setHidden(true);
        if (!slot.entity)
            continue;
        slot.imageViewButton->setHidden(false);
        slot.imageViewButton->setBackgroundImage(slot.entity->thumImage);
        slot.statusImageView->setImage(ui::Image::named(slot.entity->isChoose ? "check_ok.png" : "check_no.png"));
        slot.overView->setHidden(!slot.entity->isChoose);
    }
}

void ZelkAssetCell::imageViewButtonClicked(size_t index)
{
    auto entity = index < slotCount ? slots[index].entity : nullptr;
    if (!entity)
        return;
    // Asked before the flip, so a refused picture keeps its state and the delegate hears nothing.
    // Without a window the refusal is silent.
    if (PhotoPickerModel::rowRefuses(*entity, selectImageCount, mostCount)) {
        const auto& windows = ui::Application::shared().windows();
        if (!windows.empty())
            ui::Notice::showText(windows.back(), PhotoPickerModel::limitText(mostCount));
        return;
    }
    entity->isChoose = !entity->isChoose;
    if (auto picker = delegate.lock())
        picker->zelkAssetSelectAction(entity);
}
