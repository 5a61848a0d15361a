/*
 * Draws the banner row of a topic from a picture that arrives later than the cell. load stores the
 * abstract and starts the picture; when the picture comes, its size is stored, a layout is
 * requested and the owner is told through onPicture. layoutSubviews then places everything from
 * those stored values.
 */
#include "Special/SpecialTopCell.h"

#include "Special/TopicLayout.h"
#include "Views/HorizonLine.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebImage.h"

SpecialTopCell::SpecialTopCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = ui::Screen::main().bounds().width();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    imgview = std::make_shared<ui::ImageView>(ui::Rect { 0, 0, TopicLayout::kBannerWidth, TopicLayout::kBannerWaitingHeight });
    imgview->setContentMode(ui::ContentMode::ScaleToFill);
    contentView()->addSubview(imgview);
    abstractLabel = std::make_shared<ui::Label>(ui::Rect { 13, 85, width - 26, 30 });
    abstractLabel->setFont(ui::Font::systemFont(13));
    abstractLabel->setNumberOfLines(0);
    abstractLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
    abstractLabel->setTextColor(ui::Color::fromRGB255(130, 130, 130));
    abstractLabel->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(abstractLabel);
    line = std::make_shared<HorizonLine>(ui::Rect { 0, 0, width, 1 });
    line->setLineColor(ui::Color::fromRGB255(211, 211, 211));
    addSubview(line);
}

void SpecialTopCell::load(const std::string& address, const std::string& abstract)
{
    m_abstract = abstract;
    // Held weakly, so a picture that arrives after the cell is gone is dropped.
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::WebImage::setImageWithURL(imgview, address, ui::Image::named("专题顶等待"), [weak](std::shared_ptr<ui::Image> picture) {
        auto cell = std::static_pointer_cast<SpecialTopCell>(weak.lock());
        if (!cell || !picture)
            return;
        // The size is stored before onPicture runs, so a layout set off by the owner already sees
        // it.
        cell->m_picture = picture->size();
        cell->setNeedsLayout();
        if (cell->onPicture)
            cell->onPicture(picture->size());
    });
}

void SpecialTopCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // The page's bannerHeight uses the same function and screen width, which keeps these frames in
    // step with the row's height. Until a picture size is known, m_picture is empty.
    const auto row = TopicLayout::bannerRow(m_abstract, m_picture, ui::Screen::main().bounds().width());
    imgview->setFrame(row.picture);
    abstractLabel->setFrame(row.abstract);
    abstractLabel->setText(row.showsAbstract ? m_abstract : std::string());
    line->setFrame({ 0, bounds().height() - 1, bounds().width(), 1 });
}
