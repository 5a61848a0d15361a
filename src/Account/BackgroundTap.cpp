/*
 * Tests the touched view's dynamic type, so subclasses count too and a touch without a view
 * passes.
 */
#include "Account/BackgroundTap.h"

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"

bool BackgroundTap::takesTouch(const ui::Touch& touch)
{
    auto touched = touch.view();
    return !std::dynamic_pointer_cast<ui::Button>(touched) && !std::dynamic_pointer_cast<ui::TextField>(touched);
}
