/*
 * Assembles the bar from fixed offsets as two halves, each an icon and text with a see-through
 * button laid over them. The order of adding matters: a button comes after what it covers, so that
 * it takes the touches. The returned struct keeps the bar and the parts a screen may want to reach
 * later, while the icons, the lines and the second word of the caption are held only by the bar.
 */
#include "Paper/PaperBottomBar.h"

#include "Model/Util/ImageExtend.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

PaperBottomBar PaperBottomBar::make(double screenWidth, double viewHeight, Style style, const std::string& edition, const std::string& date,
    std::function<void()> onEdition, std::function<void()> onDate)
{
    PaperBottomBar made;
    // The right half is laid out from here: on a screen 320 wide, half is 160, the date icon
    // starts at 195 and the date text runs from 218 to 298.
    const double half = screenWidth / 2;
    made.bar = std::make_shared<ui::View>(ui::Rect { 0, viewHeight - kHeight, screenWidth, kHeight });
    made.bar->setBackgroundColor(ui::Color::whiteColor());
    if (style == Style::PageView) {
        made.bar->layer().setBorderWidth(0.5);
        made.bar->layer().setBorderColor(ui::Color::fromRGB255(220, 220, 220));
    } else {
        auto line = std::make_shared<ui::View>(ui::Rect { 0, 0, screenWidth, 0.5 });
        line->setBackgroundColor(ui::Color::fromRGB255(235, 235, 235));
        made.bar->addSubview(line);
    }
    auto label = [](ui::Rect frame, std::string text, ui::Color colour, bool centred) {
        auto label = std::make_shared<ui::Label>(frame);
        label->setBackgroundColor(ui::Color::clearColor());
        label->setFont(ui::Font::systemFont(14));
        label->setTextColor(colour);
        if (centred)
            label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(std::move(text));
        return label;
    };
    auto button = [](ui::Rect frame, std::function<void()> action) {
        auto button = std::make_shared<ui::Button>(frame);
        // The tint is black at a tenth of full opacity and set for the highlighted state alone, so
        // the text under the button stays readable even while it is pressed.
        button->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(0, 0, 0, 0.1), frame.size), ui::ControlStateHighlighted);
        button->addTarget(button.get(), ui::ControlEvent::TouchUpInside, [action = std::move(action)] {
            // Calling an empty std::function throws, so a half given no action simply does nothing
            // when tapped.
            if (action)
                action();
        });
        return button;
    };
    const ui::Color dark = ui::Color::fromRGB255(49, 49, 49);
    auto editionIcon = std::make_shared<ui::ImageView>(ui::Rect { 35, 17, 16, 16 });
    editionIcon->setImage(ui::Image::named("paper_banner"));
    made.bar->addSubview(editionIcon);
    // "版面 01 版": the number sits between the two words of the caption, which are laid apart
    // rather than spaced, since the font's spaces are too narrow to leave it room.
    made.caption = label({ 58, 17, 30, 16 }, "版面", dark, false);
    made.bar->addSubview(made.caption);
    // The number's box spans 85 to 110, where the second word begins, and centring keeps a short
    // number between the two.
    made.bannerNumLabel = label({ kEditionX, 17, 25, 16 }, edition, ui::Color::fromRGB255(212, 44, 44), true);
    made.bar->addSubview(made.bannerNumLabel);
    made.bar->addSubview(label({ 110, 17, 28, 16 }, "版", dark, false));
    made.editionButton = button({ 0, 0, half, kHeight }, std::move(onEdition));
    made.bar->addSubview(made.editionButton);
    auto separator = std::make_shared<ui::View>(ui::Rect { half, 10, 1, 30 });
    separator->setBackgroundColor(ui::Color::fromRGB255(235, 235, 235));
    made.bar->addSubview(separator);
    auto dateIcon = std::make_shared<ui::ImageView>(ui::Rect { half + 35, 17, 16, 16 });
    dateIcon->setImage(ui::Image::named("paper_period"));
    made.bar->addSubview(dateIcon);
    made.periodLabel = label({ half + kDateX, 17, 80, 16 }, date, dark, style == Style::PageView);
    made.bar->addSubview(made.periodLabel);
    made.dateButton = button({ half, 0, half, kHeight }, std::move(onDate));
    made.bar->addSubview(made.dateButton);
    return made;
}
