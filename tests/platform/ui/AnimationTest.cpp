/*
 * Checks when animations change their views, when their completions fire and what an installed
 * observer is told of them. A view's changes apply inside the `animate` call, while completions
 * wait for the process's loop and run as the test advances its clock. The recorder logs an entry
 * for each animation as it is made, and entries stay after the animation has ended. Layer
 * animations are held by key for their duration and show up in the same recorder. The last test
 * covers the notifications the application posts as its state changes.
 */
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationNotifications.h"
#include "platform/ui/View.h"
#include "platform/ui/GeometryPrinting.h"
#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {

struct AnimationFixture : ::testing::Test {
    // Must come before the recorder, which installs itself on the current process as the next
    // member is built.
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
};

}

TEST_F(AnimationFixture, ChangesApplyAtOnceAndCompletionsFireAtTheirTimes)
{
    auto view = std::make_shared<View>(Rect(0, 0, 100, 100));
    std::vector<std::string> fired;
    // An unfinished end would be recorded as "fade?", so the lists below also check the flag.
    View::animate(0.3, [&] { view->setAlpha(0); }, [&](bool finished) { fired.push_back(finished ? "fade" : "fade?"); });
    EXPECT_EQ(view->alpha(), 0);
    View::animate(0.5, 1.0, AnimationCurveLinear, [&] { view->setFrame({ 0, 0, 50, 50 }); },
        [&](bool) { fired.push_back("move"); });
    EXPECT_EQ(view->frame(), Rect(0, 0, 50, 50));
    // With no duration the completion still waits for a turn of the loop, and it comes ahead of
    // the others, which need the clock to move.
    View::animate(0, [&] { view->setCenter({ 10, 10 }); }, [&](bool) { fired.push_back("now"); });
    View::animate(0.1, 0, AnimationRepeat | AnimationCurveLinear, [] {}, [&](bool) { fired.push_back("repeat"); });
    EXPECT_TRUE(fired.empty()); // never inside the call

    process.runUntilIdle();
    EXPECT_EQ(fired, (std::vector<std::string> { "now" }));
    // Stops just short of 0.3, so that the next hundredth shows the completion comes neither early
    // nor late.
    process.advance(0.29);
    EXPECT_EQ(fired.size(), 1u);
    process.advance(0.01);
    EXPECT_EQ(fired, (std::vector<std::string> { "now", "fade" }));
    process.advance(1.19); // delay + duration = 1.5
    EXPECT_EQ(fired.size(), 2u);
    process.advance(0.01);
    EXPECT_EQ(fired, (std::vector<std::string> { "now", "fade", "move" })); // the repeating one never ends
}

TEST_F(AnimationFixture, ChainedAnimationsRunOneAfterAnother)
{
    // As a turning loader does: each quarter turn starts the next when it ends.
    auto circle = std::make_shared<View>(Rect(0, 0, 38, 38));
    int turns = 0;
    // Captures itself by reference, so it has to stay in scope for as long as the loop may still
    // run a completion.
    std::function<void()> turn = [&] {
        View::animate(0.3, 0, AnimationCurveLinear, [&] { circle->setTransform(AffineTransform::makeRotation(++turns)); },
            [&](bool) {
                if (turns < 4)
                    turn();
            });
    };
    turn();
    // One advance has to run completions that are added while it is under way, each at its own
    // time: turns end at 0.3, 0.6 and 0.9, and the last of these starts the fourth turn. That one
    // ends at 1.2, finds `turns` at 4 and starts no more.
    process.advance(0.9);
    EXPECT_EQ(turns, 4);
    process.advance(10);
    EXPECT_EQ(turns, 4);
    EXPECT_EQ(animations->entries().size(), 4u);
    EXPECT_DOUBLE_EQ(animations->entries().back().startTime, 0.9);
}

TEST_F(AnimationFixture, LogTellsWhichPropertiesOfWhichViewsEachAnimationChanged)
{
    auto backdrop = std::make_shared<View>(Rect(0, 0, 320, 568));
    auto panel = std::make_shared<View>(Rect(0, 568, 320, 200));
    View::animate(0.3, 0, AnimationCurveEaseInOut, [&] {
        backdrop->setAlpha(0);
        panel->setFrame({ 0, 368, 320, 200 });
        // A nested animation keeps its own changes.
        View::animate(0.1, [&] { panel->setBackgroundColor(Color::redColor()); });
    });
    panel->setAlpha(0.5); // outside any animation: not logged

    auto& log = *animations;
    // One entry for the outer animation and one for the nested, however many views each changes.
    ASSERT_EQ(log.entries().size(), 2u);
    const auto* fade = log.lastChange(backdrop.get(), "alpha");
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration, 0.3);
    EXPECT_EQ(fade->options, AnimationCurveEaseInOut);
    // Found through the backdrop, yet it also knows the panel: one entry covers both views.
    EXPECT_TRUE(fade->changed(panel.get(), "frame"));
    EXPECT_FALSE(fade->changed(panel.get(), "backgroundColor"));
    EXPECT_DOUBLE_EQ(log.lastChange(panel.get(), "backgroundColor")->duration, 0.1);
    EXPECT_EQ(log.lastChange(panel.get(), "alpha"), nullptr);
}

TEST_F(AnimationFixture, LayerKeepsAnimationsByKeyForTheirDuration)
{
    auto window = std::make_shared<View>(Rect(0, 0, 320, 568));
    auto& layer = window->layer();
    layer.addAnimation(Transition { "pageFade", TransitionFade, 0.5, TimingFunction::easeInEaseOut() }, "animation");
    BasicAnimation bounce { "transform.scale", 1.5, 1.0, 0.2, TimingFunction::controlPoints(0.4, 1.3, 1.0, 1.0) };
    layer.addAnimation(bounce, "bounceAnimation");
    EXPECT_EQ(layer.animationKeys(), (std::vector<std::string> { "animation", "bounceAnimation" }));
    const auto* kept = layer.animationForKey("animation");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::get<Transition>(*kept).type, "pageFade");

    // The bounce's 0.2 is over, while the transition's 0.5 is not.
    process.advance(0.2);
    EXPECT_EQ(layer.animationForKey("bounceAnimation"), nullptr);
    EXPECT_NE(layer.animationForKey("animation"), nullptr);

    // The same key again replaces the transition and starts its time afresh.
    layer.addAnimation(Transition { TransitionMoveIn, TransitionFromBottom, 0.5, {} }, "animation");
    // The first transition was due to go at 0.5 and its replacement, added at 0.2, at 0.7. At 0.6
    // the key must still be there, so the first one's removal may not take the second with it.
    process.advance(0.4); // 0.6 after the first one
    ASSERT_NE(layer.animationForKey("animation"), nullptr);
    EXPECT_EQ(std::get<Transition>(*layer.animationForKey("animation")).subtype, TransitionFromBottom);
    process.advance(0.1);
    EXPECT_EQ(layer.animationForKey("animation"), nullptr);

    // Everything is in the log, with the view whose layer it ran on.
    const auto* logged = animations->lastLayerAnimation(window.get(), "bounceAnimation");
    ASSERT_NE(logged, nullptr);
    EXPECT_EQ(logged->keyPath, "transform.scale");
    EXPECT_EQ(logged->fromValue, AnimationValue(1.5));
    EXPECT_EQ(logged->timing, TimingFunction::controlPoints(0.4, 1.3, 1.0, 1.0));
    // The key was used twice, and the later use is the one returned, with its own start at 0.2.
    const auto* moveIn = animations->lastLayerAnimation(window.get(), "animation");
    EXPECT_EQ(moveIn->type, TransitionMoveIn);
    EXPECT_DOUBLE_EQ(moveIn->startTime, 0.2);

    // A view that goes away takes its pending removals with it.
    layer.addAnimation(bounce, "late");
    // The last owner goes, so `layer` refers to nothing from here on. The clock then passes the
    // bounce's 0.2, when its removal would have been due.
    window.reset();
    process.advance(1);
}

TEST(AnimationWithoutObserver, AnimatingManyTimesKeepsNothing)
{
    // A plain process without the fixture, since the fixture would install a recorder.
    testsupport::TestProcess process;
    auto view = std::make_shared<View>(Rect(0, 0, 100, 100));
    for (int i = 0; i < 1000; ++i) {
        View::animate(0.3, [&] { view->setAlpha(i % 2); });
        view->layer().addAnimation(BasicAnimation { "opacity", 0.0, 1.0, 0.3, {} }, "fade");
    }
    EXPECT_EQ(AnimationObserver::installed(), nullptr);
    // Looked up after `installed()`, so it also shows that asking for the observer does not create
    // one.
    EXPECT_EQ(process.context().existingService<AnimationObserver>(), nullptr);

    // One installed now hears of what comes after it only, and nothing once taken off.
    auto animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    View::animate(0.3, [&] { view->setAlpha(1); });
    AnimationObserver::install(nullptr);
    View::animate(0.3, [&] { view->setAlpha(0); });
    ASSERT_EQ(animations->entries().size(), 1u);
    // The loop's last pass, with i at 999, had already left alpha at 1, so setting a property
    // counts as a change even when its value stays the same.
    EXPECT_TRUE(animations->entries()[0].changed(view.get(), "alpha"));
}

TEST_F(AnimationFixture, ApplicationStateChangesPostThePlatformsNotificationsInOrder)
{
    std::vector<std::string> posted;
    // Stands for the observation's owner; declared after `posted`, it goes first, so nothing is
    // written to a vector that is gone.
    auto observing = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserver(observing, "", nullptr,
        [&](const base::Notification& n) { posted.push_back(n.name); });
    auto& app = Application::shared();
    EXPECT_EQ(app.applicationState(), ApplicationState::Inactive);
    app.setApplicationState(ApplicationState::Active);
    app.setApplicationState(ApplicationState::Active);
    app.setApplicationState(ApplicationState::Background);
    app.setApplicationState(ApplicationState::Active);
    // The second Active changes nothing and posts nothing. Going to the background passes through
    // resigning active, and coming back posts two again: 1 + 2 + 2 = 5.
    EXPECT_EQ(posted,
        (std::vector<std::string> { ApplicationDidBecomeActiveNotification, ApplicationWillResignActiveNotification,
            ApplicationDidEnterBackgroundNotification, ApplicationWillEnterForegroundNotification,
            ApplicationDidBecomeActiveNotification }));
}
