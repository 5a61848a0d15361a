/*
 * Checks that a closure made by base::whileAlive passes its owner and argument to the handler
 * while the owner lives, and does nothing afterwards.
 */
#include "platform/base/WhileAlive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ShowingScreen {
    std::vector<std::string> shown;
};

}

TEST(WhileAlive, RunsWithTheOwnerWhileItLivesAndNeverKeepsItAlive)
{
    auto screen = std::make_shared<ShowingScreen>();
    auto show = base::whileAlive<ShowingScreen, const std::string&>(screen, [](ShowingScreen& self, const std::string& text) {
        self.shown.push_back(text);
    });
    show("first");
    EXPECT_EQ(screen->shown, std::vector<std::string> { "first" });
    EXPECT_EQ(screen.use_count(), 1) << "the closure holds only a weak reference";

    std::weak_ptr<ShowingScreen> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired());
    show("second"); // the owner is gone: nothing runs

    auto owner = std::make_shared<ShowingScreen>();
    // The owner is alive here, so the empty result comes from the null handler alone; the extra
    // parentheses keep the template's comma from splitting the macro argument.
    EXPECT_FALSE((base::whileAlive<ShowingScreen, int>(owner, nullptr))) << "no handler, no closure";
}
