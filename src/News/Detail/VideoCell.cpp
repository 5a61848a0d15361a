#include "News/Detail/VideoCell.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

// The still picture lies exactly where the inline player will stand, so that the player covers
// it whole when the video starts; the play mark sits in its middle.
VideoCell::VideoCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    const ui::Rect poster = playerRect({});
    imgview = std::make_shared<ui::ImageView>(poster);
    imgview->setImage(ui::Image::named("news_detail_pic"));
    imgview->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgview->setClipsToBounds(true);
    playbutton = std::make_shared<ui::Button>(ui::Rect { poster.midX() - 22, poster.midY() - 22, 44, 44 });
    playbutton->setImage(ui::Image::named("播放"));
    contentView()->addSubview(imgview);
    contentView()->addSubview(playbutton);
}
