/*
 * Checks the settings panel through its controls, sending the events a user's touch would cause.
 * Releasing the slider writes two values to the standard defaults, the position and the font size
 * derived from it, and a reload rebuilds the row from the stored position. The tests and the panel
 * share those defaults, so they serve as both input and result. The close bar is checked with and
 * without a delegate.
 */
#include "Shell/SystemSettingsView.h"

#include "platform/base/UserDefaults.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableViewCell.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

struct Host final : SystemSettingsDelegate {
    int closes = 0;
    void aboutUsAction() override { }
    void closeViewAction() override { ++closes; }
};

struct SettingsPanel : ::testing::Test {
    // Declared first, so that it exists before the defaults are fetched and the panel is made.
    testsupport::TestProcess process;
    base::UserDefaults& defaults = base::UserDefaults::standard();
    std::shared_ptr<SystemSettingsView> panel = SystemSettingsView::initWithFrame(ui::Rect(0, -216, 320, 216));

    // Asks the table anew at each call, so after a reload it finds the rebuilt row. Returns null
    // when there is no cell.
    std::shared_ptr<ui::View> rowContent()
    {
        auto cell = panel->contentTableView->cellForRowAtIndexPath({ 0, 0 });
        return cell ? cell->contentView() : nullptr;
    }
};

TEST_F(SettingsPanel, ReleasingTheSliderStoresItsPositionAndTheFontSize)
{
    // Each upper bound belongs to the lower step: 25 still gives 14 and 25.5 gives 17, 75 gives 20
    // and 75.01 gives 23. The rows also cover the three ways a touch can end, each of which has to
    // store.
    const struct {
        double value;
        int font;
        ui::ControlEvent release;
    } cases[] = {
        { 0, 14, ui::ControlEvent::TouchUpInside },
        { 25, 14, ui::ControlEvent::TouchUpInside },
        { 25.5, 17, ui::ControlEvent::TouchUpInside },
        { 50, 17, ui::ControlEvent::TouchUpOutside },
        { 75, 20, ui::ControlEvent::TouchCancel },
        { 75.01, 23, ui::ControlEvent::TouchUpInside },
        { 100, 23, ui::ControlEvent::TouchUpOutside },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SystemSettingsView::detailFontForSliderValue(c.value), c.font);
        auto slider = panel->slider();
        slider->setValue(c.value);
        slider->sendActions(ui::ControlEvent::ValueChanged);
        EXPECT_EQ(panel->sliderValue, c.value);
        slider->sendActions(c.release);
        defaults.reload(); // written out, not only kept
        EXPECT_EQ(defaults.doubleValue(SystemSettingsView::kSettingsFontKey), c.value);
        EXPECT_EQ(defaults.integer(SystemSettingsView::kDetailFontKey), c.font);
    }
}

TEST_F(SettingsPanel, TheRowIsRebuiltFromTheStoredPositionWithoutDuplicates)
{
    EXPECT_EQ(panel->slider()->value(), 0) << "no stored position yet";
    EXPECT_EQ(rowContent()->subviews().size(), 4u);

    defaults.set(SystemSettingsView::kSettingsFontKey, 60);
    panel->reloadDataAction();
    panel->reloadDataAction();
    // Two reloads must not add to the count; a row that kept its old content would hold more than
    // four views.
    EXPECT_EQ(rowContent()->subviews().size(), 4u);
    EXPECT_EQ(panel->slider()->value(), 60);

    // Releasing without moving stores the value shown.
    panel->slider()->sendActions(ui::ControlEvent::TouchUpInside);
    // 60 lies above 50 and not above 75, which gives 20.
    EXPECT_EQ(defaults.integer(SystemSettingsView::kDetailFontKey), 20);
}

TEST_F(SettingsPanel, TheCloseBarAsksTheHostWhenThereIsOne)
{
    panel->closeButton->sendActions(ui::ControlEvent::TouchUpInside); // no host: nothing
    auto host = std::make_shared<Host>();
    panel->delegate = host;
    panel->closeButton->sendActions(ui::ControlEvent::TouchUpInside);
    // One and not two: the press made before the delegate was set is not delivered later.
    EXPECT_EQ(host->closes, 1);
}

}
