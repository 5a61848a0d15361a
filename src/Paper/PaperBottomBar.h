#pragma once

#include "platform/gfx/Rect.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class View;
}

// The bar at the bottom of both printed-paper screens: its left half shows the current edition
// ("版面 01 版") and opens the edition picker, its right half shows the date and opens the
// date picker. The page view's bar has a grey border and a centred date; the list's a line along
// its top and the date from the left.
struct PaperBottomBar {
    enum class Style { PageView, List };

    static constexpr double kHeight = 50;
    static constexpr double kEditionX = 85; // the edition number, after "版面"
    static constexpr double kDateX = 58; // the date, from the start of the right half

    // A bar at the bottom of a view `viewHeight` high; its halves call `onEdition` and `onDate`.
    static PaperBottomBar make(double screenWidth, double viewHeight, Style style, const std::string& edition, const std::string& date,
        std::function<void()> onEdition, std::function<void()> onDate);

    std::shared_ptr<ui::View> bar;
    std::shared_ptr<ui::Label> caption; // "版面", before the edition number
    std::shared_ptr<ui::Label> bannerNumLabel;
    std::shared_ptr<ui::Label> periodLabel;
    std::shared_ptr<ui::Button> editionButton;
    std::shared_ptr<ui::Button> dateButton;
};
