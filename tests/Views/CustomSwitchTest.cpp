/*
 * Checks a two-button switch whose buttons slide together by 22 points, the 40-point width less
 * the 18-point height. Taps and drags are sent through a real window, and the tests then compare
 * status, translation, button order and what the delegate heard. A switch made from a layout
 * attaches its inner view at the first drawing, so the fixture draws it once before a test touches
 * it.
 */
#include "Views/CustomSwitch.h"

#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

namespace {

struct RecordingSwitchDelegate : CustomSwitchDelegate {
    // Keeps the reported statuses in order, so a missing or doubled report shows up as well as a
    // wrong one.
    std::vector<uint64_t> heard;
    void customSwitchSetStatus(CustomSwitch&, uint64_t status) override { heard.push_back(status); }
};

struct SwitchFixture : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 480 });
    std::shared_ptr<RecordingSwitchDelegate> delegate = std::make_shared<RecordingSwitchDelegate>();

    std::shared_ptr<CustomSwitch> placed(uint64_t arrange, uint64_t status)
    {
        auto made = CustomSwitch::fromLayout({ 100, 100, 40, 18 });
        made->setOnImage(ui::Image::named("push_open"));
        made->setOffImage(ui::Image::named("push_close"));
        made->setArrange(arrange);
        // Status 0 is left unset, so those cases also test the state the switch starts in.
        if (status)
            made->setStatus(status);
        made->setDelegate(delegate);
        window->addSubview(made);
        window->makeKeyAndVisible();
        ui::Renderer::snapshot(*window); // the first drawing sets it up
        // Lets the 0.2-second move end before the test sends touches.
        process.advance(0.2);
        return made;
    }
};

TEST_F(SwitchFixture, BuildsFromItsLayoutAtTheFirstDrawing)
{
    auto made = CustomSwitch::fromLayout({ 0, 0, 40, 18 });
    ASSERT_TRUE(made->customSwitch());
    EXPECT_EQ(made->onButton()->tag(), 1);
    EXPECT_EQ(made->offButton()->tag(), 2);
    // The inner view exists already but has no parent until the first drawing.
    EXPECT_FALSE(made->customSwitch()->superview());

    made = placed(0, 0);
    EXPECT_EQ(made->customSwitch()->superview(), made);
    EXPECT_EQ(made->customSwitch()->frame(), (ui::Rect { 0, 0, 40, 18 }));
    EXPECT_EQ(made->customSwitch()->layer().cornerRadius(), 9);
    EXPECT_TRUE(made->customSwitch()->clipsToBounds());
    EXPECT_EQ(made->onButton()->image(), ui::Image::named("push_open"));
    EXPECT_EQ(made->onButton()->bounds().size, (ui::Size { 40, 18 }));
    // The centre is the left edge plus half the width of 40. Before the translation the on button
    // starts at -22.3 and the off button at 0.3; at a translation of 22 they stand at -0.3 and
    // 22.3.
    EXPECT_EQ(made->onButton()->center().x, -22.3 + 20);
    EXPECT_EQ(made->offButton()->center().x, 0.3 + 20);
    EXPECT_EQ(made->customSwitch()->subviews()[0], made->onButton());
}

TEST_F(SwitchFixture, ATapMovesTheButtonsAndTellsTheDelegate)
{
    auto animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    auto made = placed(0, 0);
    EXPECT_EQ(made->translation(), 22);
    // Drops whatever was reported during setup, so that the list holds the tap's report alone.
    delegate->heard.clear();

    testsupport::TouchDriver fingers(window);
    fingers.tap({ 120, 109 });
    EXPECT_EQ(made->status(), 1u);
    // The translation has its final value at once, while the animation still has 0.2 seconds to
    // run.
    EXPECT_EQ(made->translation(), 0);
    EXPECT_EQ(delegate->heard, (std::vector<uint64_t> { 1 }));
    const auto* move = animations->lastChange(made->onButton().get(), "transform");
    ASSERT_TRUE(move);
    EXPECT_EQ(move->duration, 0.2);
    // The first subview is the rearmost: after switching on, the off button lies behind the on
    // button.
    EXPECT_EQ(made->customSwitch()->subviews()[0], made->offButton());

    process.advance(0.2);
    fingers.tap({ 120, 109 });
    EXPECT_EQ(made->status(), 0u);
    EXPECT_EQ(made->translation(), 22);
    EXPECT_EQ(delegate->heard, (std::vector<uint64_t> { 1, 0 }));
}

TEST_F(SwitchFixture, RestsWhereItsArrangementAndStatusSay)
{
    struct Case {
        uint64_t arrange, status;
        double translation;
    };
    // The translation is 22 when arrangement and status are equal, and 0 when they differ.
    for (const Case c : { Case { 0, 0, 22 }, Case { 0, 1, 0 }, Case { 1, 0, 0 }, Case { 1, 1, 22 } }) {
        auto made = placed(c.arrange, c.status);
        EXPECT_EQ(made->translation(), c.translation) << c.arrange << c.status;
        EXPECT_EQ(made->offButton()->transform().tx, c.translation);
        // Every case uses the same place in the window, so the old switch goes before the next one
        // comes.
        made->removeFromSuperview();
    }
}

TEST_F(SwitchFixture, ADragPastHalfTheTravelSwitchesAndAShortOneFallsBack)
{
    auto made = placed(0, 1); // rests at 0
    ASSERT_EQ(made->translation(), 0);
    delegate->heard.clear();

    testsupport::TouchDriver fingers(window);
    // The drag covers 121 - 105 = 16 points, more than half of the 22-point travel, which is 11.
    fingers.pan({ 105, 109 }, { 121, 109 });
    EXPECT_EQ(made->status(), 0u);
    EXPECT_EQ(made->translation(), 22);
    EXPECT_EQ(delegate->heard, (std::vector<uint64_t> { 0 }));
    process.advance(0.2);

    // Leftward from 22 by 14 pt: the 16 pt where the last drag ended count against it, so it
    // falls back; it ended at 0 (a leftward drag jumps there), so 12 pt are enough next time.
    fingers.pan({ 135, 109 }, { 121, 109 });
    EXPECT_EQ(made->status(), 0u);
    EXPECT_EQ(made->translation(), 22);
    EXPECT_EQ(made->currentTranslationX(), 0);
    process.advance(0.2);
    // This drag starts from 22 with nothing left over: 22 - 12 = 10, below the halfway mark of 11,
    // so it switches.
    fingers.pan({ 135, 109 }, { 123, 109 });
    EXPECT_EQ(made->status(), 1u);
    EXPECT_EQ(made->translation(), 0);
}

TEST(CustomSwitch, BuiltInCodeKeepsTheOffButtonBesideTheOnButton)
{
    auto made = CustomSwitch::withImages(ui::Image::named("push_open"), ui::Image::named("push_close"), 1);
    EXPECT_EQ(made->arrange(), 0u);
    EXPECT_EQ(made->customSwitch()->backgroundColor(), ui::Color::redColor());
    EXPECT_EQ(made->onButton()->frame(), (ui::Rect { 0, 0, 40, 18 }));
    // Built in code, the off button starts 22 points to the right without the 0.3-point offsets of
    // the layout version.
    EXPECT_EQ(made->offButton()->frame(), (ui::Rect { 22, 0, 40, 18 }));
    EXPECT_TRUE(made->onButton()->gestureRecognizers().empty());
    EXPECT_EQ(made->offButton()->gestureRecognizers().size(), 1u);
    // Called directly, the click handler changes the status without a window or a touch.
    made->switchBtnClicked();
    EXPECT_EQ(made->status(), 1u);
}

}
