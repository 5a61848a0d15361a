/*
 * Stacks the tile's parts once, from the frame given at construction. An 80 × 80 tile gets a 66 ×
 * 66 ground, a 56 × 56 thumbnail and a play mark at 32, 32.
 */
#include "Views/ImageDeleteView.h"

ImageDeleteView::ImageDeleteView(ui::Rect frame)
    : View(frame)
{
    const double w = frame.size.width;
    const double h = frame.size.height;
    auto ground = std::make_shared<ui::ImageView>(ui::Rect { 7, 7, w - 14, h - 14 });
    ground->setImage(ui::Image::named("photo_pick_bg.png"));
    addSubview(ground);

    m_imageView = std::make_shared<ui::ImageView>(ui::Rect { 12, 12, w - 24, h - 24 });
    m_imageView->setImage(ui::Image::named("photo_pick_addmore.png"));
    addSubview(m_imageView);

    m_iconImageView = std::make_shared<ui::ImageView>(ui::Rect { (w - 16) / 2, (h - 16) / 2, 16, 16 });
    m_iconImageView->setImage(ui::Image::named("local_video_play.png"));
    m_iconImageView->setHidden(true);
    addSubview(m_iconImageView);

    // Added after the pictures, so the button lies over them and takes the tile's taps.
    m_actionButton = std::make_shared<ui::Button>(ui::Rect { 0, 0, w, h });
    m_actionButton->setBackgroundColor(ui::Color::clearColor());
    addSubview(m_actionButton);

    // Added last, so that once shown it takes the taps in its corner before the action button.
    m_deleteButton = std::make_shared<ui::Button>(ui::Rect { 0, 0, 22, 22 });
    m_deleteButton->setImage(ui::Image::named("photo_pick_delete.png"));
    m_deleteButton->setHidden(true);
    addSubview(m_deleteButton);
}
