/*
 * Builds the article rows of the list and refills them when the table reuses them. The
 * constructors lay out the fixed parts once for a given width; the fill methods then change texts,
 * picture and entities. In the rows with one or two areas, transparent buttons lie over the titles
 * and send the stored entity to a weakly held delegate. The picture row has no button and shows
 * its press by recolouring its box.
 */
#include "Paper/PaperListCells.h"

#include "Model/Entity/PaperAreaEntity.h"
#include "Model/Util/ImageExtend.h"
#include "Paper/PaperListLayout.h"
#include "Paper/PaperTwoAreaDelegate.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebImage.h"

namespace paperlist {

namespace {

const ui::Color kLine = ui::Color::fromRGB255(235, 235, 235);

void prepare(ui::TableViewCell& cell)
{
    cell.contentView()->setBackgroundColor(rowBackground());
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// Sends the area to the delegate, when one is set.
void report(const std::weak_ptr<PaperTwoAreaDelegate>& delegate, const std::shared_ptr<PaperAreaEntity>& area)
{
    // The delegate is held weakly, so a cell never keeps it alive; a tap after it is gone, or on a
    // side without an area, does nothing.
    if (auto to = delegate.lock(); to && area)
        to->clickedWithEntity(area);
}

}

ui::Color rowBackground()
{
    return ui::Color::fromRGB255(250, 248, 251);
}

// The box is given in the parent's coordinates, and the lines become its siblings rather than its
// children. They are added after the white view so that they lie on top of it.
void addBox(ui::View& parent, ui::Rect box, bool bottomLine)
{
    auto white = std::make_shared<ui::View>(box);
    white->setBackgroundColor(ui::Color::whiteColor());
    parent.addSubview(white);
    // Lines are half a point wide and stay inside the box: for a box from 10 to 310 they start at
    // 10 and 309.5.
    for (double x : { box.minX(), box.maxX() - 0.5 }) {
        auto line = std::make_shared<ui::View>(ui::Rect { x, box.minY(), 0.5, box.height() });
        line->setBackgroundColor(kLine);
        parent.addSubview(line);
    }
    if (bottomLine) {
        auto line = std::make_shared<ui::View>(ui::Rect { box.minX(), box.maxY() - 0.5, box.width(), 0.5 });
        line->setBackgroundColor(kLine);
        parent.addSubview(line);
    }
}

std::shared_ptr<ui::Label> titleLabel(ui::Rect frame)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::boldSystemFont(18));
    label->setTextColor(ui::Color::fromRGB255(51, 51, 51));
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<ui::Button> areaButton(ui::Rect frame)
{
    auto button = std::make_shared<ui::Button>(frame);
    // The pressed look is an image of 6% black made at the button's size, so the frame has to be
    // final when the button is made.
    button->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(0, 0, 0, 0.06), frame.size), ui::ControlStateHighlighted);
    return button;
}

}

PaperWindowTableViewCell::PaperWindowTableViewCell(double width)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuse)
{
    paperlist::prepare(*this);
    backgroungView = std::make_shared<ui::View>(ui::Rect { 10, 0, width - 20, PaperListLayout::kWindowWithPicture });
    backgroungView->setBackgroundColor(ui::Color::whiteColor());
    backgroungView->layer().setBorderWidth(0.5);
    backgroungView->layer().setBorderColor(ui::Color::fromRGB255(235, 235, 235));
    contentView()->addSubview(backgroungView);
    // The picture takes the upper 150 points and the title the 62 below, together the 212 of
    // kWindowWithPicture. A change to one of these needs the others changed too.
    picImageView = std::make_shared<ui::ImageView>(ui::Rect { 10, 0, width - 20, PaperListLayout::kPictureHeight });
    picImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    picImageView->setClipsToBounds(true);
    contentView()->addSubview(picImageView);
    titleLabel = std::make_shared<ui::Label>(ui::Rect { 18, PaperListLayout::kPictureHeight, width - 36, 62 });
    titleLabel->setBackgroundColor(ui::Color::clearColor());
    titleLabel->setFont(ui::Font::boldSystemFont(17));
    titleLabel->setTextColor(ui::Color::fromRGB255(51, 51, 51));
    titleLabel->setNumberOfLines(0);
    contentView()->addSubview(titleLabel);
}

// A reused cell still carries the last article's layout, so both cases set the box height, the
// picture's visibility and the title's position anew. Without a picture the title moves up to 0
// and the box shrinks to 62 points.
void PaperWindowTableViewCell::fill(const PaperAreaEntity& area)
{
    const bool picture = !area.thumb.empty();
    ui::Rect box = backgroungView->frame();
    box.size.height = picture ? PaperListLayout::kWindowWithPicture : PaperListLayout::kWindowWithoutPicture;
    backgroungView->setFrame(box);
    picImageView->setHidden(!picture);
    if (picture)
        ui::WebImage::setImageWithURL(picImageView, area.thumb, ui::Image::named("paper_window"));
    ui::Rect title = titleLabel->frame();
    title.origin.y = picture ? PaperListLayout::kPictureHeight : 0;
    titleLabel->setFrame(title);
    titleLabel->setText(area.title);
}

void PaperWindowTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    // The selection style is None, so the box's own colour is what shows the press.
    backgroungView->setBackgroundColor(highlighted ? ui::Color::fromRGB255(240, 240, 240) : ui::Color::whiteColor());
}

PaperTwoAreaTableViewCell::PaperTwoAreaTableViewCell(double width)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuse)
{
    paperlist::prepare(*this);
    // At a width of 320 each half is 150: the buttons cover 10 to 160 and 160 to 310, with the
    // dividing line at 159.5. The titles run from 18 to 150 and from 168 to 300.
    const double half = (width - 20) / 2;
    const double height = PaperListLayout::kTwoAreasHeight;
    paperlist::addBox(*contentView(), { 10, 0, width - 20, height }, true);
    auto middle = std::make_shared<ui::View>(ui::Rect { 10 + half - 0.5, 0, 0.5, height });
    middle->setBackgroundColor(ui::Color::fromRGB255(235, 235, 235));
    contentView()->addSubview(middle);
    oneLabel = paperlist::titleLabel({ 18, 10, width / 2 - 28, 65 });
    twolabel = paperlist::titleLabel({ half + 18, 10, width / 2 - 28, 65 });
    contentView()->addSubview(oneLabel);
    contentView()->addSubview(twolabel);
    oneButton = paperlist::areaButton({ 10, 0, half, height });
    twoButton = paperlist::areaButton({ half + 10, 0, half, height });
    // The buttons go in after the labels, so they lie above them and take the touches.
    contentView()->addSubview(oneButton);
    contentView()->addSubview(twoButton);
    // The actions read the entity and the delegate at the moment of the tap. They are therefore
    // set once here, and a later fill needs no new target.
    oneButton->addTarget(this, ui::ControlEvent::TouchUpInside, [this] { paperlist::report(delegate, leftEntity); });
    twoButton->addTarget(this, ui::ControlEvent::TouchUpInside, [this] { paperlist::report(delegate, rightEntity); });
}

// Replaces both entities and the delegate together, so that a reused row cannot report its former
// articles. A null side gets an empty title and its button reports nothing.
void PaperTwoAreaTableViewCell::fill(std::shared_ptr<PaperAreaEntity> left, std::shared_ptr<PaperAreaEntity> right, std::weak_ptr<PaperTwoAreaDelegate> to)
{
    leftEntity = std::move(left);
    rightEntity = std::move(right);
    delegate = std::move(to);
    oneLabel->setText(leftEntity ? leftEntity->title : std::string());
    twolabel->setText(rightEntity ? rightEntity->title : std::string());
}

PaperOneAreaTableViewCell::PaperOneAreaTableViewCell(double width)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuse)
{
    paperlist::prepare(*this);
    const double height = PaperListLayout::kOneAreaHeight;
    paperlist::addBox(*contentView(), { 10, 0, width - 20, height }, true);
    // The qualified name is needed, as the member titleLabel hides the function of the same name.
    titleLabel = paperlist::titleLabel({ 18, 0, width - 36, height });
    contentView()->addSubview(titleLabel);
    actionButton = paperlist::areaButton({ 10, 0, width - 20, height });
    contentView()->addSubview(actionButton);
    actionButton->addTarget(this, ui::ControlEvent::TouchUpInside, [this] { paperlist::report(delegate, showEnitty); });
}

void PaperOneAreaTableViewCell::fill(std::shared_ptr<PaperAreaEntity> area, std::weak_ptr<PaperTwoAreaDelegate> to)
{
    // The entity is moved in first; the title must then be read from the member, since the
    // parameter is empty after the move.
    showEnitty = std::move(area);
    delegate = std::move(to);
    titleLabel->setText(showEnitty ? showEnitty->title : std::string());
}
