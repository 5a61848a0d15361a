/*
 * Builds a title bar with a bottom line, a cancel button and a centred title, and returns the
 * parts together. The button gets no action here, so the caller has to attach one and put the view
 * on screen.
 */
#include "Community/ComposerTitleBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

ComposerTitleBar ComposerTitleBar::make(double width, const std::string& title, ui::Font titleFont, ui::Color titleColor)
{
    ComposerTitleBar bar;
    bar.view = std::make_shared<ui::View>(ui::Rect { 0, 0, width, kHeight });
    bar.view->setBackgroundColor(background());
    // Starts half a point above the bar's lower edge, so the line lies inside the bar.
    auto line = std::make_shared<ui::View>(ui::Rect { 0, kHeight - 0.5, width, 0.5 });
    line->setBackgroundColor(ui::Color::fromRGB255(200, 200, 200));
    bar.view->addSubview(line);
    bar.cancelButton = barButton(0, "取消");
    bar.view->addSubview(bar.cancelButton);
    // Leaving 80 free on both sides centres the title and keeps it clear of the 52 wide button; at
    // width 320 it is 160 wide.
    bar.titleLabel = std::make_shared<ui::Label>(ui::Rect { 80, 20, width - 160, 44 });
    bar.titleLabel->setText(title);
    bar.titleLabel->setFont(std::move(titleFont));
    bar.titleLabel->setTextColor(titleColor);
    bar.titleLabel->setTextAlignment(ui::TextAlignment::Center);
    bar.view->addSubview(bar.titleLabel);
    return bar;
}

std::shared_ptr<ui::Button> ComposerTitleBar::barButton(double x, const std::string& title)
{
    // Same top and height as the title label, so their texts line up.
    auto button = std::make_shared<ui::Button>(ui::Rect { x, 20, 52, 44 });
    button->setTitle(title);
    button->setFont(ui::Font::boldSystemFont(17));
    button->setTitleColor(ui::Color::fromRGB255(82, 82, 82));
    return button;
}
