#include "News/Detail/VideoCell.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

// The picture fills the row's place of the player; the play mark sits in its middle.
VideoCell::VideoCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    imgview = std::make_shared<ui::ImageView>(ui::Rect { 10, 5, 300, 225 });
    imgview->setImage(ui::Image::named("news_detail_pic"));
    imgview->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgview->setClipsToBounds(true);
    playbutton = std::make_shared<ui::Button>(ui::Rect { 10 + 150 - 22, 5 + 112 - 22, 44, 44 });
    playbutton->setImage(ui::Image::named("播放"));
    contentView()->addSubview(imgview);
    contentView()->addSubview(playbutton);
}
