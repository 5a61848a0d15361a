/*
 * Sends requests through a fake transport, keeps them in RequestSlot objects, and checks which
 * replies still reach their owner once a slot has let go of a request. The helpers send at once
 * and hand back a shared pointer, so the slot under test decides how long the request stays
 * wanted. Each test then answers the recorded transfers by index, runs the process until idle so
 * that the handlers are called, and compares the shared listener's list with the replies that
 * should have been heard.
 */
#include "Model/Request/RequestSlot.h"

#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A form request that counts any reply as a success.
class AnyReply : public HttpBase {
public:
    // Ending with code 0 leads to the first handler passed to setReplyHandlers, which is why an
    // answered form is heard as "finished" and not "failed".
    void handleResult(const std::string&) override { endCode_Err(0, ""); }
};

// An owner that writes down every reply it hears.
struct Listener {
    std::vector<std::string> heard;
};

class RequestSlotTest : public ::testing::Test {
protected:
    std::shared_ptr<MTRequest> post(const std::string& name)
    {
        auto request = std::make_shared<MTRequest>();
        request->method = "POST";
        request->URL = "http://api.test/" + name;
        // The lambdas capture the name by value because they run after this function has returned.
        request->setReplyHandlers(
            listener, [name](Listener& owner, const std::string& body) { owner.heard.push_back(name + ":" + body); },
            [name](Listener& owner, int error) { owner.heard.push_back(name + ":" + std::to_string(error)); });
        request->sendAsynchRequest();
        return request;
    }

    std::shared_ptr<HttpBase> form(const std::string& name)
    {
        auto request = std::make_shared<AnyReply>();
        request->url = "http://api.test/" + name;
        request->setReplyHandlers(
            listener, [name](Listener& owner, HttpBase&) { owner.heard.push_back(name + ":finished"); },
            [name](Listener& owner, HttpBase&) { owner.heard.push_back(name + ":failed"); });
        request->startAFAsynHttpFormData({ { "k", "v" } });
        return request;
    }

    testsupport::TestProcess process;
    // Bound to the process declared just above, so the order of these two members matters.
    testsupport::FakeTransport& transport = process.transport();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(RequestSlotTest, AReplacedRequestIsNeverHeardAndOnlyAFormRequestStopsItsTransfer)
{
    RequestSlot<MTRequest> posts;
    posts = post("first");
    posts = post("second");
    RequestSlot<HttpBase> forms;
    forms = form("third");
    forms = form("fourth");

    // Transfers are indexed in sending order: 0 "first", 1 "second", 2 "third", 3 "fourth".
    ASSERT_EQ(transport.requests().size(), 4u);
    EXPECT_FALSE(transport.requests()[0].cancelled) << "a post already sent still reaches the server";
    EXPECT_TRUE(transport.requests()[2].cancelled);
    // Index 0 is answered although its request was replaced, to show that its reply goes unheard;
    // index 2 is left out because it was cancelled.
    for (size_t i : { 0, 1, 3 })
        transport.respondTo(i, 200, "ok");
    process.runUntilIdle();
    EXPECT_EQ(listener->heard, (std::vector<std::string> { "second:ok", "fourth:finished" }));
}

TEST_F(RequestSlotTest, ADestroyedResetOrMovedFromSlotDropsWhatItHeld)
{
    {
        RequestSlot<HttpBase> gone;
        gone = form("destroyed");
    }
    RequestSlot<MTRequest> reset;
    reset = post("reset");
    reset.reset();
    EXPECT_FALSE(reset);

    RequestSlot<MTRequest> moved;
    moved = post("moved");
    RequestSlot<MTRequest> target;
    target = post("overwritten");
    // The move drops "overwritten" and leaves the source empty, so of the replies to indexes 1 to
    // 3 only that of "moved" is heard.
    target = std::move(moved);
    EXPECT_FALSE(moved);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->URL, "http://api.test/moved");

    EXPECT_TRUE(transport.requests()[0].cancelled);
    for (size_t i = 1; i < transport.requests().size(); ++i)
        transport.respondTo(i, 200, "ok");
    process.runUntilIdle();
    EXPECT_EQ(listener->heard, (std::vector<std::string> { "moved:ok" }));
}

TEST_F(RequestSlotTest, PuttingTheSameRequestBackKeepsItAlive)
{
    RequestSlot<MTRequest> slot;
    slot = post("kept");
    // The slot is given the request it already holds, so the assignment must not treat it as
    // replaced and silence it.
    slot = slot.shared();
    transport.respond(200, "ok");
    process.runUntilIdle();
    EXPECT_EQ(listener->heard, (std::vector<std::string> { "kept:ok" }));
}

}
