#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class TextField;
}

// The white rounded box of the four profile fields that the registration and the profile
// completion share (200 pt high): the name, the area (a label under an invisible button), the
// work unit and the position, with lines between them.
class ProfileFormBox : public ui::View {
public:
    static constexpr double kHeight = 200;
    // Text fields: system 15 pt in black, a clear button while editing.
    static std::shared_ptr<ui::TextField> makeField(ui::Rect frame, const char* placeholder);
    // A 0.5 pt dividing line at `y` of a box `width` wide.
    static std::shared_ptr<ui::View> makeLine(double y, double width);
    // A white box, corner radius 5, 1 pt border RGB(204,204,204), clipped.
    static void styleBox(ui::View& box);

    explicit ProfileFormBox(ui::Rect frame);

    // Shows the chosen area in black.
    void showArea(const std::string& city, const std::string& county);

    std::shared_ptr<ui::TextField> nameField;
    std::shared_ptr<ui::Label> areaLabel;
    std::shared_ptr<ui::Button> areaButton;
    std::shared_ptr<ui::TextField> departField;
    std::shared_ptr<ui::TextField> positionField;
};
