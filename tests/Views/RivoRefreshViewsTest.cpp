/*
 * Drives the refresh header and footer through a scroll view with simulated touches, time and
 * animations. A drag makes the list call its delegate, Owner, which passes scroll and release
 * events to both views; they change the list's inset and, once that animation ends, tell Owner to
 * load. The tests advance the clock to check this chain step by step. Owner then stays loading
 * until a test calls finish(), which resets both views. Header and footer share Owner's loading
 * flag and the list's one inset.
 */
#include "Views/RivoRefreshTableFooterView.h"
#include "Views/RivoRefreshTableHeaderView.h"

#include "platform/base/UserDefaults.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A list owner as the base list screen is: forwards the scroll view's events to both views and
// answers their questions.
class Owner : public RivoRefreshTableHeaderDelegate, public ui::ScrollViewDelegate {
public:
    // The source is 0 from the header and 1 from the footer. Setting loading here makes the owner
    // answer busy to both views from this moment until finish().
    void rivoRefreshTableHeaderDidTriggerRefresh(int source) override
    {
        triggers.push_back(source);
        loading = true;
    }
    bool rivoRefreshTableHeaderDataSourceIsLoading(ui::View&) override { return loading; }
    std::optional<base::Date> rivoRefreshTableHeaderDataSourceLastUpdated(ui::View&) override { return lastUpdated; }

    // Both views set the list's one content inset, so the order matters: where both do so in one
    // scroll event, the header's value stands.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override
    {
        footer->rivoRefreshScrollViewDidScroll(scrollView);
        header->rivoRefreshScrollViewDidScroll(scrollView);
    }
    void scrollViewDidEndDragging_willDecelerate(ui::ScrollView& scrollView, bool) override
    {
        header->rivoRefreshScrollViewDidEndDragging(scrollView);
        footer->rivoRefreshScrollViewDidEndDragging(scrollView);
    }
    void finish(ui::ScrollView& scrollView)
    {
        // Cleared before the views are told, so that a view asking the owner while it resets hears
        // that nothing is loading.
        loading = false;
        header->rivoRefreshScrollViewDataSourceDidFinishedLoading(scrollView);
        footer->rivoRefreshScrollViewDataSourceDidFinishedLoading(scrollView);
    }

    std::shared_ptr<RivoRefreshTableHeaderView> header;
    std::shared_ptr<RivoRefreshTableFooterView> footer;
    std::vector<int> triggers;
    bool loading { false };
    std::optional<base::Date> lastUpdated;
};

// A 320 × 500 list of 1000 pt with the header above it and the footer at its end.
class RivoRefreshViews : public ::testing::Test {
protected:
    explicit RivoRefreshViews(testsupport::TestProcess::Environment environment = {})
        : process(std::move(environment))
    {
        window->makeKeyAndVisible();
        window->addSubview(list);
        list->setContentSize({ 320, 1000 });
        list->setDelegate(owner);
        owner->header = std::make_shared<RivoRefreshTableHeaderView>(ui::Rect { 0, -500, 320, 500 });
        owner->header->setDelegate(owner);
        list->addSubview(owner->header);
        owner->footer = std::make_shared<RivoRefreshTableFooterView>(ui::Rect { 0, 930, 320, 500 });
        owner->footer->setDelegate(owner);
        list->addSubview(owner->footer);
    }

    // Declared first, so that it exists before the recorder, window and list are built and goes
    // away after them; installOnCurrentProcess needs a process to install on.
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::ScrollView> list = std::make_shared<ui::ScrollView>(ui::Rect { 0, 0, 320, 500 });
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    testsupport::TouchDriver touches { window };
};

TEST_F(RivoRefreshViews, ReleasingTheHeaderAtItsThresholdHoldsTheListThenReloads)
{
    struct Case {
        double pull;
        bool busy;
        bool triggers;
    };
    const Case cases[] = { { 65, false, true }, { 64.5, false, false }, { 100, true, false } };
    for (const auto& c : cases) {
        // Each row has to start idle: a row that triggered leaves the owner loading, the header in
        // its loading state and a 60 pt inset on the list.
        process.advance(1);
        owner->triggers.clear();
        owner->loading = c.busy;
        list->setContentInset({});
        list->setContentOffset({ 0, 0 });
        owner->header->setState(RivoRefreshNormal);
        touches.dragScrollView(*list, { 0, c.pull });
        if (!c.triggers) {
            // A wrong trigger would come only after an inset animation, so time has to pass before
            // its absence means anything.
            process.advance(1);
            EXPECT_TRUE(owner->triggers.empty()) << c.pull;
            EXPECT_EQ(owner->header->getCurrentState(), RivoRefreshNormal) << c.pull;
            continue;
        }
        // The inset comes first; the state and the trigger when its animation ends.
        EXPECT_EQ(list->contentInset(), (ui::EdgeInsets { 60, 0, 0, 0 }));
        EXPECT_TRUE(owner->triggers.empty());
        process.advance(RivoRefreshView::ReleaseInsetDuration);
        EXPECT_EQ(owner->triggers, std::vector<int> { 0 });
        EXPECT_EQ(owner->header->getCurrentState(), RivoRefreshLoading);
        EXPECT_EQ(owner->header->statusLabel()->text(), "加载中...");
        EXPECT_TRUE(owner->header->arrowImage()->isHidden());
    }
}

TEST_F(RivoRefreshViews, APullPastTheHeaderTurnsTheArrowAndFinishingPutsItBack)
{
    touches.panBegin({ 160, 200 });
    // 100 pt of travel in small moves goes well past the 65 pt threshold, and the finger stays
    // down so that the armed state can be seen before the release.
    for (int y = 210; y <= 300; y += 10)
        touches.panMove({ 160, double(y) });
    EXPECT_EQ(owner->header->getCurrentState(), RivoRefreshPulling);
    EXPECT_EQ(owner->header->statusLabel()->text(), "松开以刷新...");
    auto* turn = animations->lastChange(owner->header->arrowImage().get(), "transform");
    ASSERT_NE(turn, nullptr);
    EXPECT_DOUBLE_EQ(turn->duration, RivoRefreshTableHeaderView::ArrowTurnDuration);
    // A half turn: the matrix's a is the cosine of the angle, here -1.
    EXPECT_NEAR(owner->header->arrowImage()->transform().a, std::cos(std::numbers::pi), 1e-9);
    touches.panEnd();
    process.advance(RivoRefreshView::ReleaseInsetDuration);
    ASSERT_EQ(owner->triggers, std::vector<int> { 0 });

    owner->finish(*list);
    EXPECT_EQ(list->contentInset(), ui::EdgeInsets {});
    EXPECT_DOUBLE_EQ(animations->entries().back().duration, RivoRefreshView::FinishInsetDuration);
    EXPECT_EQ(owner->header->getCurrentState(), RivoRefreshNormal);
    EXPECT_EQ(owner->header->statusLabel()->text(), "下拉以刷新...");
    EXPECT_FALSE(owner->header->arrowImage()->isHidden());
    EXPECT_EQ(owner->header->arrowImage()->transform(), ui::AffineTransform::identity());
    EXPECT_FALSE(owner->header->activityView()->isAnimating());
}

// The same views on a given system version, with the top inset a finished load leaves there.
class RivoRefreshViewsOnSystem : public RivoRefreshViews, public ::testing::WithParamInterface<std::pair<const char*, double>> {
protected:
    // The version goes in through the base constructor because the process is built there, before
    // this constructor's body or SetUp could change it.
    RivoRefreshViewsOnSystem()
        : RivoRefreshViews({ .systemVersion = GetParam().first })
    {
    }
};

TEST_P(RivoRefreshViewsOnSystem, WithASearchBarOnSystemSevenTheHeaderRestsBelowIt)
{
    owner->header->setHasSearchBar(true);
    // 10 matches neither expected result, so the test passes only if finishing writes the inset
    // itself, 64 on 7.0 and 0 on 6.1.
    list->setContentInset({ 10, 0, 0, 0 });
    owner->header->rivoRefreshScrollViewDataSourceDidFinishedLoading(*list);
    EXPECT_EQ(list->contentInset(), (ui::EdgeInsets { GetParam().second, 0, 0, 0 }));
}

INSTANTIATE_TEST_SUITE_P(Versions, RivoRefreshViewsOnSystem,
    ::testing::Values(std::pair { "7.0", 64.0 }, std::pair { "6.1", 0.0 }));

TEST_F(RivoRefreshViews, ReleasingPastTheEndLoadsTheNextPageWithTheRegionAsInset)
{
    // 500 is the resting end of the list, 1000 - 500. Dragging 30 pt further gives 530 + 500 =
    // 1030, which is past the 1020 that arms the footer.
    list->setContentOffset({ 0, 500 });
    touches.dragScrollView(*list, { 0, -30 });
    // The finger is already up, but the footer keeps the armed state until the inset animation
    // ends and the load starts.
    EXPECT_EQ(owner->footer->getCurrentState(), RivoRefreshPulling);
    EXPECT_EQ(owner->footer->statusLabel()->text(), "释放加载更多");
    process.advance(RivoRefreshView::ReleaseInsetDuration);
    EXPECT_EQ(owner->triggers, std::vector<int> { 1 });
    EXPECT_EQ(owner->footer->getCurrentState(), RivoRefreshLoading);
    EXPECT_EQ(list->contentInset(), (ui::EdgeInsets { 0, 0, 20, 0 }));

    owner->finish(*list);
    EXPECT_EQ(list->contentInset(), ui::EdgeInsets {});
    EXPECT_EQ(owner->footer->getCurrentState(), RivoRefreshNormal);
    EXPECT_EQ(owner->footer->statusLabel()->text(), "上拉加载更多");
}

TEST_F(RivoRefreshViews, AFooterWithoutRegionHoldsNoInsetWhileLoading)
{
    owner->footer->setRegionAction();
    list->setContentOffset({ 0, 500 });
    touches.dragScrollView(*list, { 0, -30 });
    process.advance(RivoRefreshView::ReleaseInsetDuration);
    ASSERT_EQ(owner->triggers, std::vector<int> { 1 });
    // Scrolling during the load makes the footer work out its inset again, which without its
    // region must stay zero.
    list->setContentOffset({ 0, 520 });
    EXPECT_EQ(list->contentInset(), ui::EdgeInsets {});
}

TEST_F(RivoRefreshViews, TappingTheFooterLoadsOnceUntilTheLoadEnds)
{
    // The tap button must stay the last subview of bk(), since the test finds it by that place.
    auto button = std::dynamic_pointer_cast<ui::Button>(owner->footer->bk()->subviews().back());
    ASSERT_NE(button, nullptr);
    // A tap starts the load at once, with no inset animation to wait for.
    button->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(owner->footer->getCurrentState(), RivoRefreshLoading);
    EXPECT_TRUE(owner->footer->activityView()->isAnimating());
    // Neither the footer's own load nor the owner's lets a second tap through.
    button->sendActions(ui::ControlEvent::TouchUpInside);
    // Back in the normal state the footer itself would accept a tap, so only the owner's loading
    // flag can refuse the next one.
    owner->footer->setState(RivoRefreshNormal);
    owner->footer->tapLoad();
    EXPECT_EQ(owner->triggers, std::vector<int> { 1 });

    owner->finish(*list);
    owner->footer->tapLoad();
    EXPECT_EQ(owner->triggers, (std::vector<int> { 1, 1 }));
}

TEST_F(RivoRefreshViews, TheLastUpdateIsShownAndStoredOnlyWhenTheOwnerHasOne)
{
    auto& defaults = base::UserDefaults::standard();
    const auto writes = defaults.writeCount();
    owner->header->refreshLastUpdatedDate();
    owner->footer->refreshLastUpdatedDate();
    EXPECT_EQ(owner->header->lastUpdatedLabel()->text(), "");
    EXPECT_TRUE(defaults.object(PullRefreshRules::LastRefreshKey).isNull());

    owner->lastUpdated = base::Date { 1450000000 };
    owner->footer->refreshLastUpdatedDate();
    // The key is spelled out here, so changing LastRefreshKey, which would lose sight of text
    // already stored, fails the test.
    EXPECT_EQ(defaults.string("RivoRefreshTableView_LastRefresh"), PullRefreshRules::lastUpdatedText(*owner->lastUpdated, true));
    EXPECT_TRUE(owner->footer->lastUpdatedLabel()->isHidden());
    // Going to the normal state makes the header show the date and store its text, without the
    // year, over the footer's, as both use one key.
    owner->header->setState(RivoRefreshNormal);
    std::string shown = PullRefreshRules::lastUpdatedText(*owner->lastUpdated, false);
    EXPECT_EQ(owner->header->lastUpdatedLabel()->text(), shown);
    // The label's text writes nothing of its own; it goes to disk with the next write.
    process.runUntilIdle();
    EXPECT_EQ(defaults.writeCount(), writes);
    defaults.set("another setting", 1);
    process.runUntilIdle();
    // Reads the stored values back from disk, so the last check cannot pass on what is only in
    // memory.
    defaults.reload();
    EXPECT_EQ(defaults.string("RivoRefreshTableView_LastRefresh"), shown);
}

}
