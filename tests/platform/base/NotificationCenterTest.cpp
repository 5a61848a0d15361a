#include "platform/base/NotificationCenter.h"

#include <gtest/gtest.h>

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
    int a = 0, b = 0, c = 0;
    center.addObserver(&a, "Changed", nullptr, [&](const Notification&) { calls.push_back("a"); });
    center.addObserver(&b, "Changed", sender.get(), [&](const Notification&) { calls.push_back("b"); });
    center.addObserver(&c, "", nullptr, [&](const Notification& n) { calls.push_back("c:" + n.name); });
    center.addObserver(&a, "Other", nullptr, [&](const Notification&) { calls.push_back("a-other"); });

    center.post("Changed", sender);
    center.post("Changed", otherSender);
    EXPECT_EQ(calls, (std::vector<std::string> { "a", "b", "c:Changed", "a", "c:Changed" }));
}

TEST(NotificationCenter, CarriesTheSenderAndUserInfo)
{
    NotificationCenter center;
    int observer = 0;
    auto sender = std::make_shared<std::string>("pan");
    std::string seen;
    center.addObserver(&observer, "EditeGesturePassNoti", nullptr, [&](const Notification& n) {
        seen = *std::static_pointer_cast<std::string>(n.object) + "/" + *n.userInfo.asDictionary()->at("k").asString();
    });
    center.post("EditeGesturePassNoti", sender, base::Value(base::Value::Dictionary { { "k", base::Value("v") } }));
    EXPECT_EQ(seen, "pan/v");
}

TEST(NotificationCenter, RemovesOneOrAllObservationsOfAnObserver)
{
    NotificationCenter center;
    int screen = 0, other = 0;
    int calls = 0;
    center.addObserver(&screen, "A", nullptr, [&](const Notification&) { ++calls; });
    center.addObserver(&screen, "B", nullptr, [&](const Notification&) { calls += 10; });
    center.addObserver(&other, "A", nullptr, [&](const Notification&) { calls += 100; });

    center.removeObserver(&screen, "A");
    center.post("A");
    center.post("B");
    EXPECT_EQ(calls, 110);

    center.removeObserver(&screen);
    EXPECT_EQ(center.observationCount(), 1u);
    center.post("B");
    EXPECT_EQ(calls, 110);
}

TEST(NotificationCenter, AnObserverRemovedDuringAPostIsNotCalledAfterwards)
{
    NotificationCenter center;
    int first = 0, second = 0;
    std::vector<std::string> calls;
    center.addObserver(&first, "Close", nullptr, [&](const Notification&) {
        calls.push_back("first");
        center.removeObserver(&second);
        center.removeObserver(&first); // removing itself while running is safe too
    });
    center.addObserver(&second, "Close", nullptr, [&](const Notification&) { calls.push_back("second"); });
    center.post("Close");
    center.post("Close");
    EXPECT_EQ(calls, (std::vector<std::string> { "first" }));
}
