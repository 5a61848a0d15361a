/*
 * Exercises the transport double that stands in for the network: requests passed to start() are
 * recorded and stay pending until a test answers, fails or cancels them. An answer only queues the
 * result; the callback runs when the TestProcess loop is pumped with runUntilIdle(), so the
 * delivery tests answer first, pump second and inspect last. Form decoding and use as the shared
 * transport are checked as well.
 */
#include "support/FakeTransport.h"

#include "support/TestProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

net::HttpRequest formPost(std::string body)
{
    net::HttpRequest request;
    request.method = "POST";
    request.url = "http://api.test/kavu/news.php?m=list";
    request.headers = { { "Content-Type", "application/x-www-form-urlencoded; charset=utf-8" } };
    request.body = std::move(body);
    return request;
}

TEST(FakeTransport, RecordsRequestsWithTheirFormFieldsDecodedInOrder)
{
    testsupport::TestProcess process;
    testsupport::FakeTransport fake;

    // One body holds the edge cases: a repeated "&" yields no field, "bare" without "=" gets an
    // empty value, "+" and "%20" both become spaces, and the malformed "%zz%4" is kept as written.
    fake.start(formPost("v=6&city=%E9%9D%92%E5%B2%9B&county=&msg=a%20b%26c&plus=a+b&bare&&bad=%zz%4"), {});

    const auto& request = fake.last();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "http://api.test/kavu/news.php?m=list");
    EXPECT_EQ(request.header("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    using Fields = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(request.form,
        (Fields { { "v", "6" }, { "city", "青岛" }, { "county", "" }, { "msg", "a b&c" }, { "plus", "a b" }, { "bare", "" },
            { "bad", "%zz%4" } }));
    EXPECT_EQ(request.field("city"), "青岛");
    EXPECT_EQ(request.field("missing"), std::nullopt);

    // This body would parse as a=1, so an empty form shows that the content type decides whether
    // fields are decoded.
    net::HttpRequest binary = formPost("a=1");
    binary.headers = { { "Content-Type", "application/octet-stream" } };
    fake.start(binary, {});
    EXPECT_TRUE(fake.last().form.empty());
}

TEST(FakeTransport, DeliversAnswersOnTheLoopToTheChosenRequestOnly)
{
    testsupport::TestProcess process;
    testsupport::FakeTransport fake;
    std::vector<std::string> log;
    // Logs the name, then status or error code, then body: a 500 still counts as ok() and logs its
    // status, while a timeout logs -1001 with an empty body.
    auto record = [&](std::string name) {
        return [&log, name](const net::HttpResult& r) {
            log.push_back(name + ":" + std::to_string(r.ok() ? r.status : r.error) + ":" + r.body);
        };
    };
    fake.start(formPost("n=0"), record("first"));
    fake.start(formPost("n=1"), record("second"));
    fake.start(formPost("n=2"), record("third"));
    fake.start(formPost("n=3"), record("fourth"));

    // Answering the newest, then index 1, then the oldest pending takes fourth, second and first,
    // leaving third; the log must follow this answer order, not the start order.
    EXPECT_TRUE(fake.respondLatest(200, "4"));
    EXPECT_TRUE(fake.failAt(1, net::UrlError::TimedOut));
    EXPECT_TRUE(fake.respond(500, "oops")); // the oldest still pending
    EXPECT_TRUE(log.empty()) << "answers arrive on the loop, not inside the call";
    EXPECT_EQ(fake.pendingCount(), 1u);

    process.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string> { "fourth:200:4", "second:-1001:", "first:500:oops" }));

    EXPECT_TRUE(fake.fail(net::UrlError::NotConnectedToInternet));
    process.runUntilIdle();
    EXPECT_EQ(log.back(), "third:-1009:");
    EXPECT_EQ(fake.pendingCount(), 0u);
    EXPECT_NONFATAL_FAILURE(fake.respond(200), "no pending request");
}

TEST(FakeTransport, NeverDeliversToACancelledRequest)
{
    testsupport::TestProcess process;
    testsupport::FakeTransport fake;
    bool called = false;
    auto before = fake.start(formPost("a=1"), [&](const net::HttpResult&) { called = true; });
    auto after = fake.start(formPost("a=2"), [&](const net::HttpResult&) { called = true; });

    fake.cancel(before);
    // Cancelling takes the request out of the pending ones but keeps its record, so index 1 below
    // still means the second request started.
    EXPECT_NONFATAL_FAILURE(fake.respondTo(0, 200), "no pending request");
    EXPECT_TRUE(fake.respondTo(1, 200));
    fake.cancel(after); // answered, but not yet delivered
    process.runUntilIdle();

    EXPECT_FALSE(called);
    EXPECT_TRUE(fake.requests()[0].cancelled);
    EXPECT_TRUE(fake.requests()[1].cancelled);
}

TEST(FakeTransport, CountsCookieClearsRecordsTheProxyAndServesAsTheSharedTransport)
{
    testsupport::TestProcess process;
    auto fake = std::make_shared<testsupport::FakeTransport>();
    process.context().install<net::HttpTransport>(fake);

    net::HttpTransport::shared().clearCookies();
    net::HttpTransport::shared().clearCookies();
    net::HttpTransport::shared().setProxy("http://127.0.0.1:8123");

    EXPECT_EQ(fake->clearCookiesCount(), 2);
    EXPECT_EQ(fake->proxy(), "http://127.0.0.1:8123");
    EXPECT_EQ(&net::HttpTransport::shared(), fake.get());
    // The test's own shared_ptr keeps the fake alive after it is uninstalled, so the address
    // comparison below stays meaningful.
    process.context().install<net::HttpTransport>(nullptr);
    EXPECT_NE(&net::HttpTransport::shared(), fake.get());
}

}
