/*
 * Builds a strip of comment bubbles from left to right, once, in the constructor. For each comment
 * the text is shortened, then measured, then placed by bubbleAt at a running x that moves on after
 * every bubble. The strip's own width is known only when the loop ends.
 */
#include "News/Detail/BarrageView.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebImage.h"

std::string BarrageView::bubbleText(const std::string& content)
{
    if (base::Text::length(content) <= kMaxCharacters)
        return content;
    // The dots come on top of the limit, so 31 characters turn into 33.
    return base::Text::substringTo(content, kMaxCharacters) + "...";
}

BarrageView::Bubble BarrageView::bubbleAt(double runningX, double textWidth)
{
    // A text 80 wide gets a label of 81 and a bubble of 131: 40 before the label for the picture,
    // 10 after it.
    const double labelWidth = textWidth < 10 ? 10 : textWidth + 1;
    return { { runningX, 10, labelWidth + 50, 40 }, labelWidth };
}

BarrageView::BarrageView(const std::vector<std::shared_ptr<NewsCommentUnit>>& comments, double x)
{
    // Used for both measuring and drawing; with two different fonts the label widths would no
    // longer fit their texts.
    const ui::Font font = ui::Font::systemFont(13);
    double running = 0;
    for (const auto& comment : comments) {
        const std::string text = bubbleText(comment->content);
        const Bubble bubble = bubbleAt(running, ui::TextMeasurer::current().widthOfLine(text, font));

        auto view = std::make_shared<ui::View>(bubble.frame);
        view->setBackgroundColor(ui::Color::whiteColor());
        view->layer().setCornerRadius(20);
        view->layer().setMasksToBounds(true);
        view->layer().setBorderWidth(0.5);
        view->layer().setBorderColor(ui::Color::fromRGB255(212, 212, 212));

        auto picture = std::make_shared<ui::ImageView>(ui::Rect { 5, 5, 30, 30 });
        picture->layer().setCornerRadius(15);
        picture->layer().setMasksToBounds(true);
        ui::WebImage::setImageWithURL(picture, comment->avatar, ui::Image::named("头像"));
        view->addSubview(picture);

        auto label = std::make_shared<ui::Label>(ui::Rect { 40, 12, bubble.labelWidth, 16 });
        label->setBackgroundColor(ui::Color::clearColor());
        label->setTextColor(ui::Color::fromRGB255(77, 77, 77));
        label->setFont(font);
        label->setTextAlignment(ui::TextAlignment::Left);
        label->setText(text);
        view->addSubview(label);

        addSubview(view);
        // The bubble's width of label + 50, plus a gap of 15. The gap also follows the last bubble
        // and counts in the strip's width.
        running += bubble.labelWidth + 65;
    }
    setFrame({ x, 0, running, kHeight });
}
