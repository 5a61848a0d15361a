#pragma once

#include <set>
#include <string>
#include <vector>

namespace ui {
class View;
class Window;
}

// Whether the screen a reader sees on top is whole within the window: every visible control
// (buttons, text fields and text views, sliders, switches, search bars), picture and bar of it
// lies within the window and within every view above it that clips, and no bar is drawn over a
// control or picture; every scroll view lies within what shows it, so that all its content can be
// scrolled into the window; and no label cuts its text where its room would hold it. The screens
// beneath a covering one, a closed drawer's side and the screens under the top of a navigation
// stack are not looked at.
//
// A view inside a scroll view counts as within reach when it lies in the scroll view's content
// (its content size, the insets and at least its own size): scrolling brings it in. What lies
// wholly within a bouncing scroll view's height above or below its content shows while the reader
// pulls (a pull-to-refresh header). Of a button, what shows is its picture and title unless it
// draws a background or border; of a touch area that draws nothing, the part touches reach, that
// is within every view above it.
//
// A label's room is its button's content for a button's title, else its row in its superview up
// to its nearest sibling on the side its text grows, keeping the margin it keeps on the other side
// (a centred one alike both ways). Its text may be cut only where it would not show whole at the
// room's width in the lines it is given (its number of lines, or as many as its height holds) nor
// in the lines its own height holds. Only labels drawn by the platform's label drawing are measured.
namespace wholescreen {

// One line per view that breaks it ("TableView (0,64 320x960) runs past 0,0 320x568", "ui::Label
// "改造时间线" (13,81 60x16) in ui::Button ... cuts its text, which 70x30 would hold"); empty when
// the screen is whole. Texts are measured by the current text measurer.
std::vector<std::string> faults(const ui::Window& window);

// The root views of the screens the window holds but the reader does not see: those beneath a
// covering one, a closed drawer's side, the screens under the top of a navigation stack.
std::set<const ui::View*> screensBeneath(const ui::Window& window);

}
