#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui { class Touch; }

// The account forms' tap beside their fields: it closes the keyboard (the screen's
// handleSingleTap) and leaves buttons and text fields their own taps (the screen, as the tap's
// delegate, answers with takesTouch).
namespace BackgroundTap {

// False for a touch on a button or a text field.
bool takesTouch(const ui::Touch& touch);

template<class Screen>
void install(const std::shared_ptr<Screen>& screen)
{
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(screen.get(), [weak = std::weak_ptr<Screen>(screen)](ui::GestureRecognizer&) {
        if (auto shown = weak.lock())
            shown->handleSingleTap();
    });
    tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(screen));
    screen->view()->addGestureRecognizer(tap);
}

}
