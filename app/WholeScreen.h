#pragma once

#include <set>
#include <string>
#include <vector>

namespace ui {
class View;
class Window;
}

// Whether the screen a reader sees on top is whole within the window: every visible control
// (buttons, text fields and text views, sliders, switches, search bars) and bar of it lies within
// the window, and every scroll view lies within what shows it, so that all its content can be
// scrolled into the window. The screens beneath a covering one, a closed drawer's side and the
// screens under the top of a navigation stack are not looked at.
//
// A view inside a scroll view counts as within reach when it lies in the scroll view's content
// (its content size, the insets and at least its own size): scrolling brings it in.
namespace wholescreen {

// One line per view that breaks it ("TableView (0,64 320x960) runs past 0,0 320x568"); empty when
// the screen is whole.
std::vector<std::string> faults(const ui::Window& window);

// The root views of the screens the window holds but the reader does not see: those beneath a
// covering one, a closed drawer's side, the screens under the top of a navigation stack.
std::set<const ui::View*> screensBeneath(const ui::Window& window);

}
