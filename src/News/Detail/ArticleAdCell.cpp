/*
 * Shows an advertisement as one picture in a table cell; the image view is made once, and apply
 * fits it to a row.
 */
#include "News/Detail/ArticleAdCell.h"

#include "News/Detail/ArticleCellParts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebImage.h"

ArticleAdCell::ArticleAdCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier)
{
    ArticleCellParts::plain(*this);
    // The frame stays empty until apply sets it from the row's layout.
    picture = std::make_shared<ui::ImageView>(ui::Rect {});
    contentView()->addSubview(picture);
}

void ArticleAdCell::apply(const ArticleLayout::AdRow& row)
{
    picture->setFrame(row.picture);
    ui::WebImage::setImageWithURL(picture, row.url);
}
