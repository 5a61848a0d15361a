/*
 * Checks the demo server's route table from three sides: its entries are well formed, each entry's
 * handler is the one that answers, and lookup falls back from act to operation to script. The
 * fixture holds two stores seeded alike, one behind the full API and one behind a bare context, so
 * a routed reply can be compared with a direct call. The content is loaded once for the suite,
 * while the stores are new for each test, so posts made by one test do not reach the next.
 */
#include "demo-server/DemoApi.h"
#include "demo-server/DemoApiContext.h"
#include "demo-server/DemoServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using demo::DemoApi;
using demo::DemoRequest;
using demo::DemoRoute;
using demo::DemoServer;

namespace {

// Both clocks return this fixed value, so times in the two replies cannot differ.
constexpr int64_t kNow = 1450000000;

// Two APIs on the same content with the same seeded posts at the same time: the one answers
// through its route table, the other is a bare context whose handlers a test calls itself.
class DemoApiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        ASSERT_TRUE(content.load(DemoServer::defaultContentFolder(), error)) << error;
    }

    DemoApiTest()
    {
        // Runs after api and twin have been constructed on these stores, and gives both the same
        // posts at the same time.
        for (auto* store : { &store, &twinStore })
            store->seed(content.file("users"), content.file("comments"), kNow);
    }

    // A request with the fields most operations read, so that each answers with its own reply
    // rather than an error they share.
    static DemoRequest request(std::string_view script, std::string_view m, std::string_view act)
    {
        DemoRequest r;
        r.script = script;
        r.m = m;
        r.act = act;
        r.baseUrl = "http://127.0.0.1:9";
        // Copies r.m and r.act, so those are assigned first. The same field set goes to every
        // operation, whichever of the fields it reads.
        r.fields = { { "m", r.m }, { "act", r.act }, { "sign", "device" }, { "id", "1001" }, { "cid", "1" }, { "newsid", "1003" },
            { "func", "news" }, { "page", "1" }, { "content", "好" }, { "voteid", "v2" }, { "opid", "1" }, { "remark", "good" },
            { "telnum", "13700001234" }, { "type", "enroll" }, { "date", "" }, { "banci", "01" }, { "pid", "17" },
            { "username", "13900000001" }, { "password", "demo1234" }, { "question", "问" } };
        r.fileField = "file";
        r.fileContent = "bytes";
        return r;
    }

    static std::tuple<std::string_view, std::string_view, std::string_view> key(const DemoRoute& route)
    {
        // The tuple holds views into the route, so it must not outlive the route's strings.
        return { route.script, route.m, route.act };
    }

    static inline demo::DemoContent content;
    demo::DemoStore store;
    demo::DemoStore twinStore;
    DemoApi api { content, store, [] { return kNow; } };
    demo::DemoApiContext twin { content, twinStore, [] { return kNow; } };
};

}

TEST_F(DemoApiTest, NamesEachRouteOnceAndAnActOnlyWithItsOperation)
{
    std::set<std::tuple<std::string_view, std::string_view, std::string_view>> seen;
    for (const auto& route : DemoApi::routes()) {
        // insert reports false in second when an equal script, m and act were already there.
        EXPECT_TRUE(seen.insert(key(route)).second) << route.script << " " << route.m << " " << route.act << " twice";
        EXPECT_FALSE(route.script.empty());
        // An act alone is an error, while a route with both empty is allowed and stands for the
        // whole script.
        EXPECT_TRUE(route.act.empty() || !route.m.empty()) << route.script << " act " << route.act;
        EXPECT_NE(route.handler, nullptr) << route.script << " " << route.m;
    }
    // An empty table would pass the loop without checking anything.
    EXPECT_FALSE(seen.empty());
}

TEST_F(DemoApiTest, AnswersEveryRouteWithThatRoutesHandler)
{
    // A route for any act is asked without one and with one of its own; so is a route for any
    // operation. Both APIs see the same requests in the same order, so their posts stay alike.
    for (const auto& route : DemoApi::routes()) {
        // A route naming both m and act is asked once, one naming only m twice, and one naming
        // neither four times: with "" and "unlisted" for each.
        std::vector<std::string_view> ms { route.m };
        if (route.m.empty())
            ms.push_back("unlisted");
        std::vector<std::string_view> acts { route.act };
        if (route.act.empty())
            acts.push_back("unlisted");
        for (auto m : ms) {
            for (auto act : acts) {
                const auto r = request(route.script, m, act);
                SCOPED_TRACE(r.script + "?m=" + r.m + "&act=" + r.act);
                // Compares addresses, so the lookup must return this very table entry and not
                // another that would answer alike.
                ASSERT_EQ(DemoApi::route(r), &route);
                const auto routed = api.handle(r);
                // The direct call works on the twin's store. Run against the same store, a handler
                // that adds a post would find the routed call's post already there and could
                // answer differently.
                const auto direct = route.handler(twin, r);
                // Rules out both sides agreeing merely because neither found anything.
                EXPECT_NE(routed.status, 404);
                EXPECT_EQ(routed.status, direct.status);
                EXPECT_EQ(routed.body, direct.body);
                EXPECT_EQ(routed.contentType, direct.contentType);
            }
        }
    }
}

TEST_F(DemoApiTest, PrefersTheActsRouteToTheOperationsAndTheScriptsAndAnswers404WithoutOne)
{
    struct Case {
        const char* script;
        const char* m;
        const char* act;
        // The route's script, m and act, or no route.
        std::optional<std::tuple<std::string_view, std::string_view, std::string_view>> route;
    };
    // "edit" has no route of its own under news.php comment, so the operation's route takes it;
    // upload.php takes any m and act through its script route. news.php has no such route, so a
    // missing or misspelt operation finds nothing.
    const Case cases[] = {
        { "news.php", "comment", "add", { { "news.php", "comment", "add" } } },
        { "news.php", "comment", "", { { "news.php", "comment", "" } } },
        { "news.php", "comment", "edit", { { "news.php", "comment", "" } } },
        { "news.php", "vote", "save", { { "news.php", "vote", "" } } },
        { "user.php", "integral", "share", { { "user.php", "integral", "" } } },
        { "user.php", "getpass", "editpass", { { "user.php", "getpass", "" } } },
        { "active.php", "join", "check", { { "active.php", "join", "" } } },
        { "upload.php", "", "", { { "upload.php", "", "" } } },
        { "upload.php", "list", "add", { { "upload.php", "", "" } } },
        { "news.php", "", "", std::nullopt },
        { "news.php", "", "add", std::nullopt },
        { "news.php", "comments", "add", std::nullopt },
        { "news.php", "login", "", std::nullopt },
        { "paper.php", "list", "", std::nullopt },
        { "ask.php", "", "", std::nullopt },
        { "ads.php", "join", "", std::nullopt },
        { "service.php", "", "", std::nullopt },
        { "forum.php", "list", "", std::nullopt },
        { "", "", "", std::nullopt },
    };
    const std::string unknown = R"({"Message":{"messagestr":"未知的请求","messageval":"unknown_operation"}})";
    for (const auto& c : cases) {
        const auto r = request(c.script, c.m, c.act);
        SCOPED_TRACE(r.script + "?m=" + r.m + "&act=" + r.act);
        const DemoRoute* found = DemoApi::route(r);
        // Lookup and reply are checked side by side, so that a null route and the 404 answer go
        // together.
        const auto reply = api.handle(r);
        if (c.route) {
            // Must be fatal, because the next line dereferences found.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(key(*found), *c.route);
            EXPECT_NE(reply.status, 404);
        } else {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(reply.status, 404);
            EXPECT_EQ(reply.body, unknown);
        }
    }
}
