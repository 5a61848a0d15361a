/*
 * Drives view controllers through loading, root changes, presentation, containment, tab switches
 * and rotation, and compares what they report with expected sequences. The fixture's controllers
 * write their appearance callbacks into one shared journal, so the order between different
 * controllers can be checked and not just the calls of one. Taking the journal's lines also
 * empties it, so a test takes after its setup and then sees just what the next step caused. Time
 * is the test process's clock: animated transitions and completions move on when a test advances
 * it or runs it until idle.
 */
#include "platform/ui/Application.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/GeometryPrinting.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RecordingController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

using namespace ui;
using Lines = std::vector<std::string>;

namespace {

// The process is declared first because members are built in order and destroyed in reverse, so it
// exists before the window and outlives it. The window is shown in the constructor, which is why
// setting a root controller in a test brings appearance calls at once.
struct ControllerFixture : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<Window> window = std::make_shared<Window>();

    ControllerFixture() { window->makeKeyAndVisible(); }

    // The name becomes the prefix of the controller's journal lines, as in "A willAppear"; an
    // asterisk at the end of a line marks an animated transition.
    std::shared_ptr<RecordingController> make(std::string name) { return std::make_shared<RecordingController>(std::move(name), journal); }
};

// A controller with a view of its own making.
class LabelledController : public RecordingController {
public:
    using RecordingController::RecordingController;
    std::shared_ptr<View> made = std::make_shared<View>(Rect(0, 0, 10, 10));

protected:
    // Runs on the first access to the view. Setting the view from here still counts as loading, so
    // the load count goes to 1, unlike a view handed in from outside.
    void loadView() override { setView(made); }
};

// Records the parent moves it hears.
class MovingController : public ViewController {
public:
    // Keeps whether there was a parent, not which one: a null parent is written as "(none)".
    std::vector<std::string> moves;
    void willMoveToParentViewController(ViewController* parent) override { moves.push_back(parent ? "will" : "will(none)"); }
    void didMoveToParentViewController(ViewController* parent) override { moves.push_back(parent ? "did" : "did(none)"); }
};

}

TEST_F(ControllerFixture, LoadsItsViewOnceOnFirstAccess)
{
    auto plain = make("A");
    // Has to be asked before view(), since that call is what loads the view.
    EXPECT_FALSE(plain->isViewLoaded());
    EXPECT_EQ(plain->loadCount, 0);
    auto view = plain->view();
    EXPECT_TRUE(plain->isViewLoaded());
    EXPECT_EQ(plain->loadCount, 1);
    // A controller that makes no view of its own gets one as large as the main screen.
    EXPECT_EQ(view->frame(), Screen::main().bounds());
    EXPECT_EQ(plain->view(), view);
    EXPECT_EQ(plain->loadCount, 1);

    auto custom = std::make_shared<LabelledController>("B", journal);
    EXPECT_EQ(custom->view(), custom->made);
    EXPECT_EQ(custom->loadCount, 1);
    // A view set from outside is not "loaded": viewDidLoad does not run for it.
    auto given = make("C");
    given->setView(std::make_shared<View>());
    given->view();
    EXPECT_EQ(given->loadCount, 0);
}

TEST_F(ControllerFixture, WindowRootChangeCallsAppearanceInThePlatformsOrder)
{
    auto a = make("A");
    auto b = make("B");
    window->setRootViewController(a);
    EXPECT_EQ(journal->take(), (Lines { "A willAppear", "A didAppear" }));
    EXPECT_EQ(a->view()->superview(), window);
    EXPECT_EQ(a->view()->frame(), window->bounds());

    window->setRootViewController(b);
    // Both "will" calls come before both "did" calls, and in each pair the controller that leaves
    // is told first.
    EXPECT_EQ(journal->take(), (Lines { "A willDisappear", "B willAppear", "A didDisappear", "B didAppear" }));
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_EQ(b->view()->superview(), window);

    // A hidden window's root appears when the window is shown, and goes when it is hidden.
    auto hidden = std::make_shared<Window>();
    auto c = make("C");
    hidden->setRootViewController(c);
    // Having a root is not enough for it to appear: its window has not been shown yet.
    EXPECT_TRUE(journal->take().empty());
    hidden->makeKeyAndVisible();
    EXPECT_EQ(journal->take(), (Lines { "C willAppear", "C didAppear" }));
    hidden->setHidden(true);
    EXPECT_EQ(journal->take(), (Lines { "C willDisappear", "C didDisappear" }));
}

TEST_F(ControllerFixture, PresentAndDismissEndOnTheClockInThePlatformsOrder)
{
    auto a = make("A");
    auto b = make("B");
    window->setRootViewController(a);
    // Throws away the root's own appearance lines, so that the checks below see the presentation
    // alone.
    journal->take();

    std::vector<std::string> done;
    a->presentViewController(b, true, [&] { done.push_back("presented"); });
    EXPECT_EQ(journal->take(), (Lines { "A willDisappear*", "B willAppear*" }));
    // The two controllers are linked, and the new view is in the window at its full size, as soon
    // as the call returns; the "did" calls and the completion wait for the end of the animation.
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(b->presentingViewController(), a);
    EXPECT_EQ(b->view()->superview(), window);
    EXPECT_EQ(b->view()->frame(), window->bounds());
    // Stops 0.01 short of the end to show that nothing is reported early; the remaining 0.01 then
    // brings the "did" calls and the completion together.
    process.advance(ViewController::presentationDuration - 0.01);
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_TRUE(done.empty());
    process.advance(0.01);
    // Here the arriving controller gets its "did" call first, the reverse of a root change or a
    // tab switch.
    EXPECT_EQ(journal->take(), (Lines { "B didAppear*", "A didDisappear*" }));
    EXPECT_EQ(done, (Lines { "presented" }));

    // Called on the presented controller itself, which closes its own presentation. The link from
    // the presenter is cut at once, while the view stays in the window until the animation is
    // over.
    b->dismissViewControllerAnimated(true, [&] { done.push_back("dismissed"); });
    EXPECT_EQ(journal->take(), (Lines { "B willDisappear*", "A willAppear*" }));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->view()->superview(), window); // still sliding away
    process.advance(ViewController::presentationDuration);
    EXPECT_EQ(journal->take(), (Lines { "A didAppear*", "B didDisappear*" }));
    EXPECT_EQ(b->view()->superview(), nullptr);
    EXPECT_EQ(done, (Lines { "presented", "dismissed" }));

    // Without animation the calls come at once; the completion still waits for the process.
    a->presentViewController(b, false, [&] { done.push_back("again"); });
    EXPECT_EQ(journal->take(), (Lines { "A willDisappear", "B willAppear", "B didAppear", "A didDisappear" }));
    // Still the two entries from before: the completion is queued even though all four appearance
    // calls have already been made.
    EXPECT_EQ(done.size(), 2u);
    process.runUntilIdle();
    EXPECT_EQ(done.back(), "again");
}

TEST_F(ControllerFixture, PresentationGoesThroughTheRootAndIsDismissedFromInside)
{
    auto screen = make("S");
    auto navigation = std::make_shared<NavigationController>(screen);
    window->setRootViewController(navigation);
    auto inner = make("I");
    auto presented = std::make_shared<NavigationController>(inner);

    // The screen sits inside a navigation controller, so the presentation is made by the outermost
    // controller. Asking either of them for the presented controller gives the same answer.
    screen->presentViewController(presented, false);
    EXPECT_EQ(navigation->presentedViewController(), presented);
    EXPECT_EQ(screen->presentedViewController(), presented);
    // The lookup climbs too: the inner screen was not presented itself, but the stack around it
    // was.
    EXPECT_EQ(inner->presentingViewController(), navigation);
    EXPECT_EQ(navigation->visibleViewController(), presented);

    // A screen inside the presented stack closes the whole presentation.
    inner->dismissViewControllerAnimated(false);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(presented->view()->superview(), nullptr);
    // The screen under the presentation gets its appearance back through its navigation
    // controller, not by a call of its own.
    EXPECT_EQ(screen->appearanceState(), AppearanceState::Appeared);
    EXPECT_EQ(inner->appearanceState(), AppearanceState::Disappeared);
}

TEST_F(ControllerFixture, RefusedPresentationsAndEmptyDismissalsDoNothing)
{
    auto a = make("A");
    window->setRootViewController(a);
    auto b = make("B");
    auto c = make("C");
    int completions = 0;
    a->presentViewController(b, false);
    journal->take();

    // A refused presentation drops its completion as well, so a caller can't rely on the
    // completion being run.
    a->presentViewController(c, false, [&] { ++completions; }); // already presenting
    b->dismissViewControllerAnimated(false);
    b->dismissViewControllerAnimated(false, [&] { ++completions; }); // nothing left to dismiss
    auto parent = make("P");
    auto child = make("Q");
    parent->addChildViewController(child);
    a->presentViewController(child, false, [&] { ++completions; }); // has a parent
    // Completions are run later even without animation, so the clock must move before a count of 0
    // proves anything.
    process.advance(5);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(c->presentingViewController(), nullptr);
    // The one thing that happened is the first dismissal of B; the refused calls left no lines.
    EXPECT_EQ(journal->take(), (Lines { "B willDisappear", "A willAppear", "A didAppear", "B didDisappear" }));
}

TEST_F(ControllerFixture, ManualAppearanceTransitionsPairUpAndReachChildrenOnScreen)
{
    auto parent = make("P");
    auto shown = make("C");
    auto offscreen = make("D");
    parent->addChildViewController(shown);
    parent->addChildViewController(offscreen);
    // Puts just one child's view into the parent's. The other child has the same parent but no
    // place in its view, so no transition reaches it.
    parent->view()->addSubview(shown->view());

    parent->endAppearanceTransition(); // nothing begun
    parent->beginAppearanceTransition(true, true);
    parent->beginAppearanceTransition(true, true); // already appearing
    // One line for each controller in spite of two begins: a begin in the direction already under
    // way is ignored. The second end below is ignored likewise, as nothing is open by then.
    EXPECT_EQ(journal->take(), (Lines { "P willAppear*", "C willAppear*" }));
    parent->endAppearanceTransition();
    parent->endAppearanceTransition();
    EXPECT_EQ(journal->take(), (Lines { "P didAppear*", "C didAppear*" }));
    EXPECT_EQ(parent->appearanceState(), AppearanceState::Appeared);

    // Leaving half way: will-appear can be followed by will-disappear.
    parent->beginAppearanceTransition(false, false);
    parent->endAppearanceTransition();
    parent->beginAppearanceTransition(true, false);
    // Turns round an appearance that was never ended. The single end that follows closes the
    // disappearance, so the journal has a "willAppear" with no "didAppear" after it.
    parent->beginAppearanceTransition(false, false);
    parent->endAppearanceTransition();
    EXPECT_EQ(journal->take(), (Lines { "P willDisappear", "C willDisappear", "P didDisappear", "C didDisappear", "P willAppear",
                                   "C willAppear", "P willDisappear", "C willDisappear", "P didDisappear", "C didDisappear" }));
    EXPECT_EQ(offscreen->appearanceState(), AppearanceState::Disappeared);
}

TEST_F(ControllerFixture, ChildrenKnowTheirParentsAndTheContainersAboveThem)
{
    auto parent = std::make_shared<ViewController>();
    auto other = std::make_shared<ViewController>();
    auto child = std::make_shared<MovingController>();
    parent->addChildViewController(child);
    EXPECT_EQ(child->parentViewController(), parent);
    other->addChildViewController(child); // moves
    // Adding tells the child "will" but not "did", which is left to the container. The move to a
    // second parent first removes the child from the old one, hence the "did(none)" between the
    // two "will" entries.
    EXPECT_EQ(child->moves, (Lines { "will", "did(none)", "will" }));
    EXPECT_TRUE(parent->childViewControllers().empty());
    EXPECT_EQ(other->childViewControllers().size(), 1u);
    // Accepting this would make a loop of parents, and lookups that climb from child to parent
    // would have no end.
    child->addChildViewController(other); // its own ancestor: refused
    EXPECT_EQ(other->parentViewController(), nullptr);
    child->removeFromParentViewController();
    EXPECT_EQ(child->moves.back(), "did(none)");
    EXPECT_EQ(child->parentViewController(), nullptr);

    auto screen = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(screen);
    auto tabs = std::make_shared<TabBarController>(std::vector<std::shared_ptr<ViewController>> { navigation });
    auto drawer = std::make_shared<DrawerController>(tabs, nullptr, nullptr);
    // Each lookup climbs the parents, here from screen to navigation to tabs to drawer, until it
    // meets a container of the wanted kind.
    EXPECT_EQ(screen->navigationController(), navigation);
    EXPECT_EQ(screen->tabBarController(), tabs);
    EXPECT_EQ(screen->drawerController(), drawer);
    // The search starts at the parent, so a navigation controller does not find itself.
    EXPECT_EQ(navigation->navigationController(), nullptr);
    EXPECT_EQ(tabs->drawerController(), drawer);

    // Drops the last owner. The drawer dies even though its child still points up to it, so a
    // child's link to its parent must not own the parent.
    drawer.reset();
    EXPECT_EQ(tabs->parentViewController(), nullptr); // the parent let go of it when it died
}

TEST_F(ControllerFixture, NavigationItemCarriesTitleBackButtonAndBarItems)
{
    auto screen = std::make_shared<ViewController>();
    screen->setTitle("新闻");
    const auto& item = screen->navigationItem();
    EXPECT_EQ(item->title(), "新闻");
    // The item is made once and kept, so changes made through one reference show in the next.
    EXPECT_EQ(screen->navigationItem(), item);
    item->setHidesBackButton(true);
    EXPECT_TRUE(screen->navigationItem()->hidesBackButton());

    int taps = 0;
    auto back = BarButtonItem::withCustomView(std::make_shared<View>(Rect(0, 0, 30, 30)));
    item->setLeftBarButtonItems({ BarButtonItem::fixedSpace(-10), back });
    EXPECT_EQ(item->leftBarButtonItems().size(), 2u);
    // The singular getter gives the first of the list, which here is the spacer and not the back
    // button. Its negative width is kept as given.
    EXPECT_EQ(item->leftBarButtonItem()->kind(), BarButtonItem::Kind::FixedSpace);
    EXPECT_EQ(item->leftBarButtonItem()->width(), -10);
    EXPECT_EQ(item->leftBarButtonItems()[1]->customView()->frame().size, Size(30, 30));

    auto done = BarButtonItem::withTitle("完成", [&] { ++taps; });
    item->setRightBarButtonItem(done);
    item->rightBarButtonItem()->tap();
    done->setEnabled(false);
    done->tap();
    // The first tap ran the action; the second came after the item was disabled and did nothing.
    EXPECT_EQ(taps, 1);
    item->setRightBarButtonItem(nullptr);
    EXPECT_TRUE(item->rightBarButtonItems().empty());
}

TEST_F(ControllerFixture, TabSwitchCallsAppearanceInThePlatformsOrder)
{
    auto a = make("A");
    auto b = make("B");
    auto tabs = std::make_shared<TabBarController>(std::vector<std::shared_ptr<ViewController>> { a, b, nullptr, a });
    // Four entries went in: the null and the repeated controller are dropped, which leaves A and
    // B.
    ASSERT_EQ(tabs->viewControllers().size(), 2u);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    window->setRootViewController(tabs);
    EXPECT_EQ(journal->take(), (Lines { "A willAppear", "A didAppear" }));
    EXPECT_FALSE(b->isViewLoaded()); // a tab not shown is not loaded

    tabs->setSelectedIndex(1);
    EXPECT_EQ(journal->take(), (Lines { "A willDisappear", "B willAppear", "A didDisappear", "B didAppear" }));
    EXPECT_EQ(tabs->selectedViewController(), b);
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_TRUE(b->view()->isDescendantOf(tabs->view().get()));
    // The selected view fills the whole container, so the tab bar lies over its bottom edge and
    // does not shorten it.
    EXPECT_EQ(b->view()->frame(), tabs->view()->bounds());

    tabs->setSelectedIndex(1);
    tabs->setSelectedIndex(7);
    tabs->setSelectedViewController(make("stranger"));
    // Selecting the current tab, an index past the end or a controller that is not a tab changes
    // nothing and makes no appearance calls.
    EXPECT_TRUE(journal->take().empty());
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    tabs->setSelectedViewController(a);
    EXPECT_EQ(journal->take(), (Lines { "B willDisappear", "A willAppear", "B didDisappear", "A didAppear" }));

    // The tab bar lies along the bottom; the app may hide it.
    EXPECT_EQ(tabs->tabBar()->frame(), Rect(0, 568 - TabBar::height, 320, TabBar::height));
    EXPECT_EQ(tabs->tabBar()->superview(), tabs->view());
    tabs->tabBar()->setHidden(true);
    EXPECT_TRUE(tabs->tabBar()->isHidden());

    // Dropping the shown tab moves the selection to the first one left.
    tabs->setViewControllers({ b });
    EXPECT_EQ(journal->take(), (Lines { "A willDisappear", "B willAppear", "A didDisappear", "B didAppear" }));
    EXPECT_EQ(a->parentViewController(), nullptr);
    tabs->setViewControllers({});
    // With no tabs left the index is a special value, so check for it before using the index on
    // the list.
    EXPECT_EQ(tabs->selectedIndex(), TabBarController::noSelection);
    EXPECT_EQ(tabs->selectedViewController(), nullptr);
}

TEST_F(ControllerFixture, TheInterfaceTurnsWithTheDeviceOnlyAsTheRootControllerAllows)
{
    // Lets the test change both answers between turns; the application asks for them when the
    // device orientation is set.
    class Turning : public ViewController {
    public:
        bool autorotates = true;
        unsigned supported = InterfaceOrientationMaskAllButUpsideDown;
        bool shouldAutorotate() const override { return autorotates; }
        unsigned supportedInterfaceOrientations() const override { return supported; }
    };
    auto root = std::make_shared<Turning>();
    auto strip = std::make_shared<View>(Rect(0, 0, 320, 20));
    // Makes the strip follow the root's width, so its width of 320 or 568 shows whether the root
    // was laid out again.
    strip->setAutoresizingMask(FlexibleWidth);
    root->view()->addSubview(strip);
    window->setRootViewController(root);
    auto& app = Application::shared();
    const Rect screen = window->bounds();
    auto standsUpright = [&] {
        EXPECT_EQ(app.statusBarOrientation(), InterfaceOrientation::Portrait);
        EXPECT_TRUE(root->view()->transform().isIdentity());
        EXPECT_EQ(root->view()->frame(), screen);
        EXPECT_EQ(strip->frame().width(), 320);
    };

    // A root that refuses, or does not support the orientation, keeps the interface upright.
    root->autorotates = false;
    app.setDeviceOrientation(InterfaceOrientation::LandscapeLeft);
    // The device's orientation is recorded even when the interface refuses to follow it.
    EXPECT_EQ(app.deviceOrientation(), InterfaceOrientation::LandscapeLeft);
    standsUpright();
    root->autorotates = true;
    root->supported = InterfaceOrientationMaskPortrait;
    app.setDeviceOrientation(InterfaceOrientation::LandscapeRight);
    standsUpright();

    // One that allows it is turned a quarter in the window and laid out across its width.
    root->supported = InterfaceOrientationMaskAllButUpsideDown;
    // The device was already set to this orientation when the root refused it, so setting the same
    // value again must ask the root anew.
    app.setDeviceOrientation(InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(app.statusBarOrientation(), InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(root->view()->bounds().size, Size(568, 320));
    // Bounds are in the root's own turned coordinates, 568 by 320, while the frame is what it
    // covers in the window, still 320 by 568.
    EXPECT_EQ(root->view()->frame(), screen);
    EXPECT_EQ(strip->frame().width(), 568);
    EXPECT_EQ(strip->convertPointTo({ 0, 0 }, nullptr), Point(320, 0)); // the top runs down the right edge
    app.setDeviceOrientation(InterfaceOrientation::LandscapeLeft);
    // Turned the other way, the root's origin lands in the window's bottom left corner and its top
    // runs up the left edge.
    EXPECT_EQ(strip->convertPointTo({ 0, 0 }, nullptr), Point(0, 568));
    app.setDeviceOrientation(InterfaceOrientation::PortraitUpsideDown); // not supported: stays
    // An unsupported orientation keeps the last accepted one and does not fall back to portrait.
    EXPECT_EQ(app.statusBarOrientation(), InterfaceOrientation::LandscapeLeft);

    app.setDeviceOrientation(InterfaceOrientation::Portrait);
    standsUpright();
}
