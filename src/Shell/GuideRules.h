#pragma once

#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"
#include "platform/ui/GestureRecognizer.h"

#include <cstddef>
#include <string>
#include <vector>

// What the first-run guide decides, apart from its views: the pictures for the screen's height,
// where they and the controls go, which page an offset shows, when the start button and the page
// dots take turns, and which pans leave the guide.
struct GuideRules {
    // The screen height whose pictures are the "iPhone5" set; every other height takes "iPhone4".
    static constexpr double kTallScreenHeight = 568;
    // Pictures are placed this far apart, whatever the screen's width.
    static constexpr double kPictureSpacing = 320;
    static constexpr double kFadeDuration = 0.5;

    struct Pictures {
        std::vector<std::string> pages;
        std::string background;
    };
    static Pictures picturesForScreenHeight(double height);

    // The page an offset shows: the nearest one, changing half way between two.
    static int pageForOffset(double offsetX, double width);
    static bool isLastPage(int page, size_t pageCount) { return page + 1 == static_cast<int>(pageCount); }
    // Scrolled back below the third page with the start button shown: the dots return.
    static bool buttonGivesWay(double offsetX, double width, double buttonAlpha) { return offsetX < 2 * width && buttonAlpha == 1; }
    // The scroll view's own pan counts as a pan to leave only from the last page.
    static bool scrollPanMayLeave(double offsetX, double width, size_t pageCount)
    {
        return pageCount > 0 && offsetX >= static_cast<double>(pageCount - 1) * width;
    }
    // A pan leaves the guide when it begins going leftward (its translation or velocity), so a
    // reader dragging back from the last page stays.
    static bool panLeaves(ui::GestureRecognizerState state, ui::Point translation, ui::Point velocity)
    {
        return state == ui::GestureRecognizerState::Began && (translation.x < 0 || velocity.x < 0);
    }

    // Picture `index`, standing on the bottom of the view.
    static ui::Rect pictureFrame(size_t index, ui::Size picture, double viewHeight)
    {
        return { static_cast<double>(index) * kPictureSpacing, viewHeight - picture.height, picture.width, picture.height };
    }
    static ui::Rect pageControlFrame(double screenWidth, double viewHeight) { return { (screenWidth - 80) / 2, viewHeight - 30, 80, 10 }; }
    static ui::Rect startButtonFrame(double applicationFrameWidth, double pageControlCentreY)
    {
        return { (applicationFrameWidth - 171) / 2, pageControlCentreY - 22, 171, 32 };
    }
};
