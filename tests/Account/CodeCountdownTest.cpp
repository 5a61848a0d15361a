#include "Account/CodeCountdown.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// What a button shows, as the countdown's faces leave it.
struct ShownButton {
    std::string title = "发送验证码";
    bool takesTouches = true;
    int faces = 0;
};

std::function<void(const CodeCountdown::Face&)> applyTo(const std::shared_ptr<ShownButton>& button)
{
    return [weak = std::weak_ptr(button)](const CodeCountdown::Face& face) {
        auto shown = weak.lock();
        if (!shown)
            return;
        ++shown->faces;
        shown->takesTouches = face.takesTouches;
        if (face.title)
            shown->title = *face.title;
    };
}

struct Countdown : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<ShownButton> button = std::make_shared<ShownButton>();
    // The button at each of the given times after the start (seconds since the start).
    std::vector<std::pair<std::string, bool>> at(const std::vector<double>& times)
    {
        std::vector<std::pair<std::string, bool>> seen;
        double now = 0;
        for (double t : times) {
            process.advance(t - now);
            now = t;
            seen.emplace_back(button->title, button->takesTouches);
        }
        return seen;
    }
};

TEST_F(Countdown, TheRegistrationKeepsItsTitleForASecondThenCountsFrom120AndOffersAgainAt121)
{
    CodeCountdown countdown(CodeCountdown::Style::Registration);
    ASSERT_TRUE(countdown.start(applyTo(button)));
    const std::vector<std::pair<std::string, bool>> expected {
        { "发送验证码", false }, // 0.5 s: ignores touches at once, title as it was
        { "120", false }, // 1 s
        { "119", false }, // 2 s
        { "1", false }, // 120 s
        { "重新获取", true }, // 121 s
        { "重新获取", true }, // 130 s: stopped
    };
    EXPECT_EQ(at({ 0.5, 1.0, 2.0, 120.0, 121.0, 130.0 }), expected);
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_EQ(countdown.count(), CodeCountdown::kSeconds);
}

TEST_F(Countdown, TheRecoveryReads120AtOnceAndOffersTheCodeAgainAt120)
{
    CodeCountdown countdown(CodeCountdown::Style::Recovery);
    ASSERT_TRUE(countdown.start(applyTo(button)));
    const std::vector<std::pair<std::string, bool>> expected {
        { "120", false }, // at once
        { "119", false }, // 1 s
        { "1", false }, // 119 s
        { "获取验证码", true }, // 120 s
    };
    EXPECT_EQ(at({ 0.0, 1.0, 119.0, 120.0 }), expected);
    process.advance(1.0);
    EXPECT_FALSE(countdown.isRunning());
}

// Two code replies in a row used to start two timers: the count ran at double speed and the
// first timer, no longer held, never stopped.
TEST_F(Countdown, ASecondStartWhileCountingChangesNothing)
{
    CodeCountdown countdown(CodeCountdown::Style::Registration);
    ASSERT_TRUE(countdown.start(applyTo(button)));
    process.advance(1.5);
    EXPECT_FALSE(countdown.start(applyTo(button)));
    process.advance(1.0);
    EXPECT_EQ(button->title, "119");
    process.advance(119.0);
    EXPECT_EQ(button->title, "重新获取");
    const int faces = button->faces;
    process.advance(300.0);
    EXPECT_EQ(button->faces, faces);
    // Once over, a new countdown starts.
    EXPECT_TRUE(countdown.start(applyTo(button)));
}

TEST_F(Countdown, EndsWithItsOwner)
{
    auto countdown = std::make_unique<CodeCountdown>(CodeCountdown::Style::Registration);
    ASSERT_TRUE(countdown->start(applyTo(button)));
    process.advance(3.0);
    const int faces = button->faces;
    countdown.reset();
    process.advance(10.0);
    EXPECT_EQ(button->faces, faces);
}

TEST_F(Countdown, AResetStopsTheCountAndOffersTheCode)
{
    CodeCountdown countdown(CodeCountdown::Style::Recovery);
    ASSERT_TRUE(countdown.start(applyTo(button)));
    process.advance(5.0);
    countdown.reset();
    EXPECT_EQ(button->title, "获取验证码");
    EXPECT_TRUE(button->takesTouches);
    EXPECT_FALSE(countdown.isRunning());
    process.advance(5.0);
    EXPECT_EQ(button->title, "获取验证码");
}

}
