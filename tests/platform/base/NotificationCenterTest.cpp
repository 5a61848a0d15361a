/*
 * Posts notifications to observers and checks who is called, in what order and with what.
 * Observers are shared objects registered with a callback, and the callbacks log or count their
 * calls for the test to compare. The later tests turn to lifetimes: observers that are removed or
 * end before or during a post, and callbacks that hold the last reference to another object, whose
 * destructor calls the center again.
 */
#include "platform/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using base::Notification;
using base::NotificationCenter;

TEST(NotificationCenter, DeliversToMatchingObserversInRegistrationOrder)
{
    NotificationCenter center;
    auto sender = std::make_shared<int>(1);
    auto otherSender = std::make_shared<int>(2);
    std::vector<std::string> calls;
    auto a = std::make_shared<int>(0), b = std::make_shared<int>(0), c = std::make_shared<int>(0);
    center.addObserver(a, "Changed", nullptr, [&](const Notification&) { calls.push_back("a"); });
    // This observation names a sender, so the second post, which comes from otherSender, passes it
    // by.
    center.addObserver(b, "Changed", sender.get(), [&](const Notification&) { calls.push_back("b"); });
    center.addObserver(c, "", nullptr, [&](const Notification& n) { calls.push_back("c:" + n.name); });
    center.addObserver(a, "Other", nullptr, [&](const Notification&) { calls.push_back("a-other"); });

    center.post("Changed", sender);
    center.post("Changed", otherSender);
    EXPECT_EQ(calls, (std::vector<std::string> { "a", "b", "c:Changed", "a", "c:Changed" }));
}

TEST(NotificationCenter, CarriesTheSenderAndUserInfo)
{
    NotificationCenter center;
    auto observer = std::make_shared<int>(0);
    auto sender = std::make_shared<std::string>("pan");
    std::string seen;
    center.addObserver(observer, "EditeGesturePassNoti", nullptr, [&](const Notification& n) {
        // The sender arrives without its type, so the cast must name the type that was posted.
        seen = *std::static_pointer_cast<std::string>(n.object) + "/" + *n.userInfo.asDictionary()->at("k").asString();
    });
    center.post("EditeGesturePassNoti", sender, base::Value(base::Value::Dictionary { { "k", base::Value("v") } }));
    EXPECT_EQ(seen, "pan/v");
}

TEST(NotificationCenter, RemovesOneOrAllObservationsOfAnObserver)
{
    NotificationCenter center;
    auto screen = std::make_shared<int>(0), other = std::make_shared<int>(0);
    int calls = 0;
    // The steps 1, 10 and 100 let the total tell which callbacks ran: 110 below means that B of
    // screen and A of other ran, and A of screen did not.
    center.addObserver(screen, "A", nullptr, [&](const Notification&) { ++calls; });
    center.addObserver(screen, "B", nullptr, [&](const Notification&) { calls += 10; });
    center.addObserver(other, "A", nullptr, [&](const Notification&) { calls += 100; });

    center.removeObserver(screen.get(), "A");
    center.post("A");
    center.post("B");
    EXPECT_EQ(calls, 110);

    // Without a name, what is left of the screen's observations goes, so only A of other remains
    // and another "B" adds nothing.
    center.removeObserver(screen.get());
    EXPECT_EQ(center.observationCount(), 1u);
    center.post("B");
    EXPECT_EQ(calls, 110);
}

TEST(NotificationCenter, AnObserverRemovedDuringAPostIsNotCalledAfterwards)
{
    NotificationCenter center;
    auto first = std::make_shared<int>(0), second = std::make_shared<int>(0);
    std::vector<std::string> calls;
    center.addObserver(first, "Close", nullptr, [&](const Notification&) {
        calls.push_back("first");
        // The second observer still matched when this post began, so the center has to notice the
        // removal before it reaches that callback.
        center.removeObserver(second.get());
        center.removeObserver(first.get()); // removing itself while running is safe too
    });
    center.addObserver(second, "Close", nullptr, [&](const Notification&) { calls.push_back("second"); });
    center.post("Close");
    center.post("Close");
    EXPECT_EQ(calls, (std::vector<std::string> { "first" }));
}

namespace {

// An observing object whose callbacks use it through a plain pointer, as a screen's do through `this`.
struct ObservingScreen {
    explicit ObservingScreen(std::vector<std::string>& log)
        : log(log)
    {
    }
    void changed(const Notification& n) { log.push_back(name + ":" + n.name); }

    std::vector<std::string>& log;
    std::string name = "screen";
};

}

TEST(NotificationCenter, AnObserverThatEndedWithoutRemovingItselfIsNeverCalled)
{
    NotificationCenter center;
    std::vector<std::string> log;
    auto kept = std::make_shared<ObservingScreen>(log);
    kept->name = "kept";
    auto gone = std::make_shared<ObservingScreen>(log);
    auto endedDuringThePost = std::make_shared<ObservingScreen>(log);
    // The callback holds a plain pointer because a shared one would keep the screen alive through
    // its own observation. That works only as long as the center skips observers that have ended.
    center.addObserver(kept, "Changed", nullptr, [screen = kept.get()](const Notification& n) { screen->changed(n); });
    center.addObserver(gone, "Changed", nullptr, [screen = gone.get()](const Notification& n) { screen->changed(n); });
    // An earlier observer of the same post ends the next one.
    center.addObserver(kept, "Closed", nullptr, [&](const Notification&) { endedDuringThePost.reset(); });
    center.addObserver(endedDuringThePost, "Closed", nullptr,
        [screen = endedDuringThePost.get()](const Notification& n) { screen->changed(n); });

    gone.reset();
    center.post("Changed");
    center.post("Closed");
    EXPECT_EQ(log, (std::vector<std::string> { "kept:Changed" }));
    // Four observations were made; the two that belong to kept are left.
    EXPECT_EQ(center.observationCount(), 2u);
}

TEST(NotificationCenter, AnObserverLivesUntilItsCallbackReturns)
{
    NotificationCenter center;
    std::vector<std::string> log;
    auto screen = std::make_shared<ObservingScreen>(log);
    center.addObserver(screen, "Closed", nullptr, [&, self = screen.get()](const Notification& n) {
        // From here on self is valid only because the center holds its own reference to the
        // observer during the call. Once the callback returns, the screen ends and its observation
        // no longer counts.
        screen.reset(); // the last reference the app held
        self->changed(n);
    });
    center.post("Closed");
    EXPECT_EQ(log, (std::vector<std::string> { "screen:Closed" }));
    EXPECT_EQ(center.observationCount(), 0u);
}

TEST(NotificationCenter, ACallbackLetGoMayHoldTheLastReferenceToAnObjectThatUsesTheCentre)
{
    NotificationCenter center;
    // Ends its own observations when it ends, as a screen does.
    struct Listener {
        explicit Listener(NotificationCenter& center)
            : center(center)
        {
        }
        // This may run while the center is letting go of another observation's callback, so
        // removeObserver has to cope with being entered again at that point.
        ~Listener() { center.removeObserver(this); }
        NotificationCenter& center;
    };
    int ended = 0;
    for (bool byRemoval : { true, false }) {
        auto owner = std::make_shared<int>(0);
        auto listener = std::make_shared<Listener>(center);
        center.addObserver(listener, "Other", nullptr, [](const Notification&) {});
        // Only this callback holds the listener once the test lets it go.
        center.addObserver(owner, "Changed", nullptr, [listener, &ended](const Notification&) { ++ended; });
        listener.reset();
        // Both ways end the owner's observation before its callback can run, so ended stays 0.
        // Letting go of that callback ends the listener, which removes its own "Other"
        // observation, and the count returns to 0.
        if (byRemoval)
            center.removeObserver(owner.get());
        else
            owner.reset(); // the next post drops the ended owner's observation
        center.post("Changed");
    }
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(center.observationCount(), 0u);
}
