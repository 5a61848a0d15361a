#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class View;
}

// The title bar of the composer's modal screens: 64 pt with the status bar, RGB(250,248,251),
// a 0.5-pt line RGB(200,200,200) along its bottom, "取消" on the left and a centred title from
// x 80 to W - 80.
struct ComposerTitleBar {
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Button> cancelButton;
    std::shared_ptr<ui::Label> titleLabel;

    static constexpr double kHeight = 64;
    static ui::Color background() { return ui::Color::fromRGB255(250, 248, 251); }
    static ComposerTitleBar make(double width, const std::string& title, ui::Font titleFont, ui::Color titleColor);
    // A 52 × 44 text button of the bar (bold 17 pt, RGB(82,82,82)) at x.
    static std::shared_ptr<ui::Button> barButton(double x, const std::string& title);
};
