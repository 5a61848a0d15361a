/*
 * Lays out the four profile fields in bands of 50, with a dividing line at 50, 100 and 150. The
 * static helpers carry the shared look, and the constructor uses them for its own box too. The
 * area can't be typed: its label only displays, the button over it takes the tap, and showArea()
 * fills in the result.
 */
#include "Account/ProfileFormBox.h"

#include "Account/AccountRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace {

const ui::Color kLine = ui::Color::fromRGB255(204, 204, 204);

}

std::shared_ptr<ui::TextField> ProfileFormBox::makeField(ui::Rect frame, const char* placeholder)
{
    auto field = std::make_shared<ui::TextField>(frame);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFont(15));
    field->setTextColor(ui::Color::blackColor());
    return field;
}

std::shared_ptr<ui::View> ProfileFormBox::makeLine(double y, double width)
{
    // Inset by 8 on both sides: in a box 300 wide the line runs from 8 to 292.
    auto line = std::make_shared<ui::View>(ui::Rect(8, y, width - 16, 0.5));
    line->setBackgroundColor(kLine);
    return line;
}

void ProfileFormBox::styleBox(ui::View& box)
{
    box.setBackgroundColor(ui::Color::whiteColor());
    box.layer().setCornerRadius(5);
    box.layer().setBorderWidth(1);
    box.layer().setBorderColor(kLine);
    box.setClipsToBounds(true);
}

ProfileFormBox::ProfileFormBox(ui::Rect frame)
    : ui::View(frame)
{
    styleBox(*this);
    const double width = frame.width();
    nameField = makeField({ 12, 10, 280, 30 }, "请输入姓名");
    areaLabel = std::make_shared<ui::Label>(ui::Rect(12, 60, 280, 30));
    areaLabel->setFont(ui::Font::systemFont(15));
    areaLabel->setTextColor(ui::Color::fromRGB255(200, 200, 200));
    areaLabel->setText("请选择地区");
    // Covers the full second band and is added after the label, so a tap anywhere between the
    // lines reaches it.
    areaButton = std::make_shared<ui::Button>(ui::Rect(0, 50, width, 50));
    departField = makeField({ 12, 110, 280, 30 }, "请输入单位部门");
    positionField = makeField({ 12, 160, 280, 30 }, "请输入职务");
    addSubview(nameField);
    addSubview(makeLine(50, width));
    addSubview(areaLabel);
    addSubview(areaButton);
    addSubview(makeLine(100, width));
    addSubview(departField);
    addSubview(makeLine(150, width));
    addSubview(positionField);
}

void ProfileFormBox::showArea(const std::string& city, const std::string& county)
{
    // Replaces the grey that marks the prompt, so a chosen area looks like typed text.
    areaLabel->setTextColor(ui::Color::blackColor());
    areaLabel->setText(AccountRules::areaText(city, county));
}
