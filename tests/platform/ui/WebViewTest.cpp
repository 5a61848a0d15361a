/*
 * Drives WebView through its public calls and compares what it tells its delegate, as one ordered
 * list of strings, with the expected list. The first test loads from a loopback server; the ones
 * built on a fake transport hold each network load until the test answers, fails or interrupts it.
 * A load call asks the delegate before it returns, while the start and the outcome arrive as the
 * process loop runs, so tests alternate a call, a run of the loop and a comparison. Later tests
 * put the view in a window and read layout from content sizes, snapshot pixels and simulated
 * touches. The last one checks address parsing and link resolution with no view at all.
 */
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "support/LoopbackServer.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>

using namespace ui;
using Lines = std::vector<std::string>;

namespace {

constexpr double kLimit = 10.0; // real seconds for the loopback exchanges

// Writes what the web view asks and tells, and refuses the addresses `refuse` names.
struct Recorder : WebViewDelegate {
    // One string per callback, in the order they came: a verb, then the address, title or error
    // code. Tests clear it between steps, so an expected list covers just the step at hand.
    Lines events;
    std::vector<WebRequest> asked;
    // Filled in step with `asked`, so back() of both describes the same question as long as
    // neither has been cleared since.
    std::vector<WebViewNavigationType> types;
    std::function<bool(const WebRequest&)> refuse;

    bool webView_shouldStartLoadWithRequest_navigationType(WebView&, const WebRequest& request, WebViewNavigationType type) override
    {
        // The request is noted before the verdict, so a refused address can still be read from
        // `asked`. With `refuse` empty every load is allowed.
        asked.push_back(request);
        types.push_back(type);
        bool refused = refuse && refuse(request);
        events.push_back((refused ? "refuse " : "allow ") + request.url);
        return !refused;
    }
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView& view) override
    {
        // The title is read inside the callback, so the event also proves that the page is already
        // in place when the finish is reported.
        events.push_back("finish " + view.stringByEvaluatingJavaScriptFromString("document.title"));
    }
    void webView_didFailLoadWithError(WebView&, const WebViewError& error) override { events.push_back("fail " + std::to_string(error.code)); }
};

struct WebViewFixture : ::testing::Test {
    // Declared first, so it is built before the web view and destroyed after it.
    testsupport::TestProcess process;
    std::shared_ptr<WebView> web = std::make_shared<WebView>(Rect(0, 64, 320, 504));
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    WebViewFixture() { web->setDelegate(recorder); }
};

// A web view on a fake transport: every load waits until the test answers it.
struct FakeWebViewFixture : WebViewFixture {
    // Bound once, when the fixture is built: it goes on naming this transport even after a test
    // installs another.
    testsupport::FakeTransport& fake = process.transport();
};

}

TEST_F(WebViewFixture, LoadsOverTheTransportWithTheRegisteredUserAgentAndReportsTheTitle)
{
    // The suffix makes the registered agent differ from the system one, so a view that ignored the
    // defaults would fail the comparisons below. It is registered ahead of the first load, whose
    // request must carry it.
    std::string agent = WebView::systemUserAgent() + " nuvaloqt/3.10";
    base::UserDefaults::standard().registerDefaults({ { "UserAgent", agent } });

    testsupport::LoopbackServer server;
    std::mutex mutex;
    Lines agents;
    auto page = [&](const char* html) {
        // `html` is copied into the handler because it is a parameter of `page` and is gone by the
        // time a request comes in. The handler runs on a server thread, hence the lock around the
        // append.
        return [&, html](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            agents.push_back(request.get_header_value("User-Agent"));
            response.set_content(html, "text/html; charset=utf-8");
        };
    };
    // The title carries a line break, a tab, outer spaces and an entity: it must come back
    // trimmed, with each run of white space as one space and &amp; as a plain ampersand.
    server.server().Get("/kavu/page.html",
        page("<html><head><title>\n  今日 &amp; 明日\t新闻 </title></head><body><a href=\"nuvaloqt://login\">登录</a>"
             "<a href=\"more.html\">更多</a></body></html>"));
    server.server().Get("/kavu/more.html", page("<html><head><title>More</title></head></html>"));
    server.start();

    // Runs the loop until `count` finish events stand in the list, or gives up at the limit and
    // returns false. It counts from the last clear of `events`, which is why a later step starts
    // again at 1.
    auto finished = [&](long count) {
        auto isFinish = [](const std::string& event) { return event.starts_with("finish"); };
        return process.loop().runUntil(
            [&] { return std::count_if(recorder->events.begin(), recorder->events.end(), isFinish) >= count; }, kLimit);
    };
    std::string address = server.url("/kavu/page.html");
    web->loadRequest({ address, {} });
    // Loading is already true when the call returns, before the loop has run and the start is
    // reported.
    EXPECT_TRUE(web->isLoading());
    ASSERT_TRUE(finished(1));
    EXPECT_EQ(recorder->events, (Lines { "allow " + address, "start", "finish 今日 & 明日 新闻" }));
    EXPECT_EQ(agents, (Lines { agent }));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), agent);
    // Spaces around the expression and a closing semicolon make no difference to the result.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(" document.title; "), "今日 & 明日 新闻");
    EXPECT_EQ(web->request().url, address);
    EXPECT_FALSE(web->isLoading());
    EXPECT_FALSE(web->canGoBack());

    // A link of the app's scheme is put to the delegate, which keeps it from loading.
    recorder->events.clear();
    recorder->refuse = [](const WebRequest& request) { return request.scheme() == "nuvaloqt"; };
    web->openLink("nuvaloqt://login");
    EXPECT_EQ(recorder->asked.back().scheme(), "nuvaloqt");
    EXPECT_EQ(recorder->asked.back().host(), "login");
    EXPECT_EQ(recorder->types.back(), WebViewNavigationType::LinkClicked);
    // A refusal leaves the view idle, and running the loop afterwards adds neither a start nor a
    // failure.
    EXPECT_FALSE(web->isLoading());
    process.runUntilIdle();
    EXPECT_EQ(recorder->events, (Lines { "refuse nuvaloqt://login" }));

    // A relative link loads against the page's address, and back returns to the first page.
    web->openLink("more.html");
    ASSERT_TRUE(finished(1));
    EXPECT_EQ(web->request().url, server.url("/kavu/more.html"));
    EXPECT_TRUE(web->canGoBack());
    web->goBack();
    // Going back puts its question inside the call as well, so the type can be checked before the
    // loop runs.
    EXPECT_EQ(recorder->types.back(), WebViewNavigationType::BackForward);
    ASSERT_TRUE(finished(2));
    EXPECT_EQ(web->request().url, address);
    EXPECT_EQ(recorder->events.back(), "finish 今日 & 明日 新闻");
    EXPECT_FALSE(web->canGoBack());
    std::lock_guard lock(mutex);
    // First page, second page, first page again: going back fetches from the server anew.
    EXPECT_EQ(agents.size(), 3u);
}

TEST_F(FakeWebViewFixture, ReportsFailuresAndLoadsThatANewerOneInterrupts)
{
    web->loadRequest({ "http://127.0.0.1:9/a", {} });
    EXPECT_EQ(recorder->events.size(), 1u); // only the question, inside the call
    process.runUntilIdle();
    EXPECT_EQ(recorder->events.back(), "start");
    EXPECT_EQ(fake.last().header("User-Agent"), WebView::systemUserAgent());
    fake.fail(net::UrlError::NotConnectedToInternet);
    process.runUntilIdle();
    // A failure before any page was shown ends the load and leaves the view's own request empty,
    // although the delegate had allowed the address.
    EXPECT_EQ(recorder->events.back(), "fail -1009");
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->request().url, ""); // nothing was shown

    recorder->events.clear();
    web->loadRequest({ "http://127.0.0.1:9/b", {} });
    process.runUntilIdle();
    web->loadRequest({ "http://127.0.0.1:9/c", {} });
    // Index 1 is /b, since /a was request 0. The cancellation is visible as soon as the newer load
    // has been asked for.
    EXPECT_TRUE(fake.requests()[1].cancelled);
    process.runUntilIdle();
    fake.respond(404, "<title>Not here</title>"); // a page all the same
    process.runUntilIdle();
    // The interrupted /b had been reported as started, so it gets its closing fail -999, placed
    // after the question about /c and before the start of /c.
    EXPECT_EQ(recorder->events,
        (Lines { "allow http://127.0.0.1:9/b", "start", "allow http://127.0.0.1:9/c", "fail -999", "start", "finish Not here" }));

    // A load interrupted before it was reported started is dropped without a word.
    recorder->events.clear();
    web->loadRequest({ "http://127.0.0.1:9/d", {} });
    web->loadRequest({ "http://127.0.0.1:9/e", {} });
    process.runUntilIdle();
    EXPECT_EQ(recorder->events, (Lines { "allow http://127.0.0.1:9/d", "allow http://127.0.0.1:9/e", "start" }));
    web->stopLoading();
    EXPECT_FALSE(web->isLoading());
    // Nothing is left waiting, neither /e, just stopped, nor /d, dropped earlier.
    EXPECT_EQ(fake.pendingCount(), 0u);

    // An address the platform cannot load fails once the delegate lets it through.
    recorder->events.clear();
    web->loadRequest({ "mailto:desk@example.test", {} });
    process.runUntilIdle();
    EXPECT_EQ(recorder->events, (Lines { "allow mailto:desk@example.test", "start", "fail -1002" }));
}

TEST_F(FakeWebViewFixture, StopsALoadOnTheTransportThatStartedItAfterAnotherIsInstalled)
{
    web->loadRequest({ "http://127.0.0.1:9/a", {} });
    process.runUntilIdle();
    // Guards the index below: the load must have reached the first transport before the second is
    // installed.
    ASSERT_EQ(fake.requests().size(), 1u);
    auto second = std::make_shared<testsupport::FakeTransport>();
    process.context().install<net::HttpTransport>(second);
    web->stopLoading();
    EXPECT_TRUE(fake.requests()[0].cancelled);
    EXPECT_TRUE(second->requests().empty());
}

TEST_F(FakeWebViewFixture, LoadsAnHtmlStringUnderItsBaseAddressWithoutTheNetwork)
{
    // With web addresses refused, the string can load only because an empty base is put to the
    // delegate as about:blank.
    recorder->refuse = [](const WebRequest& request) { return request.scheme() == "http" || request.scheme() == "https"; };
    web->loadHTMLString("<style>body{}</style><div id='webviewLabel_oo'>段落</div>", "");
    process.runUntilIdle();
    EXPECT_EQ(recorder->events, (Lines { "allow about:blank", "start", "finish " }));
    EXPECT_EQ(web->request().url, "about:blank");

    recorder->refuse = nullptr;
    recorder->events.clear();
    // Upper-case tags, an attribute on the title and missing end tags must not hide the title. The
    // delegate is asked about the full base address, query included.
    web->loadHTMLString("<HTML><Title lang=zh>专题</Title><a href='../img/a.html'>a</a>", "http://news.example.test/zt/12/index.html?x=1");
    process.runUntilIdle();
    EXPECT_EQ(recorder->events, (Lines { "allow http://news.example.test/zt/12/index.html?x=1", "start", "finish 专题" }));
    EXPECT_TRUE(fake.requests().empty());

    // Refusing keeps the page in place while the resolved address is still recorded: from /zt/12/,
    // ../img/a.html climbs one folder to /zt/img/a.html.
    recorder->refuse = [](const WebRequest& request) { return request.scheme() == "http"; };
    web->openLink("../img/a.html");
    EXPECT_EQ(recorder->asked.back().url, "http://news.example.test/zt/img/a.html");

    // Reloading loads the page shown again, without adding to the back list.
    recorder->refuse = nullptr;
    recorder->events.clear();
    web->reload();
    EXPECT_EQ(recorder->types.back(), WebViewNavigationType::Reload);
    process.runUntilIdle();
    EXPECT_EQ(recorder->events.back(), "finish 专题");
    EXPECT_TRUE(web->canGoBack()); // only the blank page beneath
    web->goBack();
    process.runUntilIdle();
    EXPECT_FALSE(web->canGoBack());
    // A script the view does not know yields an empty string rather than an error.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.cookie"), ""); // no script engine
}

TEST_F(FakeWebViewFixture, KeepsItsPageSettingsAndScrollView)
{
    EXPECT_FALSE(web->scalesPageToFit());
    EXPECT_EQ(web->dataDetectorTypes(), DataDetectorTypePhoneNumber);
    web->setScalesPageToFit(true);
    web->setDataDetectorTypes(DataDetectorTypeNone);
    EXPECT_TRUE(web->scalesPageToFit());
    EXPECT_EQ(web->dataDetectorTypes(), DataDetectorTypeNone);
    ASSERT_NE(web->scrollView(), nullptr);
    EXPECT_EQ(web->scrollView()->superview(), web);
    // The frame is in the web view's own coordinates, so its origin is 0, 0 although the view
    // itself sits at y 64.
    EXPECT_EQ(web->scrollView()->frame(), Rect(0, 0, 320, 504));
    web->scrollView()->setBounces(false);
    EXPECT_FALSE(web->scrollView()->bounces());
}

namespace {

// A web view filling a phone's window, on the fake transport.
struct WebPageFixture : FakeWebViewFixture {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });

    WebPageFixture()
    {
        // Replaces the frame the base fixture gave, which began at y 64, so that points of the
        // window, the view and an unscrolled page coincide.
        web->setFrame({ 0, 0, 320, 568 });
        window->makeKeyAndVisible();
        window->addSubview(web);
    }

    // The rows of the window's picture between `top` and `bottom` that hold text: pixels darker
    // than grey.
    std::vector<int> inkRows(const Image& picture, int top, int bottom) const
    {
        std::vector<int> rows;
        // The range is clamped to the picture, so callers may pass bounds beyond it. Rows come out
        // in ascending order, which makes front() the topmost inked one.
        for (int y = std::max(top, 0); y < std::min(bottom, picture.pixelHeight()); ++y) {
            for (int x = 0; x < picture.pixelWidth(); ++x) {
                Rgba p = picture.pixelAt(x, y);
                if (p.r < 100 && p.g < 100 && p.b < 100) {
                    rows.push_back(y);
                    // One dark pixel is enough; leaving the row here lists it once.
                    break;
                }
            }
        }
        return rows;
    }
};

}

TEST_F(WebPageFixture, LaysOutThePageAtItsWidthDrawsItAndScrollsIt)
{
    web->loadHTMLString("<html><head><title>版面</title></head><body>"
                        "<h1>岱川日报 Heading</h1>"
                        "<p>第一段文字，写给读者。</p>"
                        "<ul><li>一条</li><li>两条</li></ul>"
                        "<table border='1'><tr><th>栏目</th><td>要闻</td></tr></table>"
                        "<div><img src='../pics/red.png' width='100' style='display:block'></div>"
                        "<p><a href='more.html'>更多</a></p>"
                        "<div style='height:700px'></div>"
                        "</body></html>",
        "http://news.example.test/zt/index.html");
    process.runUntilIdle();
    // The image is the sole request: the page came from the string, and the link is not fetched
    // ahead of a tap.
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.last().url, "http://news.example.test/pics/red.png");

    // The page is taller than the view: the content is its height, which the script reports.
    auto& scroll = *web->scrollView();
    // Taken while the image is still unanswered, as the baseline for the 50 pt it adds later.
    const double height = scroll.contentSize().height;
    EXPECT_GT(height, 900);
    EXPECT_EQ(scroll.contentSize().width, 320);
    for (const char* script : { "document.body.scrollHeight", "document.body.offsetHeight", "document.documentElement.scrollHeight" })
        EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(script), std::to_string(std::lround(height))) << script;

    // The heading is drawn at the top; scrolling moves it up with the content.
    auto picture = Renderer::snapshot(*window);
    auto heading = inkRows(*picture, 0, 70);
    ASSERT_FALSE(heading.empty());
    EXPECT_GT(heading.size(), 15u);
    scroll.setContentOffset({ 0, 10 });
    auto scrolled = inkRows(*Renderer::snapshot(*window), 0, 70);
    ASSERT_FALSE(scrolled.empty());
    // Holds while the heading's first inked row is 10 or lower down; ink pushed above row 0 would
    // be cut off and the difference would come out smaller.
    EXPECT_EQ(scrolled.front(), heading.front() - 10);
    scroll.setContentOffset({ 0, 0 });

    // The picture (40 × 20, shown 100 wide, as a block) arrives: the page is laid out again, 50 pt
    // taller, and shows it.
    fake.respond(200, Image::filled(Color::redColor(), { 40, 20 })->pngData());
    process.runUntilIdle();
    EXPECT_EQ(scroll.contentSize().height, height + 50);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight"), std::to_string(std::lround(height + 50)));
    picture = Renderer::snapshot(*window);
    int red = 0;
    for (int y = 0; y < picture->pixelHeight(); ++y) {
        for (int x = 0; x < picture->pixelWidth(); ++x) {
            Rgba p = picture->pixelAt(x, y);
            // The comparison adds 0 or 1. The 700 pt spacer follows the image in the page, so the
            // whole image stays within the 568 pt window and can be counted.
            red += p.r > 240 && p.g < 20 && p.b < 20;
        }
    }
    // 100 wide at the ratio 40 to 20 gives 50 high, thus 5000 pixels; the tolerance leaves room
    // for blended edges.
    EXPECT_NEAR(red, 100 * 50, 300);

    // A narrower view lays the page out again at its width.
    web->setFrame({ 0, 0, 160, 568 });
    // Forces the layout at once, without a run of the loop. The image still fits in 160 pt, so the
    // extra height comes from text breaking into more lines.
    web->layoutIfNeeded();
    EXPECT_EQ(scroll.contentSize().width, 160);
    EXPECT_GT(scroll.contentSize().height, height + 50);
}

TEST_F(WebPageFixture, ATapOnALinkAsksTheDelegateWithItsAddressAndATapBesideItDoesNot)
{
    // The link's words are the paragraph's first, 16 pt characters on the line from y 24 to 43
    // (the body's 8 pt margin and the paragraph's 16 pt one).
    web->loadHTMLString("<p><a href='../more.html?id=5'>更多新闻</a> 以及其他</p><p>没有链接的一段</p>",
        "http://news.example.test/zt/index.html");
    process.runUntilIdle();
    recorder->asked.clear();
    // Refusing every address keeps the same page under the finger for all the cases.
    recorder->refuse = [](const WebRequest&) { return true; };
    testsupport::TouchDriver touch { window };

    struct Case {
        const char* name;
        std::function<void()> gesture;
        bool asks;
    };
    // Four 16 pt characters after the 8 pt margin put the link at x 8 to 72, so x 30 hits it and x
    // 200 misses it on the same line. The drag starts on the same point as the first tap, so what
    // differs is the movement.
    const Case cases[] = {
        { "a tap on the link", [&] { touch.tap({ 30, 33 }); }, true },
        { "a tap beside the link on its line", [&] { touch.tap({ 200, 33 }); }, false },
        { "a tap on the next paragraph", [&] { touch.tap({ 30, 70 }); }, false },
        { "a drag that begins on the link", [&] { touch.pan({ 30, 33 }, { 30, 120 }); }, false },
    };
    for (const Case& c : cases) {
        recorder->asked.clear();
        c.gesture();
        process.advance(1);
        // Stops the test on a wrong count, before back() could be called on an empty list.
        ASSERT_EQ(recorder->asked.size(), c.asks ? 1u : 0u) << c.name;
        if (c.asks) {
            EXPECT_EQ(recorder->asked.back().url, "http://news.example.test/more.html?id=5") << c.name;
            EXPECT_EQ(recorder->types.back(), WebViewNavigationType::LinkClicked) << c.name;
        }
    }
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(WebPageFixture, BreaksChineseLinesBetweenCharactersButNeverBeforeAFullStop)
{
    // Twenty 16 pt characters fill the 320 pt line: the full stop after them takes the last one
    // down with it, so the second line is two characters wide.
    web->loadHTMLString("<body style='margin:0'>从街头报亭到手机屏幕岱川日报陪伴这座城市。</body>", "");
    process.runUntilIdle();
    // Two lines of 19 pt each; the body has no margin to add to them.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight"), "38");
    auto picture = Renderer::snapshot(*window);
    // Rightmost dark pixel of the second line, rows 19 to 37. It stays -1 if nothing is drawn
    // there, which fails the first check below.
    int right = -1;
    for (int y = 19; y < 38; ++y) {
        for (int x = 0; x < 320; ++x) {
            Rgba p = picture->pixelAt(x, y);
            if (p.r < 100 && p.g < 100 && p.b < 100)
                right = std::max(right, x);
        }
    }
    // The second line holds one character at x 0 to 16 and the full stop at 16 to 32, so ink
    // between those bounds shows that both moved down.
    EXPECT_GT(right, 16);
    EXPECT_LT(right, 32);
}

TEST(WebRequest, ReadsSchemeAndHostAndResolvesLinks)
{
    struct Parts {
        const char* url;
        const char* scheme;
        const char* host;
    };
    // The list type is spelled out because a loop cannot deduce it from nested braces. The rows
    // pin down that letter case is kept, that user info and port are left out of the host, that an
    // IPv6 host keeps its brackets, and that an address without a scheme gives two empty strings.
    for (const Parts& p : std::initializer_list<Parts> {
             { "nuvaloqt://login?x=1", "nuvaloqt", "login" },
             { "nuvaloqt://watchNews?m=news&id=5", "nuvaloqt", "watchNews" },
             { "HTTPS://user:pw@Example.test:8080/a#b", "HTTPS", "Example.test" },
             { "http://[::1]:80/", "http", "[::1]" },
             { "about:blank", "about", "" },
             { "mailto:a@b.test", "mailto", "" },
             { "/relative/path", "", "" },
             { "", "", "" },
         }) {
        WebRequest request { p.url, {} };
        EXPECT_EQ(request.scheme(), p.scheme) << p.url;
        EXPECT_EQ(request.host(), p.host) << p.url;
    }

    // Has a folder path, a query and a fragment, so each reference below shows which of these
    // parts it keeps and which it replaces.
    const std::string base = "http://a.test/b/c/d.html?q=1#f";
    struct Link {
        const char* reference;
        const char* resolved;
    };
    // Climbing past the root stops there, so ../../../e.html gives /e.html. A lone query keeps the
    // path, a lone fragment keeps path and query, and an empty reference drops just the fragment.
    // A reference starting with // takes its scheme from the base.
    for (const Link& l : std::initializer_list<Link> {
             { "e.html", "http://a.test/b/c/e.html" },
             { "./e.html", "http://a.test/b/c/e.html" },
             { "../e.html?z=2", "http://a.test/b/e.html?z=2" },
             { "../../../e.html", "http://a.test/e.html" },
             { "/e/", "http://a.test/e/" },
             { "..", "http://a.test/b/" },
             { "?z", "http://a.test/b/c/d.html?z" },
             { "#g", "http://a.test/b/c/d.html?q=1#g" },
             { "", "http://a.test/b/c/d.html?q=1" },
             { "//cdn.test/x.js", "http://cdn.test/x.js" },
             { "https://other.test/", "https://other.test/" },
             { "nuvaloqt://login", "nuvaloqt://login" },
         }) {
        EXPECT_EQ(WebRequest::resolve(base, l.reference), l.resolved) << l.reference;
    }
    // A base with a host but no path gains the slash between them.
    EXPECT_EQ(WebRequest::resolve("http://a.test", "x"), "http://a.test/x");
    // Neither about:blank nor an empty base has a folder to resolve against, so the reference
    // comes back as it was.
    EXPECT_EQ(WebRequest::resolve("about:blank", "x.html"), "x.html");
    EXPECT_EQ(WebRequest::resolve("", "x.html"), "x.html");
}
