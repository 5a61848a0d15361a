/*
 * Adapts the base title view into a panel for a neighbouring article. The constructor adds the tag
 * and restyles the label and line that the base already made, while setTitle fixes the height and
 * centres the title; reachEnd reuses setTitle for its end text.
 */
#include "News/Detail/PanTitleView.h"

#include "Views/HorizonLine.h"
#include "platform/ui/Label.h"

PanTitleView::PanTitleView(ui::Rect frame, bool up)
    : DetailTitleView(frame)
    , m_up(up)
{
    const double W = frame.width();
    const double H = frame.height();
    tagLabel = std::make_shared<ui::Label>(ui::Rect { 250, H - 25, 80, 25 });
    // Keeps the tag at the panel's bottom when setTitle changes the height.
    tagLabel->setAutoresizingMask(ui::FlexibleTopMargin);
    tagLabel->setBackgroundColor(ui::Color::clearColor());
    tagLabel->setFont(ui::Font::systemFont(13));
    tagLabel->setTextColor(ui::Color::fromRGB255(128, 128, 128));
    tagLabel->setText(up ? "上一篇↑" : "下一篇↓");
    addSubview(tagLabel);

    ui::Rect title = topBigTitleLabel->frame();
    topBigTitleLabel->setBackgroundColor(ui::Color::clearColor());
    topBigTitleLabel->setFrame({ title.origin.x, 18, title.width(), 62 });
    topBigTitleLabel->setNumberOfLines(2);
    topBigTitleLabel->setTextColor(ui::Color::fromRGB255(77, 77, 77));
    line->setFrame({ 0, H, W, line->frame().height() });
}

void PanTitleView::setTitle(const std::string& title)
{
    ui::Rect frame = this->frame();
    frame.size.height = kHeight;
    setFrame(frame);
    ui::Rect label = topBigTitleLabel->frame();
    // With the 62 pt label set in the constructor this gives (118 - 62) / 2 = 28.
    label.origin.y = (kHeight - label.height()) / 2;
    topBigTitleLabel->setFrame(label);
    topBigTitleLabel->setText(title);
}

void PanTitleView::reachEnd()
{
    setTitle(m_up ? "到达最前沿了" : "到达末尾了");
    // setTitle does not bring the tag back, so a panel that gets a neighbour again needs it
    // unhidden.
    tagLabel->setHidden(true);
}
