/*
 * Shows a picture with its intro text. The constructor makes both views with empty frames, and
 * apply() gives them their places and contents from a row measured beforehand, so it must run
 * before the cell shows anything.
 */
#include "News/Detail/PaperDetailPicTableViewCell.h"

#include "News/Detail/ArticleCellParts.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebImage.h"

PaperDetailPicTableViewCell::PaperDetailPicTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier)
{
    ArticleCellParts::plain(*this);
    picImageView = std::make_shared<ui::ImageView>(ui::Rect {});
    picImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill can draw beyond the frame, so without clipping the picture could cover the
    // intro.
    picImageView->setClipsToBounds(true);
    introLabel = std::make_shared<ui::Label>(ui::Rect {});
    introLabel->setBackgroundColor(ui::Color::clearColor());
    introLabel->setFont(ui::Font::systemFont(13));
    introLabel->setTextColor(ui::Color::fromRGB255(106, 105, 104));
    introLabel->setTextAlignment(ui::TextAlignment::Center);
    // Zero means no limit on the number of lines.
    introLabel->setNumberOfLines(0);
    contentView()->addSubview(picImageView);
    contentView()->addSubview(introLabel);
}

void PaperDetailPicTableViewCell::apply(const ArticleLayout::PaperPictureRow& row)
{
    picImageView->setFrame(row.picture);
    ui::WebImage::setImageWithURL(picImageView, row.url, ui::Image::named("news_detail"));
    introLabel->setFrame(row.introFrame);
    introLabel->setText(row.intro);
}
