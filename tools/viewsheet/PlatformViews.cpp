// A few of the platform's own views, as a reference for the app's.

#include "tools/viewsheet/ViewSheet.h"

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace viewsheet {

void addPlatformViews(Sheet& sheet)
{
    sheet.add("label", [] {
        auto label = std::make_shared<ui::Label>(ui::Rect { 0, 0, 120, 30 });
        label->setText("Ferroval");
        label->setBackgroundColor(ui::Color::whiteColor());
        return label;
    });
}

}
