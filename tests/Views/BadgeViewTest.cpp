/*
 * Checks the size, look and animation of a badge that shows a short text. shapeFor() is tested
 * alone as a calculation; the fixture then sets values on a real view and moves the test clock to
 * follow the bounce on a change and the delayed removal. The recorder gathers the animations from
 * the view's layers, so a test can tell a still update from an animated one.
 */
#include "Views/BadgeView.h"

#include "support/AnimationRecorder.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

using testsupport::AnimationRecorder;

// Below a showHeight of 20 the badge is a circle of that size with a font of its own. From 20 on
// it is 20 tall and as wide as the text plus 6 on both sides, but not narrower than 20: "5" needs
// 6.5 + 12 = 18.5 and gets 20, "12345" needs 32.5 + 12 = 44.5. The radius is half the height in
// both forms.
TEST(BadgeView, IsACircleBelowTwentyAndAPillAsWideAsItsTextFromTwenty)
{
    struct Case {
        const char* name;
        const char* text;
        double showHeight;
        ui::Rect frame;
        double radius;
        bool ownFont;
    };
    // The test metric: a digit of 13 pt is 6.5 wide.
    const Case cases[] = {
        { "a circle", "1", 16, { 7, 5, 16, 16 }, 8, true },
        { "a circle keeps its size for a long value", "999", 19.5, { 7, 5, 19.5, 19.5 }, 9.75, true },
        { "a short value: the text plus 12 is narrower than the height", "5", 20, { 7, 5, 20, 20 }, 10, false },
        { "a long value: the text plus 12", "12345", 20, { 7, 5, 44.5, 20 }, 10, false },
        { "a taller pill", "999", 30, { 7, 5, 31.5, 20 }, 10, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = BadgeView::shapeFor(c.text, c.showHeight, 6, { 7, 5 }, 20);
        EXPECT_EQ(shape.frame, c.frame);
        EXPECT_EQ(shape.cornerRadius, c.radius);
        EXPECT_EQ(shape.font.has_value(), c.ownFont);
        if (shape.font) {
            EXPECT_EQ(*shape.font, ui::Font::systemFont(11));
        }
    }
}

struct BadgeFixture : ::testing::Test {
    testsupport::TestProcess process;
    // The recorder is installed on the current process, so the process member has to be declared,
    // and thus built, before it.
    std::shared_ptr<AnimationRecorder> animations = AnimationRecorder::installOnCurrentProcess();
    std::shared_ptr<BadgeView> view = std::make_shared<BadgeView>(ui::Rect { 0, 0, 16, 16 });

    // Counts the bounces recorded so far, not those still running, so the tests compare totals
    // that grow.
    size_t bounces() const
    {
        size_t count = 0;
        for (const auto& entry : animations->entries())
            count += entry.kind == AnimationRecorder::Kind::Basic && entry.key == BadgeView::BounceKey;
        return count;
    }
};

TEST_F(BadgeFixture, ShowsTheFirstValueStillAndBouncesWhenItChanges)
{
    view->setShowHeight(16);
    view->setBadgeValue("1");
    ASSERT_TRUE(view->badge());
    EXPECT_EQ(view->badge()->text(), "1");
    EXPECT_EQ(view->badge()->frame(), (ui::Rect { 7, 5, 16, 16 }));
    EXPECT_EQ(view->badge()->font(), ui::Font::systemFont(11));
    EXPECT_EQ(view->badge()->backgroundColor(), ui::Color::fromRGB255(250, 74, 74));
    EXPECT_TRUE(view->badge()->clipsToBounds());
    EXPECT_EQ(bounces(), 0u);

    view->setBadgeValue("2");
    EXPECT_EQ(view->badge()->text(), "2");
    ASSERT_EQ(bounces(), 1u);
    const auto* bounce = animations->lastLayerAnimation(view->badge().get(), BadgeView::BounceKey);
    ASSERT_TRUE(bounce);
    // The clock has not moved since the change, so the animation is still attached to the layer
    // and can be read.
    const auto* animation = view->badge()->layer().animationForKey(BadgeView::BounceKey);
    ASSERT_TRUE(animation);
    const auto& basic = std::get<ui::BasicAnimation>(*animation);
    EXPECT_EQ(basic.keyPath, "transform.scale");
    EXPECT_EQ(basic.fromValue, ui::AnimationValue(1.5));
    EXPECT_EQ(basic.toValue, ui::AnimationValue(1.0));
    EXPECT_EQ(basic.duration, 0.2);
    // The 1.3 carries the curve beyond its end, so the scale dips slightly below 1.0 before it
    // settles.
    EXPECT_EQ(basic.timing, ui::TimingFunction::controlPoints(0.4, 1.3, 1.0, 1.0));

    // Setting the same value again is not a change and must not bounce.
    view->setBadgeValue("2");
    EXPECT_EQ(bounces(), 1u);
    view->setShouldAnimateBadge(false);
    view->setBadgeValue("3");
    EXPECT_EQ(bounces(), 1u);
}

TEST_F(BadgeFixture, ZeroRemovesTheBadgeInAFifthOfASecondUnlessTold)
{
    view->setBadgeValue("4");
    view->setBadgeValue("0");
    process.advance(0.19);
    EXPECT_TRUE(view->badge());
    // The two steps add up to 0.2 s, the moment at which the badge goes.
    process.advance(0.01);
    EXPECT_FALSE(view->badge());
    EXPECT_TRUE(view->subviews().empty());

    view->setShouldHideBadgeAtZero(false);
    view->setBadgeValue("0");
    ASSERT_TRUE(view->badge());
    EXPECT_EQ(view->badge()->text(), "0");
    // An empty text and no value at all remove the badge even though zero is now allowed to stay.
    // The "7" gives each round a badge to remove.
    for (std::optional<std::string> gone : { std::optional<std::string>(""), std::optional<std::string>() }) {
        view->setBadgeValue("7");
        view->setBadgeValue(gone);
        process.advance(0.2);
        EXPECT_FALSE(view->badge());
    }
}

TEST_F(BadgeFixture, AValueSetWhileTheBadgeShrinksAwayKeepsIt)
{
    view->setBadgeValue("4");
    view->setBadgeValue("0");
    process.advance(0.1);
    view->setBadgeValue("5");
    // This runs well past the 0.2 s at which the first removal would have ended; the new value
    // must have called it off and restored the full 20 by 20 frame.
    process.advance(0.5);
    ASSERT_TRUE(view->badge());
    EXPECT_EQ(view->badge()->text(), "5");
    EXPECT_EQ(view->badge()->frame(), (ui::Rect { 7, 5, 20, 20 }));
    EXPECT_EQ(view->badge()->superview(), view);
}

TEST_F(BadgeFixture, RestylesAndLaysOutTheShownBadgeWhenItsPropertiesChange)
{
    view->setBadgeValue("12345");
    view->setBadgeBGColor(ui::Color::blueColor());
    view->setBadgeTextColor(ui::Color::blackColor());
    EXPECT_EQ(view->badge()->backgroundColor(), ui::Color::blueColor());
    EXPECT_EQ(view->badge()->textColor(), ui::Color::blackColor());
    view->setBadgePadding(10);
    view->setBadgeOriginX(0);
    // The setters act on the badge already shown, with no new value needed: 32.5 of text plus 10
    // on both sides is 52.5, and y keeps its 5.
    EXPECT_EQ(view->badge()->frame(), (ui::Rect { 0, 5, 52.5, 20 }));
}

}
