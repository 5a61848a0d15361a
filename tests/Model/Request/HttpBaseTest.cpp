/*
 * Checks the request base class from sending a form to reporting the outcome. Fixture tests use a
 * fake transport: they start a request, answer or fail it by hand, then run the loop, which is
 * when the parser and the delegate are called. Loopback servers cover what needs real HTTP, such
 * as form decoding, size limits and redirects. The last tests hold up the background queue to show
 * how long replies are parsed away from the main loop and still reported on it, in order.
 */
#include "Model/Request/HttpBase.h"

#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpChangeInfo.h"
#include "Model/Request/HttpMessage.h"
#include "Model/Request/HttpNewsComment.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/HttpNewsList.h"
#include "Model/Request/HttpRegistration.h"
#include "Model/Request/HttpSpecialTopic.h"
#include "Model/Request/HttpSubmitComment.h"
#include "Model/Request/HttpSubmitRegistration.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Request/HttpVote.h"
#include "Model/Request/HttpWeather.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "support/FakeTransport.h"
#include "support/LoopbackServer.h"
#include "support/RecordingDelegate.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A parser that keeps the body it was given and fails a body of "refused".
class EchoHttp : public HttpBase {
public:
    // Bodies in the order they arrived. An empty list proves that the parser was never reached,
    // which the failure tests rely on.
    std::vector<std::string> bodies;

    void handleResult(const std::string& body) override
    {
        bodies.push_back(body);
        // Both branches end in endCode_Err(), which sets the result and reports it; code 0 is the
        // success path.
        if (body == "refused")
            endCode_Err(-1, "拒绝");
        else
            endCode_Err(0, "");
    }
};

using testsupport::RecordingDelegate;

// The address carries a query on purpose: it must stay in the address and not move into the posted
// form.
constexpr const char* kListUrl = "http://api.test/kavu/news.php?m=list&cid=3&page=1";

// Sets up a request with an address and a delegate. The request does not own its delegate, so the
// fixture's own pointer is what keeps it alive, and a test can reset that pointer to make the
// delegate vanish.
class HttpBaseTest : public ::testing::Test {
protected:
    HttpBaseTest()
    {
        request->url = kListUrl;
        request->delegate = delegate;
    }

    testsupport::TestProcess process;
    // Bound to a part of process, so it has to be declared after it; members are initialised in
    // the order of declaration.
    testsupport::FakeTransport& fake = process.transport();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<EchoHttp> request = std::make_shared<EchoHttp>();
};

}

TEST_F(HttpBaseTest, PostsTheFieldsFormEncodedToTheFullAddressWithoutItsHeaderTable)
{
    // Adding a header under the same name replaces the earlier value.
    request->addHeader_Value("X-Token", "first");
    request->addHeader_Value("X-Token", "second");
    EXPECT_EQ(request->headers().at("X-Token"), "second");

    // The keyword holds a space, "&", "=" and "+", which all have a meaning in form encoding, and
    // county is empty; each must arrive as one field with its value intact.
    request->startAFAsynHttpFormData({ { "keyword", "青岛 a&b=c+d" }, { "county", "" }, { "v", "6" } });

    ASSERT_EQ(fake.requests().size(), 1u);
    const auto& sent = fake.last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, kListUrl);
    EXPECT_EQ(sent.timeout, 30.0);
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    // The header table is kept on the request but not sent, so nothing may depend on a header
    // added this way.
    EXPECT_EQ(sent.header("X-Token"), std::nullopt);
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The fields come out ordered by name, county before keyword, and not in the order they were
    // passed. The empty county is still sent.
    EXPECT_EQ(sent.form, (Fields { { "county", "" }, { "keyword", "青岛 a&b=c+d" }, { "v", "6" } }));
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(HttpBaseTest, HandsA2xxBodyToTheParserOnTheLoopAndReportsTheRequest)
{
    request->startAFAsynHttpFormData({});
    // Answering only queues the reply. The check that follows fails if the parser runs inside this
    // call, which would surprise code that is still busy with the transport.
    fake.respond(200, R"({"variable":{}})");
    EXPECT_TRUE(request->bodies.empty()); // never inside the answer

    process.runUntilIdle();
    EXPECT_EQ(request->bodies, std::vector<std::string> { R"({"variable":{}})" });
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    EXPECT_EQ(delegate->calls[0].request, request.get());
    EXPECT_EQ(request->resultCode, 0);

    request->startAFAsynHttpFormData({});
    // A 204 has no body but is in the 2xx range, so the parser still runs, on an empty text.
    fake.respond(204);
    process.runUntilIdle();
    EXPECT_EQ(request->bodies.back(), "");
    EXPECT_EQ(delegate->calls.size(), 2u);
}

TEST_F(HttpBaseTest, ReportsFailuresWithTheTransportsCodeAndOneOfTwoTexts)
{
    // A row either answers with an HTTP status or fails in the transport. Transport errors keep
    // their own code, while each of the three statuses outside 2xx becomes BadServerResponse. Only
    // the offline error has its own text; the others share the general one.
    struct Case {
        const char* name;
        int status; // an answer with this status, or 0 for a failure
        int error;
        int32_t code;
        const char* text;
    } cases[] = {
        { "offline", 0, net::UrlError::NotConnectedToInternet, -1009, "抱歉，无法与服务端连接" },
        { "time-out", 0, net::UrlError::TimedOut, -1001, "数据请求失败" },
        { "refused", 0, net::UrlError::CannotConnectToHost, -1004, "数据请求失败" },
        { "404", 404, 0, net::UrlError::BadServerResponse, "数据请求失败" },
        { "500", 500, 0, net::UrlError::BadServerResponse, "数据请求失败" },
        { "304", 304, 0, net::UrlError::BadServerResponse, "数据请求失败" },
    };
    for (const auto& c : cases) {
        auto failing = std::make_shared<EchoHttp>();
        auto seen = std::make_shared<RecordingDelegate>();
        failing->url = kListUrl;
        failing->delegate = seen;
        failing->startAFAsynHttpFormData({});
        // The answer carries a body, so the empty bodies list below proves that the reply was
        // dropped and not merely blank.
        if (c.status)
            fake.respond(c.status, "Not Found");
        else
            fake.fail(c.error);
        process.runUntilIdle();

        ASSERT_EQ(seen->calls.size(), 1u) << c.name;
        EXPECT_FALSE(seen->calls[0].finished) << c.name;
        EXPECT_EQ(seen->calls[0].request, failing.get()) << c.name;
        EXPECT_EQ(failing->resultCode, c.code) << c.name;
        EXPECT_EQ(failing->errorMsg, c.text) << c.name;
        EXPECT_TRUE(failing->bodies.empty()) << c.name; // the parser never sees a failed reply
    }
}

TEST_F(HttpBaseTest, KeepsTheEarlierFailureTextAfterASuccess)
{
    request->startAFAsynHttpFormData({});
    fake.fail(net::UrlError::NotConnectedToInternet);
    process.runUntilIdle();

    request->startAFAsynHttpFormData({});
    fake.respond(200, "{}");
    process.runUntilIdle();

    ASSERT_EQ(delegate->calls.size(), 2u);
    EXPECT_TRUE(delegate->calls[1].finished);
    EXPECT_EQ(request->resultCode, 0);
    // A success resets resultCode but not errorMsg, so a leftover text does not mean that the
    // latest request failed.
    EXPECT_EQ(request->errorMsg, "抱歉，无法与服务端连接");

    // A parser's own refusal is reported the same way.
    request->startAFAsynHttpFormData({});
    // The status is 200, so this failure comes from the parser and carries its code and text, not
    // those of the transport.
    fake.respond(200, "refused");
    process.runUntilIdle();
    EXPECT_FALSE(delegate->calls[2].finished);
    EXPECT_EQ(request->resultCode, -1);
    EXPECT_EQ(request->errorMsg, "拒绝");
}

TEST_F(HttpBaseTest, DoesNothingWithoutAUrl)
{
    // Without an address there is neither a transfer nor a failure report, so a caller waiting for
    // a callback gets none.
    request->url.clear();
    request->startAFAsynHttpFormData({ { "v", "6" } });
    process.runUntilIdle();
    EXPECT_TRUE(fake.requests().empty());
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(HttpBaseTest, NeverCallsBackOnceStoppedAndCanStartAgain)
{
    request->startAFAsynHttpFormData({});
    // Starting again does not replace the first transfer: both are open at once, one to be
    // answered and one to be left waiting.
    request->startAFAsynHttpFormData({});
    fake.respondTo(0, 200, "{}"); // already on its way when the screen stops the request
    // Stopping must cover both states: the first reply is answered but not yet delivered and must
    // be dropped, and the second transfer is still open and must be cancelled.
    request->stopAsynHttp();

    EXPECT_TRUE(request->delegate.expired());
    EXPECT_TRUE(fake.requests()[1].cancelled);
    process.runUntilIdle();
    EXPECT_TRUE(request->bodies.empty());
    EXPECT_TRUE(delegate->calls.empty());

    // Stopping also cleared the delegate, so it has to be set again before a restart, or the new
    // outcome would reach nobody.
    request->delegate = delegate;
    request->startAFAsynHttpFormData({});
    fake.respondLatest(200, "{}");
    process.runUntilIdle();
    EXPECT_EQ(delegate->calls.size(), 1u);
}

TEST_F(HttpBaseTest, LivesUntilItsTransferEndsWhenTheScreenDropsIt)
{
    std::weak_ptr<EchoHttp> watched = request;
    request->startAFAsynHttpFormData({});
    // Drops the test's own pointer. The request stays alive because the running transfer holds it,
    // so a screen may let go of a request right after starting it.
    request.reset();
    ASSERT_FALSE(watched.expired());

    fake.respond(200, "{}");
    process.runUntilIdle();
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    // Once the outcome has been reported the last holder lets go, so a finished transfer does not
    // leak its request.
    EXPECT_TRUE(watched.expired());
}

TEST_F(HttpBaseTest, SkipsADelegateThatIsGone)
{
    std::weak_ptr<RecordingDelegate> gone = delegate;
    request->startAFAsynHttpFormData({});
    // The request holds no share in its delegate, so this destroys it while the transfer is still
    // running.
    delegate.reset();
    ASSERT_TRUE(gone.expired());

    fake.respond(200, "{}");
    process.runUntilIdle();
    EXPECT_EQ(request->bodies.size(), 1u); // parsed all the same, reported to nobody
}

TEST_F(HttpBaseTest, ReplyClosuresHearTheOutcomeInsteadOfTheDelegateWhileTheirOwnerLives)
{
    struct Screen {
        std::vector<std::string> heard;
    };
    auto screen = std::make_shared<Screen>();
    // The closures get the owner as an argument instead of capturing it; a captured shared pointer
    // would keep the screen alive for as long as the request does.
    request->setReplyHandlers(screen, [](Screen& self, HttpBase& r) { self.heard.push_back("finished " + r.url); },
        [](Screen& self, HttpBase& r) { self.heard.push_back("failed " + r.errorMsg); });
    request->startAFAsynHttpFormData({});
    fake.respondLatest(200, "{}");
    request->startAFAsynHttpFormData({});
    fake.respondLatest(200, "refused");
    process.runUntilIdle();
    // The two replies are heard in the order they were answered, one through each closure.
    EXPECT_EQ(screen->heard, (std::vector<std::string> { std::string("finished ") + kListUrl, "failed 拒绝" }));
    EXPECT_TRUE(delegate->calls.empty());

    // Stopped: nothing is heard; the owner gone: nothing is heard and nothing keeps it alive.
    request->startAFAsynHttpFormData({});
    request->stopAsynHttp();
    process.runUntilIdle();
    // Still the two entries from before: the stopped request added none.
    EXPECT_EQ(screen->heard.size(), 2u);
    request->setReplyHandlers(screen, [](Screen& self, HttpBase&) { self.heard.push_back("again"); });
    request->startAFAsynHttpFormData({});
    // Watching through a weak pointer shows that neither the request nor its running transfer
    // holds the owner.
    std::weak_ptr<Screen> watched = screen;
    screen.reset();
    EXPECT_TRUE(watched.expired());
    fake.respondLatest(200, "{}");
    process.runUntilIdle();
    // Two replies were parsed in the first part and one here; the stopped request never reached
    // the parser.
    EXPECT_EQ(request->bodies.size(), 3u) << "parsed all the same, reported to nobody";
}

TEST(HttpBase, PostsTheCommonParametersToARealServer)
{
    testsupport::TestProcess process;

    // Filled by the server's handler and read by the test, which run on different threads, so each
    // side takes the mutex first.
    struct Seen {
        std::mutex mutex;
        std::string target, contentType;
        SystemUtils::Params fields;
    } seen;
    testsupport::LoopbackServer server;
    server.server().Post("/kavu/news.php", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(seen.mutex);
        seen.target = req.target;
        seen.contentType = req.get_header_value("Content-Type");
        // The server library puts the fields of the query and of the form into one list. emplace()
        // keeps the first value of a name that occurs twice.
        for (const auto& [name, value] : req.params)
            seen.fields.emplace(name, value);
        res.set_content(R"({"variable":{}})", "application/json");
    });
    server.start();

    auto request = std::make_shared<EchoHttp>();
    auto delegate = std::make_shared<RecordingDelegate>();
    request->delegate = delegate;
    request->url = server.url("/kavu/news.php?m=list&cid=3&page=1");
    auto params = RequestParams::moreInfo();
    // merge() adds only names that params lacks, so on a clash the value from moreInfo() stays. It
    // moves entries out of its argument, which is why it gets a temporary copy.
    params.merge(SystemUtils::Params(SystemUtils::deviceInfo()));
    params["keyword"] = "济南 & 青岛+1";
    request->startAFAsynHttpFormData(params);

    // A real server answers in its own time, so the loop runs until the delegate is called, for
    // ten seconds at most. ASSERT stops the test on a time-out, before calls[0] is read.
    ASSERT_TRUE(process.loop().runUntil([&] { return !delegate->calls.empty(); }, 10.0));
    EXPECT_TRUE(delegate->calls[0].finished);
    EXPECT_EQ(request->bodies, std::vector<std::string> { R"({"variable":{}})" });
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.target, "/kavu/news.php?m=list&cid=3&page=1");
        EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
        // The server reads the query's fields and the form's alike: every field arrives intact.
        auto expected = params;
        // m, cid and page come from the query of the address, so they are added to the form's
        // fields before comparing.
        expected.insert({ { "m", "list" }, { "cid", "3" }, { "page", "1" } });
        EXPECT_EQ(seen.fields, expected);
        // Indexing adds an empty entry for a missing name, so the whole comparison above has to
        // come first.
        EXPECT_EQ(seen.fields["sign"].substr(0, 2), "2|");
        EXPECT_EQ(seen.fields["session"].size(), 32u);
    }

    // A path the server does not know answers 404.
    request->url = server.url("/kavu/nothing.php");
    request->startAFAsynHttpFormData(params);
    // Waits for the second call, since the first request already left one in the list.
    ASSERT_TRUE(process.loop().runUntil([&] { return delegate->calls.size() == 2; }, 10.0));
    EXPECT_FALSE(delegate->calls[1].finished);
    EXPECT_EQ(request->resultCode, net::UrlError::BadServerResponse);
    EXPECT_EQ(request->errorMsg, "数据请求失败");
}

TEST(HttpBase, FailsAReplyOverTheLimitAndARedirectToAnotherServerBeforeParsing)
{
    testsupport::TestProcess process;
    // Another port of the same host: another server, which must never see the reader's form.
    testsupport::LoopbackServer other;
    // Atomic because the other server's handler counts on its own thread while the test reads the
    // value at the end.
    std::atomic<int> otherHits { 0 };
    other.server().Post(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++otherHits;
        res.set_content(R"({"variable":{}})", "application/json");
    });
    other.start();
    std::string atTheLimit = R"({"variable":{}})";
    // Pads the JSON with spaces to exactly the limit. Trailing spaces keep it valid, so its length
    // is the only thing under test.
    atTheLimit.resize(ApiConfig::maxReplyBytes, ' ');
    testsupport::LoopbackServer server;
    server.server().Post("/kavu/limit.php", [&](const httplib::Request&, httplib::Response& res) { res.set_content(atTheLimit, "application/json"); });
    server.server().Post("/kavu/over.php", [&](const httplib::Request&, httplib::Response& res) {
        // One byte over the limit is enough to fail, while exactly the limit must pass.
        res.set_content(atTheLimit + " ", "application/json");
    });
    // Status 307 keeps the method and the body, so the redirected request arrives as a POST and
    // finds the handler of limit.php.
    server.server().Post("/kavu/moved.php", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/kavu/limit.php", 307); });
    server.server().Post("/kavu/away.php", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(other.url("/kavu/news.php"), 307);
    });
    server.start();

    // A code of 0 means the reply must reach the parser. The redirect within the same server
    // passes; the one to another port fails as a bad response.
    struct Case {
        const char* path;
        int code;
    } cases[] = {
        { "/kavu/limit.php", 0 },
        { "/kavu/moved.php", 0 },
        { "/kavu/over.php", net::UrlError::DataLengthExceedsMaximum },
        { "/kavu/away.php", net::UrlError::BadServerResponse },
    };
    for (const auto& c : cases) {
        auto request = std::make_shared<EchoHttp>();
        auto delegate = std::make_shared<RecordingDelegate>();
        request->delegate = delegate;
        request->url = server.url(c.path);
        request->startAFAsynHttpFormData({ { "auth", "secret" } });
        // The time allowed is longer than in the test above, because these replies are as large as
        // the limit permits.
        ASSERT_TRUE(process.loop().runUntil([&] { return !delegate->calls.empty(); }, 20.0)) << c.path;
        EXPECT_EQ(request->resultCode, c.code) << c.path;
        if (c.code != 0) {
            EXPECT_TRUE(request->bodies.empty()) << c.path << ": nothing reached the parser";
            EXPECT_EQ(request->errorMsg, "数据请求失败") << c.path;
        } else {
            // The full length must arrive: a reply at the limit is neither cut nor trimmed.
            EXPECT_EQ(request->bodies.at(0).size(), ApiConfig::maxReplyBytes) << c.path;
        }
    }
    // The failure code alone would not show whether the form had already been sent on; only the
    // hit count does.
    EXPECT_EQ(otherHits.load(), 0);
}

// Each kind of reply has a limit well above its real replies (an action's are a few hundred bytes,
// an article's or a list page's tens of KB): a longer one fails before it is parsed, so a hostile
// server cannot hold the main thread with it.
TEST(HttpBase, RequestsWithShortRepliesRefuseLongOnesBeforeParsing)
{
    testsupport::TestProcess process;
    auto& fake = process.transport();
    // Pairs a kind of request with the limit it must set for itself; the caller passes none when
    // it starts the request.
    struct Case {
        const char* name;
        std::shared_ptr<HttpBase> request;
        size_t limit;
    };
    const Case cases[] = {
        { "change of one's data", std::make_shared<HttpChangeInfo>(), ApiConfig::maxActionReplyBytes },
        { "login", std::make_shared<LoginHttp>(), ApiConfig::maxActionReplyBytes },
        { "comment sent", std::make_shared<HttpSubmitComment>(), ApiConfig::maxActionReplyBytes },
        { "vote", std::make_shared<HttpVote>(), ApiConfig::maxActionReplyBytes },
        { "enrolment sent", std::make_shared<HttpSubmitRegistration>(), ApiConfig::maxActionReplyBytes },
        { "code asked for", std::make_shared<HttpRegistration>(), ApiConfig::maxActionReplyBytes },
        { "article", std::make_shared<HttpNewsDetail>(), ApiConfig::maxArticleReplyBytes },
        { "news list", std::make_shared<HttpNewsList>(), ApiConfig::maxListReplyBytes },
        { "topic", std::make_shared<HttpSpecialTopic>(), ApiConfig::maxTopicReplyBytes },
        { "comment page", std::make_shared<HttpNewsComment>(), ApiConfig::maxCommentReplyBytes },
        { "inbox", std::make_shared<HttpMessage>(), ApiConfig::maxInboxReplyBytes },
        { "start-up check", std::make_shared<HttpUpdate>(), ApiConfig::maxCheckReplyBytes },
        { "weather", std::make_shared<HttpWeather>(), ApiConfig::maxWeatherReplyBytes },
    };
    for (const auto& c : cases) {
        auto delegate = std::make_shared<RecordingDelegate>();
        c.request->delegate = delegate;
        c.request->url = "http://127.0.0.1/kavu/x.php";
        c.request->startAFAsynHttpFormData({});
        // The limit travels with the request as maxBodyBytes, so the transport can refuse a long
        // body before any parser runs.
        EXPECT_EQ(fake.last().maxBodyBytes, c.limit) << c.name;
        // Only the limit that was sent matters for these rows, so the request is stopped without
        // an answer.
        c.request->stopAsynHttp();
    }
    // One answered past its limit: it fails as unreadable, and the parser never sees it.
    auto change = std::make_shared<HttpChangeInfo>();
    auto delegate = std::make_shared<RecordingDelegate>();
    change->delegate = delegate;
    change->url = "http://127.0.0.1/kavu/member.php";
    change->startAFAsynHttpFormData({});
    // Valid JSON followed by spaces, 15 bytes over the limit in all. A parser would accept it, so
    // its length is the only possible reason for the failure.
    fake.respond(200, R"({"variable":{}})" + std::string(ApiConfig::maxActionReplyBytes, ' '));
    process.runUntilIdle();
    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { false });
    EXPECT_EQ(change->resultCode, net::UrlError::DataLengthExceedsMaximum);
    EXPECT_EQ(change->errorMsg, "数据请求失败");
}

// The kinds whose replies can be long are parsed on the background queue: while the queue is
// busy the main loop runs on and the reply waits; then the request hears it, in the order the
// replies came, as the same outcome a reply parsed on the spot gives.
TEST(HttpBase, LongReplyKindsAreParsedOnTheBackgroundQueueAndHeardOnTheMainLoop)
{
    testsupport::TestProcess process;
    auto& fake = process.transport();
    struct Case {
        const char* name;
        std::shared_ptr<HttpBase> request;
        std::string reply;
    };
    const Case cases[] = {
        { "news list", std::make_shared<HttpNewsList>(), R"({"variable":{"list":[{"id":1,"title":"一","func":"news","funcstr":"1"}]}})" },
        { "topic", std::make_shared<HttpSpecialTopic>(), R"({"variable":{"title":"专题","blocks":[]}})" },
        { "comment page", std::make_shared<HttpNewsComment>(), R"({"variable":{"cmtnum":3,"data":[]}})" },
        { "article", std::make_shared<HttpNewsDetail>(), R"({"variable":{"title":"文章","content":"<p>正文</p>"}})" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto delegate = std::make_shared<RecordingDelegate>();
        c.request->delegate = delegate;
        c.request->url = "http://127.0.0.1/kavu/news.php";
        c.request->startAFAsynHttpFormData({});
        // Started twice, so that two replies are waiting at once and their order can be checked.
        c.request->startAFAsynHttpFormData({});

        std::promise<void> release;
        // Occupies the background queue until release is set. share() turns the future into one
        // that can be copied, so the closure holding it can be copied too.
        process.context().service<base::BackgroundQueue>().post([held = release.get_future().share()] { held.wait(); });
        fake.respond(200, c.reply);
        // Sent with status 200, so it passes the transport and fails only in the parser, on the
        // same queue as the good reply.
        fake.respond(200, "<html>502</html>");
        // False is the result wanted: the loop keeps running for 0.2 seconds and the delegate
        // hears nothing while the queue is held.
        EXPECT_FALSE(process.loop().runUntil([&] { return !delegate->calls.empty(); }, 0.2));
        // Has to come before runUntilIdle(), since the parsing behind the held task cannot start
        // until it is released.
        release.set_value();
        process.runUntilIdle();
        EXPECT_EQ(delegate->outcomes(), (std::vector<bool> { true, false }));
        // The code belongs to the reply heard last. The good one set 0 first and the unreadable
        // one then replaced it with -1.
        EXPECT_EQ(c.request->resultCode, -1);
    }
}

// A request stopped while its reply is parsed hears nothing of it, and keeps what it had.
TEST(HttpBase, ARequestStoppedWhileItsReplyIsParsedHearsNothing)
{
    testsupport::TestProcess process;
    auto& fake = process.transport();
    auto list = std::make_shared<HttpNewsList>();
    auto delegate = std::make_shared<RecordingDelegate>();
    list->delegate = delegate;
    list->url = "http://127.0.0.1/kavu/news.php";
    list->startAFAsynHttpFormData({});

    std::promise<void> release;
    // Holds the queue so that the stop below falls after the reply has arrived but before its
    // parsing can finish.
    process.context().service<base::BackgroundQueue>().post([held = release.get_future().share()] { held.wait(); });
    // A good reply with one row, so an empty list at the end means that the result was discarded
    // and not that there was nothing in it.
    fake.respond(200, R"({"variable":{"list":[{"id":1,"title":"一","func":"news","funcstr":"1"}]}})");
    EXPECT_FALSE(process.loop().runUntil([&] { return !delegate->calls.empty(); }, 0.2));
    // Stopping comes before the release: the reply is still parsed afterwards or skipped, but its
    // result must not be applied.
    list->stopAsynHttp();
    release.set_value();
    process.runUntilIdle();
    EXPECT_TRUE(delegate->calls.empty());
    // Stopping clears the delegate, so silence alone proves little. The untouched list shows that
    // the late result was not written into the request either.
    EXPECT_TRUE(list->newsListArray.empty());
}
