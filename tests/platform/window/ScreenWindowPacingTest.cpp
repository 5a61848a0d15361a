#include "WindowFixture.h"

#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

#include <optional>

namespace {

// The window over a plain window of the app's, in a process whose clock the test moves: the
// frames' times are that clock's, and the test asks for frames as often as a busy loop would.
class ScreenWindowPacingTest : public ScreenWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_display) << s_error;
        process.end();
        paced.emplace();
        std::string error;
        screen = ui::ScreenWindow::open({ .scale = kScale }, &error);
        ASSERT_TRUE(screen) << error;
        screen->attach();
        window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
        window->setBackgroundColor(ui::Color::whiteColor());
        box = std::make_shared<ui::View>(ui::Rect(0, 0, 100, 100));
        box->setBackgroundColor(ui::Color::redColor());
        window->addSubview(box);
        window->makeKeyAndVisible();
        ASSERT_TRUE(screen->drawIfNeeded()) << "the first frame waited";
        interval = screen->frameInterval();
        ASSERT_GT(interval, 0);
        ASSERT_LE(interval, 0.1);
    }
    void TearDown() override
    {
        box.reset();
        window.reset();
        if (screen)
            screen->detach();
        screen.reset();
        paced.reset();
    }

    // The colour the window shows at a point, in points.
    uint32_t shownAt(ui::Point at) const
    {
        auto picture = screen->shownPicture();
        const auto& pixels = picture->pixels();
        const size_t i = (size_t(at.y * kScale) * size_t(picture->pixelWidth()) + size_t(at.x * kScale)) * 4;
        return uint32_t(pixels[i]) << 16 | uint32_t(pixels[i + 1]) << 8 | uint32_t(pixels[i + 2]);
    }

    std::optional<testsupport::TestProcess> paced;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> box;
    double interval { 0 };
};

TEST_F(ScreenWindowPacingTest, DrawsOneFrameARefreshWhileAnAnimationRunsHoweverOftenTheLoopWakes)
{
    const uint64_t before = screen->framesDrawn();
    bool ended = false;
    ui::View::animate(1.0, [&] { box->setCenter({ 250, 500 }); }, [&](bool) { ended = true; });
    // The loop woken eight times a refresh (input, other threads' posts, a walk's driving), the
    // window asked for a frame at each wake and again after its input.
    const int wakes = int(std::ceil(1.2 / interval)) * 8;
    for (int i = 0; i < wakes; ++i) {
        paced->advance(interval / 8);
        screen->drawIfNeeded();
        screen->drawIfNeeded();
    }
    EXPECT_TRUE(ended) << "the animation's completion did not come";
    const double frames = double(screen->framesDrawn() - before);
    const double refreshes = 1.2 / interval;
    EXPECT_LE(frames, refreshes + 1) << "more frames than the display shows";
    // Every refresh of the second the animation ran drew its frame, and one more put the box at its end.
    EXPECT_GE(frames, 1.0 / interval - 1) << "frames were lost";
    EXPECT_EQ(shownAt({ 250, 500 }), 0xFF0000u) << "the last frame is not at the animation's end";
}

TEST_F(ScreenWindowPacingTest, AChangeAfterARestIsDrawnAtOnceAndOneWithinARefreshAtTheNext)
{
    paced->advance(1.0);
    box->setBackgroundColor(ui::Color::blueColor());
    EXPECT_TRUE(screen->drawIfNeeded()) << "a change after a rest waited";
    EXPECT_EQ(shownAt({ 50, 50 }), 0x0000FFu);
    const uint64_t frames = screen->framesDrawn();

    // A change within the same refresh waits for the next one, and is drawn then.
    box->setBackgroundColor(ui::Color::greenColor());
    EXPECT_FALSE(screen->drawIfNeeded());
    paced->advance(interval / 2);
    EXPECT_FALSE(screen->drawIfNeeded());
    EXPECT_EQ(screen->framesDrawn(), frames) << "two frames within one refresh";
    paced->advance(interval / 2);
    EXPECT_TRUE(screen->drawIfNeeded()) << "the change held back was not drawn at the next refresh";
    EXPECT_EQ(shownAt({ 50, 50 }), 0x00FF00u);
}

}
