/*
 * Checks how a base screen builds its bars and how it changes its surroundings as screens come and
 * go. The first tests call the static decision functions with plain values; the bar tests then
 * build a screen under a chosen system version and compare the resulting views. The fixture tests
 * push and pop screens on a shared navigation controller inside a drawer, and read the gesture
 * mask, the drag-back pan and the status bar style after each move. The last test posts
 * notifications to show that a screen's observations end when it goes off screen.
 */
#include "CentreFixture.h"

#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>

namespace {

// Counts by dynamic type, so subclasses of the pan recognizer count too and other recognizers do
// not. The navigation view can carry pans of its own, so callers compare against a baseline count,
// not against zero or one.
size_t panCount(const ui::View& view)
{
    return size_t(std::count_if(view.gestureRecognizers().begin(), view.gestureRecognizers().end(),
        [](const auto& r) { return std::dynamic_pointer_cast<ui::PanGestureRecognizer>(r) != nullptr; }));
}

// A missing view yields a rectangle of -1s, which no laid-out view here has, so one EXPECT_EQ can
// cover both "has this frame" and "does not exist" without dereferencing null.
ui::Rect frameOf(const std::shared_ptr<ui::View>& view)
{
    return view ? view->frame() : ui::Rect(-1, -1, -1, -1);
}

}

// The base screen in the drawer frame's centre.
class BaseScreen : public CentreFixture { };

TEST(ParentControllerDecisions, TheStatusStripExistsFromSystemVersionSeven)
{
    // "10.3" is the telling row: compared as text it sorts before "7", so it passes only if the
    // major number is read as a number. "7" and "7.1.2" show that the count of dotted parts does
    // not matter.
    const struct {
        const char* version;
        bool strip;
    } cases[] = {
        { "7.0", true }, { "7", true }, { "7.1.2", true }, { "10.3", true },
        { "6.1", false }, { "6.99", false }, { "6.18.44", false }, { "", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParentController::hasStatusStrip(c.version), c.strip) << c.version;
        // The bar starts below a 20 point strip, or at the top edge when there is none.
        EXPECT_EQ(ParentController::barTop(c.strip), c.strip ? 20 : 0) << c.version;
    }
}

TEST(ParentControllerDecisions, OnlyTheHomeScreenOpensTheDrawersAndOnlyOtherScreensDragBack)
{
    // 0x1e is binary 11110: four mask bits set and the lowest one clear. The two halves of the
    // result exclude each other, so a drag never both opens a drawer and goes back.
    EXPECT_EQ(ParentController::gesturesFor(true), (ParentController::Gestures { 0x1e, false }));
    EXPECT_EQ(ParentController::gesturesFor(false), (ParentController::Gestures { 0, true }));
}

TEST(ParentControllerBars, TheHomeStyleBarByTypeAndSystemVersion)
{
    const struct {
        int type;
        const char* version;
        ui::Rect bar;
        // Measured inside the bar, not the screen: the half-point line ends exactly at the bar's
        // bottom, 79.5 + 0.5 = 80 for type 0 and 43.5 + 0.5 = 44 for the others.
        double lineY;
        const char* left;
        const char* right; // null: hidden
        bool logo;
    } cases[] = {
        { 0, "7.0", { 0, 20, 320, 80 }, 79.5, "common_list", "common_paper", true },
        { 1, "7.0", { 0, 20, 320, 44 }, 43.5, "common_back", "common_list", false },
        { 2, "7.0", { 0, 20, 320, 44 }, 43.5, "common_back", nullptr, true },
        { 0, "6.1", { 0, 0, 320, 80 }, 79.5, "common_list", "common_paper", true },
        { 2, "6.1", { 0, 0, 320, 44 }, 43.5, "common_back", nullptr, true },
    };
    for (const auto& c : cases) {
        // Made afresh for each case and before the screen, because the screen reads the system
        // version while it builds its views.
        testsupport::TestProcess process({ .systemVersion = c.version });
        auto screen = std::make_shared<ColourScreen>();
        screen->view();
        screen->showTitleNaviAction(c.type);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " on " << c.version);

        ASSERT_EQ(screen->topTitleView->superview(), screen->view());
        EXPECT_EQ(screen->topTitleView->frame(), c.bar);
        EXPECT_EQ(screen->topTitleView->backgroundColor(), ui::Color::fromRGB255(250, 248, 251));
        // The line has to be the last subview, which draws it above the rest of the bar.
        EXPECT_EQ(screen->topTitleView->subviews().back()->frame(), ui::Rect(0, c.lineY, 320, 0.5));
        EXPECT_EQ(screen->topLogoView->frame(), ui::Rect(105, 0, 110, 44));
        EXPECT_EQ(screen->topLogoView->isHidden(), !c.logo);
        EXPECT_EQ(screen->leftbutton->frame(), ui::Rect(0, 0, 44, 44));
        EXPECT_EQ(screen->leftbutton->image(), ui::Image::named(c.left));
        // Flush with the right edge: 276 + 44 = 320. The frame is the same for all types, even for
        // type 2, where the button is hidden.
        EXPECT_EQ(screen->rightButton->frame(), ui::Rect(276, 0, 44, 44));
        EXPECT_EQ(screen->rightButton->isHidden(), c.right == nullptr);
        if (c.right) {
            EXPECT_EQ(screen->rightButton->image(), ui::Image::named(c.right));
        }

        screen->leftbutton->sendActions(ui::ControlEvent::TouchUpInside);
        // Sent straight to the control, so it arrives even for type 2, whose right button is
        // hidden. The count of one below therefore proves the wiring, once per button, and not
        // that a user could reach it.
        screen->rightButton->sendActions(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(screen->navLefts, 1);
        EXPECT_EQ(screen->navRights, 1);
    }
}

TEST(ParentControllerBars, TheCommonBarAndTheStatusStrip)
{
    for (const char* version : { "7.0", "6.1" }) {
        testsupport::TestProcess process({ .systemVersion = version });
        // Picks the expected values for the run: "7.0" has the status strip and moves the bar down
        // by 20, "6.1" has neither.
        const bool modern = std::string(version) == "7.0";
        auto screen = std::make_shared<ColourScreen>();
        const auto& view = screen->view(); // the base's viewDidLoad runs
        SCOPED_TRACE(version);

        // On 6.1 statusView stays null, which frameOf turns into the -1 rectangle. The checks that
        // dereference the view are kept inside the branch below for the same reason.
        EXPECT_EQ(frameOf(screen->statusView), modern ? ui::Rect(0, 0, 320, 20) : ui::Rect(-1, -1, -1, -1));
        if (modern) {
            EXPECT_TRUE(screen->statusView->isHidden());
            EXPECT_EQ(screen->statusView->backgroundColor(), ui::Color::blackColor());
            EXPECT_FALSE(screen->automaticallyAdjustsScrollViewInsets());
        }

        screen->showCommonNaiviTitleAction();
        const auto& bar = screen->naviTitleView;
        ASSERT_EQ(bar->superview(), view);
        EXPECT_EQ(bar->frame(), ui::Rect(0, modern ? 20 : 0, 320, 44));
        // Here the separator is the first subview, unlike in the home style bar, where it is the
        // last. Reordering the subviews breaks this lookup.
        EXPECT_EQ(bar->subviews().front()->frame(), ui::Rect(0, 43.5, 320, 0.5));
        EXPECT_EQ(bar->subviews().front()->backgroundColor(), ui::Color::fromRGB255(221, 221, 221));
        EXPECT_EQ(screen->titleLabel->frame(), ui::Rect(60, 0, 200, 44));
        EXPECT_EQ(screen->titleLabel->textColor(), ui::Color::fromRGB255(212, 44, 44));
        EXPECT_EQ(screen->titleLabel->font(), ui::Font::systemFont(21));
        EXPECT_EQ(screen->titleLabel->textAlignment(), ui::TextAlignment::Center);
        EXPECT_EQ(screen->leftItemButton->frame(), ui::Rect(0, 0, 44, 44));
        EXPECT_EQ(screen->leftItemButton->image(), ui::Image::named("common_back"));
        // Ends at 230 + 80 = 310, ten points short of the edge, while the button below reaches
        // 320. The two overlap between 276 and 310, and the button starts out hidden.
        EXPECT_EQ(screen->rightLabel->frame(), ui::Rect(230, 0, 80, 44));
        EXPECT_EQ(screen->rightLabel->font(), ui::Font::boldSystemFont(16));
        EXPECT_EQ(screen->rightLabel->textAlignment(), ui::TextAlignment::Right);
        EXPECT_EQ(screen->rightItemButton->frame(), ui::Rect(276, 0, 44, 44));
        EXPECT_TRUE(screen->rightItemButton->isHidden());

        screen->leftItemButton->sendActions(ui::ControlEvent::TouchUpInside);
        // The hidden button is already wired, so a screen that wants it has only to unhide it and
        // handle the action.
        screen->rightItemButton->sendActions(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(screen->backs, 1);
        EXPECT_EQ(screen->rights, 1);
    }
}

TEST(ParentControllerBars, TheBackItemSitsTenPointsIntoTheLeftOfTheNavigationBar)
{
    testsupport::TestProcess process;
    auto screen = std::make_shared<ColourScreen>();
    screen->showBackViewAction();
    const auto& items = screen->navigationItem()->leftBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    // The first item carries no view; it is a spacer whose negative width pulls the button after
    // it ten points towards the edge. The order of the two items matters, since the spacer shifts
    // what follows it.
    EXPECT_EQ(items[0]->width(), -10);
    EXPECT_EQ(items[0]->customView(), nullptr);
    auto button = std::dynamic_pointer_cast<ui::Button>(items[1]->customView());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame(), ui::Rect(0, 0, 30, 30));
    EXPECT_EQ(button->image(), ui::Image::named("common_back"));
    button->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(screen->backs, 1);
}

// Follows one stack through home, second, third, second and home again. Each appearance must set
// the mask and the pan for the screen now on top, whichever way it was reached.
TEST_F(BaseScreen, TheDrawerMaskAndTheDragBackPanFollowTheScreenThatAppearedLast)
{
    const auto& navView = *navigation->view();
    EXPECT_EQ(drawer->openDrawerGestureModeMask(), 0x1eu);
    EXPECT_EQ(navigation->recognizer, nullptr);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    // Taken while home is on top and recognizer is null, so it counts just the pans that the
    // screens did not add. Later checks expect this number or one more.
    const size_t platformPans = panCount(navView);

    auto second = push();
    EXPECT_EQ(drawer->openDrawerGestureModeMask(), 0u);
    ASSERT_NE(navigation->recognizer, nullptr);
    EXPECT_EQ(panCount(navView), platformPans + 1);
    second->deallNavPanGestureAction(true); // a second add adds nothing
    EXPECT_EQ(panCount(navView), platformPans + 1);

    push(); // the next screen puts the pan back after the one below removed it
    EXPECT_EQ(panCount(navView), platformPans + 1);
    // The second screen reappears and must get the pan back exactly once, although the third one
    // removed its own on leaving.
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(panCount(navView), platformPans + 1);

    // Switching off also clears the recognizer pointer, and that lets the following call with true
    // create the pan anew.
    second->deallNavPanGestureAction(false); // a full-screen video switches it off
    EXPECT_EQ(navigation->recognizer, nullptr);
    second->deallNavPanGestureAction(true);
    EXPECT_NE(navigation->recognizer, nullptr);

    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(drawer->openDrawerGestureModeMask(), 0x1eu);
    EXPECT_EQ(navigation->recognizer, nullptr);
    // Back at the baseline: neither the pushes nor the manual switching left a pan behind on the
    // shared navigation view.
    EXPECT_EQ(panCount(navView), platformPans);
}

TEST_F(BaseScreen, TheDrawerIsReachedThroughTheTabContainerAndSlidesBothWays)
{
    home->slideToLeftDrawer();
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None); // opens on the run loop
    process.advance(1);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::Left);
    // The same call closes the drawer when it is already open, so it works as a toggle. Time has
    // to advance after each call before the open side changes.
    home->slideToLeftDrawer();
    process.advance(1);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None);
    home->slideToRightDrawer(); // no right drawer: nothing opens
    process.advance(1);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None);
}

// The navigation controller here is the platform's own class, with no drawer around it. Asking for
// the pan must then do nothing, while hiding the bar, setting the status style and going back
// still work.
TEST(ParentControllerAppearance, InAPlainNavigationControllerNeitherPanMessageIsSent)
{
    testsupport::TestProcess process({ .systemVersion = "6.1" });
    auto root = std::make_shared<ColourScreen>();
    auto navigation = std::make_shared<ui::NavigationController>(root);
    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    window->setRootViewController(navigation);
    const size_t pans = panCount(*navigation->view());

    auto next = std::make_shared<ColourScreen>();
    navigation->pushViewController(next, false);
    next->deallNavPanGestureAction(true);
    EXPECT_EQ(panCount(*navigation->view()), pans);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::BlackOpaque);
    next->goback();
    // Lets the pop's animation finish before the top of the stack is read.
    process.advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
}

namespace {

// A screen that observes in viewDidLoad and in viewWillAppear, as the app's screens do; with the
// base screen second among its bases, so that its own address differs from the controller's.
class SomeDelegate {
public:
    virtual ~SomeDelegate() = default;
    virtual void done() { }
};

// Because SomeDelegate comes first, a pointer to the whole object and a pointer to its
// ParentController part hold different addresses. The screen registers under both, so the base has
// to end observations made under either one.
class ObservingScreen : public SomeDelegate, public ParentController {
public:
    std::vector<std::string> heard;

protected:
    void viewDidLoad() override
    {
        ParentController::viewDidLoad();
        // Under the whole object's address, not the controller's.
        auto self = std::static_pointer_cast<ObservingScreen>(shared_from_this());
        // Registered once, when the view loads. A later appearance does not run this again, so the
        // observation is not renewed after the first disappearance.
        observe(self, "Loaded");
    }

public:
    void viewWillAppear(bool animated) override
    {
        ParentController::viewWillAppear(animated);
        // Runs on every appearance. If the earlier observation were not removed in between,
        // "Appeared" would be heard twice after the screen returns.
        observe(shared_from_this(), "Appeared");
        observe(shared_from_this(), "Close");
    }

private:
    // The owner is passed as an untyped pointer, so the address it arrives with is what identifies
    // it. The block captures this without owning it, so the observation must not be called after
    // the screen is destroyed.
    void observe(const std::shared_ptr<const void>& owner, const std::string& name)
    {
        base::NotificationCenter::defaultCenter().addObserver(owner, name, nullptr,
            [this, name](const base::Notification&) { heard.push_back(name); });
    }
};

}

TEST_F(BaseScreen, AScreenHearsNothingOnceItHasGoneOffScreen)
{
    auto& center = base::NotificationCenter::defaultCenter();
    auto screen = std::make_shared<ObservingScreen>();
    navigation->pushViewController(screen, false);
    center.post("Loaded");
    center.post("Appeared");
    EXPECT_EQ(screen->heard, (std::vector<std::string> { "Loaded", "Appeared" }));

    push();
    navigation->popViewControllerAnimated(false);
    screen->heard.clear();
    center.post("Loaded"); // made in viewDidLoad: gone with the first disappearance
    center.post("Appeared"); // renewed on the appearance
    EXPECT_EQ(screen->heard, (std::vector<std::string> { "Appeared" }));

    // A post during which the screen goes off screen: its own observation of that post, made
    // after the one that pops it, is not called.
    navigation->popViewControllerAnimated(false);
    // Owns the popping observation and must stay alive through the loop. It is registered before
    // the screen is pushed again, so on "Close" it is called ahead of the screen's own
    // observation.
    auto popper = std::make_shared<int>(0);
    center.addObserver(popper, "Close", nullptr, [this](const base::Notification&) { navigation->popViewControllerAnimated(false); });
    for (bool keepScreen : { true, false }) {
        navigation->pushViewController(screen, false);
        screen->heard.clear();
        std::weak_ptr<ObservingScreen> weak = screen;
        // In the first round this second reference keeps the screen alive through the pop; in the
        // second it is null, so the pop destroys the screen in the middle of the post.
        auto kept = keepScreen ? screen : nullptr;
        screen.reset(); // the stack holds the last reference, which the pop lets go of
        center.post("Close");
        EXPECT_EQ(navigation->topViewController(), home);
        // In the second round this confirms that the screen really died during the post, which is
        // the case where a late call would reach a destroyed object.
        EXPECT_EQ(weak.expired(), !keepScreen);
        if (keepScreen) {
            EXPECT_TRUE(kept->heard.empty());
        }
        // The pointer was reset above, so the next round needs a screen again: the one kept.
        screen = keepScreen ? kept : std::make_shared<ObservingScreen>();
    }
}
