/*
 * Builds a fixed heading row once in its constructor; nothing in it changes afterwards.
 */
#include "News/Detail/RelationHeaderCell.h"

#include "News/Detail/ArticleCellParts.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

RelationHeaderCell::RelationHeaderCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier)
{
    ArticleCellParts::plain(*this);
    auto band = ArticleCellParts::headBand();
    auto icon = std::make_shared<ui::ImageView>(ui::Rect { 16, 6, 22, 22 });
    icon->setImage(ui::Image::named("相关新闻"));
    // Starts 6 pt after the icon, at x = 44. The icon's top of 6 centres its 22 pt in this label's
    // height of 34.
    auto label = std::make_shared<ui::Label>(ui::Rect { 16 + 22 + 6, 0, 200, 34 });
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText("相关新闻");
    // Added first so that it lies behind the icon and the label.
    contentView()->addSubview(band);
    contentView()->addSubview(icon);
    contentView()->addSubview(label);
}
