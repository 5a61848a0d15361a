#include "Paper/PaperBottomBar.h"

#include "Model/Util/ImageExtend.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

PaperBottomBar PaperBottomBar::make(double screenWidth, double screenHeight, Style style, const std::string& edition, const std::string& date)
{
    PaperBottomBar made;
    const double half = screenWidth / 2;
    made.bar = std::make_shared<ui::View>(ui::Rect { 0, screenHeight - 50, screenWidth, 50 });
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
    auto button = [](ui::Rect frame) {
        auto button = std::make_shared<ui::Button>(frame);
        button->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(0, 0, 0, 0.1), frame.size), ui::ControlStateHighlighted);
        return button;
    };
    const ui::Color dark = ui::Color::fromRGB255(49, 49, 49);
    auto editionIcon = std::make_shared<ui::ImageView>(ui::Rect { 35, 17, 16, 16 });
    editionIcon->setImage(ui::Image::named("paper_banner"));
    made.bar->addSubview(editionIcon);
    // The edition number lies over the caption's gap.
    made.caption = label({ 58, 17, 80, 16 }, "版面     版", dark, false);
    made.bar->addSubview(made.caption);
    made.bannerNumLabel = label({ 85, 17, 25, 16 }, edition, ui::Color::fromRGB255(212, 44, 44), true);
    made.bar->addSubview(made.bannerNumLabel);
    made.editionButton = button({ 0, 0, half, 50 });
    made.bar->addSubview(made.editionButton);
    auto separator = std::make_shared<ui::View>(ui::Rect { half, 10, 1, 30 });
    separator->setBackgroundColor(ui::Color::fromRGB255(235, 235, 235));
    made.bar->addSubview(separator);
    auto dateIcon = std::make_shared<ui::ImageView>(ui::Rect { half + 35, 17, 16, 16 });
    dateIcon->setImage(ui::Image::named("paper_period"));
    made.bar->addSubview(dateIcon);
    made.periodLabel = label({ half + 58, 17, 80, 16 }, date, dark, style == Style::PageView);
    made.bar->addSubview(made.periodLabel);
    made.dateButton = button({ half, 0, half, 50 });
    made.bar->addSubview(made.dateButton);
    return made;
}
