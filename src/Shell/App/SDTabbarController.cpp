/*
 * Styles the tab bar when the view loads, then takes it out of the layout at each appearance. Both
 * overrides let the platform container do its own work first and change the result afterwards.
 */
#include "Shell/App/SDTabbarController.h"

#include "platform/base/Device.h"
#include "platform/base/Text.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"

double SDTabbarController::contentHeight()
{
    return ui::Screen::main().bounds().height();
}

void SDTabbarController::viewDidLoad()
{
    ui::TabBarController::viewDidLoad();
    const auto& bar = tabBar();
    // The version text is compared as a number: "6.1" gives 6.1 and takes the image branch below,
    // while "10.3" gives 10.3 and stops at the bar tint.
    if (base::Text::doubleValue(base::Device::systemVersion()) >= 7) {
        bar->setBarTintColor(ui::Color::whiteColor());
        return;
    }
    bar->setTintColor(ui::Color::whiteColor());
    if (auto white = ui::Image::named("white")) {
        auto stretched = white->resizable({ 5, 5, 5, 5 });
        bar->setSelectionIndicatorImage(stretched);
        bar->setBackgroundImage(stretched);
    }
}

void SDTabbarController::viewWillAppear(bool animated)
{
    ui::TabBarController::viewWillAppear(animated);
    for (const auto& subview : view()->subviews()) {
        if (dynamic_cast<ui::TabBar*>(subview.get())) {
            subview->setHidden(true);
            continue;
        }
        // Only the height is replaced; the subview keeps its origin and width.
        ui::Rect frame = subview->frame();
        frame.size.height = contentHeight();
        subview->setFrame(frame);
    }
    tabBar()->setFrame({});
}
