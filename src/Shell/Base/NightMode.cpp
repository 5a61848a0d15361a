/*
 * Makes the black shade that dims the app, picks its window and slips panels in beneath it. No
 * pointer to the shade is kept here: its tag alone lets it be found again among a window's
 * subviews.
 */
#include "Shell/Base/NightMode.h"

#include "platform/gfx/Color.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

std::shared_ptr<ui::Window> NightMode::window()
{
    const auto& windows = ui::Application::shared().windows();
    if (windows.empty())
        return nullptr;
    return windows.size() > 1 ? windows[1] : windows[0];
}

std::shared_ptr<ui::View> NightMode::shade(ui::Rect frame, double alpha)
{
    auto shade = std::make_shared<ui::View>(frame);
    shade->setBackgroundColor(ui::Color::blackColor());
    shade->setAlpha(alpha);
    shade->setTag(kOverlayTag);
    shade->setUserInteractionEnabled(false);
    return shade;
}

void NightMode::addUnderShade(ui::View& window, std::shared_ptr<ui::View> view)
{
    std::shared_ptr<ui::View> shade;
    for (const auto& subview : window.subviews()) {
        // Skipping `view` itself keeps a tagged view from being placed relative to itself.
        if (subview->tag() == kOverlayTag && subview != view) {
            shade = subview;
            break;
        }
    }
    if (shade)
        window.insertSubviewBelow(std::move(view), shade.get());
    else
        window.addSubview(std::move(view));
}
