// What a long reply costs the main thread, kind by kind: each request is sent as the app sends it,
// through the real transport to a loopback server that answers with a body of the kind's own
// format (rows, messages, blocks, comments... each with its fields, as many as fit) padded to a
// length: exactly the kind's limit (ApiConfig), one byte past it, and the transport's 8 MiB.
// A reply within the limit is read as the app reads it (the request's parser, and for the
// channel list the reply's store as well), one past it fails in the transport with -1103.
//
// Measured, in seven runs of each case:
//   longest turn ms  the main thread's longest turn from the request sent until its outcome was
//                    heard, the median of the runs (goal: at most 16 ms, a frame)
//   worst turn ms    the same, the longest of the runs (a loaded machine's hiccups show here)
//   outcome          0 when the reply was read, otherwise the failure's code (-1103 past the limit)
//   bytes            the reply's length
// A turn is the main thread's processor time between two rests of the main loop (as in
// LongTextBench.cpp). The time column is the real time from the request sent to its outcome.
// The "article screen" cases open the article screen on a long article (measureArticleScreen).
//
//     build/run/bench/ReplyBench --benchmark_filter='list'
#include "app/Figures.h"

#include "Model/Request/ApiConfig.h"
#include "Model/Request/CategoryReply.h"
#include "Model/Request/HttpBase.h"
#include "Model/Request/HttpMessage.h"
#include "Model/Request/HttpNewsComment.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/HttpNewsList.h"
#include "Model/Request/HttpSpecialTopic.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Request/HttpVote.h"
#include "Model/Request/HttpWeather.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/MTRequest.h"
#include "News/Detail/ArticleBodyColumn.h"
#include "News/Detail/ArticleFont.h"
#include "News/Detail/NewsDetailViewController.h"
#include "platform/base/Json.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/window/ViewTreeFingerprint.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Real seconds a reply may take to be heard.
constexpr double kOutcomeLimit = 120;

// One item of a list, numbered `n`, in the kind's format.
using Item = std::function<std::string(size_t n)>;

// `head`, then items joined by commas as many as fit, then `tail`, padded with spaces to `bytes`.
std::string filled(const std::string& head, const Item& item, const std::string& tail, size_t bytes)
{
    std::string body = head;
    for (size_t n = 0;; ++n) {
        std::string next = (n ? "," : "") + item(n);
        if (body.size() + next.size() + tail.size() > bytes)
            break;
        body += next;
    }
    body += tail;
    body.resize(std::max(body.size(), bytes), ' ');
    return body;
}

// A news row as a list page carries it.
std::string newsRow(size_t n)
{
    const std::string id = std::to_string(100000 + n);
    return R"({"id":")" + id + R"(","funcstr":")" + id + R"(","func":"news","title":"岱川日报记者报道第)" + id
        + R"(条新闻","description":"摘要)" + id + R"(","thumb":"http://127.0.0.1/p/)" + id
        + R"(.jpg","ntime":"2016-03-05 08:07:09","views":"12","cmtnum":"3"})";
}

std::string question(size_t n)
{
    const std::string id = std::to_string(200000 + n);
    return R"({"id":")" + id + R"(","title":"问题)" + id + R"(","content":"内容)" + id
        + R"(","catid":"3","catname":"民生","status":"1","ntime":"2016-03-05 08:07:09","username":"读者","answer":""})";
}

std::string message(size_t n)
{
    const std::string id = std::to_string(300000 + n);
    return R"({"id":")" + id + R"(","mid":)" + std::to_string(n + 1) + R"(,"title":"消息)" + id
        + R"(","m":"news","ntime":"2016-03-05 08:07:09","url":""})";
}

std::string comment(size_t n)
{
    const std::string id = std::to_string(400000 + n);
    return R"({"id":")" + id + R"(","username":"读者)" + id + R"(","content":"评论)" + id
        + R"(","ntime":"2016-03-05 08:07:09","zan":"2","status":"1","avatar":"http://127.0.0.1/a.jpg","quote":[{"username":"另一位","content":"引用)"
        + id + R"("}]})";
}

std::string topicBlock(size_t n)
{
    std::string block = R"({"typename":"板块)" + std::to_string(n) + R"(","style":1,"data":[)";
    for (size_t row = 0; row < 20; ++row)
        block += (row ? "," : "") + newsRow(n * 20 + row);
    return block + "]}";
}

std::string channel(size_t n)
{
    const std::string id = std::to_string(n + 1);
    return R"({"typeid":")" + id + R"(","typename":"频道)" + id + R"(","img":"c)" + id + R"(.png","isshow":"1","showtype":"1"})";
}

std::string flash(size_t n)
{
    return R"({"img":"http://127.0.0.1/flash/)" + std::to_string(n) + R"(.jpg","url":"http://127.0.0.1/ad"})";
}

// A body of `bytes` in the kind's format.
using Body = std::function<std::string(size_t bytes)>;

struct Kind {
    const char* name;
    size_t limit;
    Body body;
    // Sends the request as the app does; `heard` runs with the outcome (0 or the failure's code).
    std::function<void(std::function<void(int)> heard)> send;
};

// The loopback API server: every POST is answered with the body of the case under way.
class Server {
public:
    Server()
    {
        m_server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            const auto other = m_others.find(req.get_param_value("m"));
            res.set_content(other != m_others.end() ? other->second : m_body, "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port < 0)
            throw std::runtime_error("no loopback port");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server()
    {
        m_server.stop();
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // Every request is answered with `body`, except those of an operation ("m") in `others`.
    void answer(std::string body, std::map<std::string, std::string> others = {})
    {
        std::lock_guard lock(m_mutex);
        m_body = std::move(body);
        m_others = std::move(others);
    }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_body;
    std::map<std::string, std::string> m_others;
};

Server& server()
{
    static Server running;
    return running;
}

// An HttpBase request of type T, set up by `configure`, sent with the fields the app sends.
template <class T>
std::function<void(std::function<void(int)>)> sendHttp(std::function<void(T&)> configure = {})
{
    return [configure](std::function<void(int)> heard) {
        auto request = std::make_shared<T>();
        if (configure)
            configure(*request);
        request->url = ApiConfig::apiUrl("news.php");
        // The request hears itself: the transfer holds it until it ends.
        request->setReplyHandlers(
            request, [heard](T&, HttpBase& sent) { heard(sent.resultCode); }, [heard](T&, HttpBase& sent) { heard(sent.resultCode); });
        request->startAFAsynHttpFormData({ { "page", "1" } });
    };
}

// An MTRequest of the kind's limit whose reply is read by `read`, as its caller reads it.
std::function<void(std::function<void(int)>)> sendMT(size_t limit, std::function<void(const std::string&)> read)
{
    return [limit, read](std::function<void(int)> heard) {
        auto request = std::make_shared<MTRequest>();
        request->method = "POST";
        request->URL = ApiConfig::apiUrl("news.php");
        request->replyLimit = limit;
        request->setReplyHandlers(
            request,
            [heard, read](MTRequest&, const std::string& body) {
                read(body);
                heard(0);
            },
            [heard](MTRequest&, int error) { heard(error); });
        request->sendAsynchRequest();
    };
}

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        { "list", ApiConfig::maxListReplyBytes,
            [](size_t bytes) { return filled(R"({"variable":{"style":1,"ctime":0,"focus":[],"list":[)", newsRow, "]}}", bytes); },
            sendHttp<HttpNewsList>([](HttpNewsList& list) {
                list.topKey = "topcid2_";
                list.page = 1;
                list.needSavedDataInLocal = true;
            }) },
        { "question list", ApiConfig::maxListReplyBytes,
            [](size_t bytes) { return filled(R"({"data":{"pages":1,"cats":[],"news":[],"data":[)", question, "]}}", bytes); },
            sendHttp<HttpNewsList>([](HttpNewsList& list) {
                list.topKey = "topcid9_";
                list.isAsk = true;
                list.page = 1;
                list.needSavedDataInLocal = true;
            }) },
        { "topic", ApiConfig::maxTopicReplyBytes,
            [](size_t bytes) { return filled(R"({"variable":{"title":"专题","abstract":"摘要","blocks":[)", topicBlock, "]}}", bytes); },
            sendHttp<HttpSpecialTopic>() },
        { "comments", ApiConfig::maxCommentReplyBytes,
            [](size_t bytes) { return filled(R"({"variable":{"cmtnum":99999,"data":[)", comment, "]}}", bytes); },
            sendHttp<HttpNewsComment>() },
        { "inbox", ApiConfig::maxInboxReplyBytes,
            [](size_t bytes) { return filled(R"({"variable":{"list":[)", message, "]}}", bytes); }, sendHttp<HttpMessage>() },
        { "article", ApiConfig::maxArticleReplyBytes,
            [](size_t bytes) {
                return filled(R"({"variable":{"title":"文章","img":[],"content":"<p>)", [](size_t n) { return "第" + std::to_string(n) + "段正文</p><p>"; },
                    R"(</p>"}})", bytes);
            },
            sendHttp<HttpNewsDetail>() },
        { "check", ApiConfig::maxCheckReplyBytes,
            [](size_t bytes) { return filled(R"({"variable":{"ver_ios":"3.2.1","paper_min_date":"2012-05-01","flash":[)", flash, "]}}", bytes); },
            sendHttp<HttpUpdate>() },
        { "weather", ApiConfig::maxWeatherReplyBytes,
            [](size_t bytes) { return filled(R"({"temp":"12","desc":"晴","icon":"1","city":")", [](size_t) { return "岱川"; }, R"("})", bytes); },
            sendHttp<HttpWeather>() },
        { "login", ApiConfig::maxActionReplyBytes,
            [](size_t bytes) {
                return filled(R"({"Message":{"messageval":"login_succeed"},"variable":{"member_uid":"7","member_nickname":")",
                    [](size_t) { return "读者"; }, R"("}})", bytes);
            },
            sendHttp<LoginHttp>() },
        { "vote", ApiConfig::maxActionReplyBytes,
            [](size_t bytes) { return filled(R"({"status":"success","msgcode":"vote_success","msg":")", [](size_t) { return "谢谢"; }, R"("})", bytes); },
            sendHttp<HttpVote>() },
        { "channels", ApiConfig::maxChannelReplyBytes,
            [](size_t bytes) { return filled(R"({"variable":{"imgurl":"http://127.0.0.1/","class_news":[],"left_menus":[)", channel, "]}}", bytes); },
            sendMT(ApiConfig::maxChannelReplyBytes, [](const std::string& body) {
                if (auto reply = CategoryReply::parse(body))
                    (void)reply->store();
            }) },
        { "action", ApiConfig::maxActionReplyBytes,
            [](size_t bytes) { return filled(R"({"status":"success","msg":")", [](size_t) { return "好"; }, R"("})", bytes); },
            sendMT(ApiConfig::maxActionReplyBytes, [](const std::string& body) { (void)base::Json::parseObject(body); }) },
    };
    return all;
}

// The main loop's turns, each the main thread's processor time between two rests.
struct Turns {
    double longest = 0;

    bool runUntil(base::RunLoop& loop, const std::function<bool()>& done, double limitSeconds)
    {
        double mark = figures::threadSeconds();
        return loop.runUntil(
            [&] {
                const double now = figures::threadSeconds();
                longest = std::max(longest, now - mark);
                const bool finished = done();
                mark = figures::threadSeconds();
                return finished;
            },
            limitSeconds);
    }
};

void measure(benchmark::State& state, const Kind& kind, size_t bytes)
{
    const auto folder = std::filesystem::temp_directory_path() / ("ferroval-reply-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::string body = kind.body(bytes);
    server().answer(body);
    {
        base::ProcessContext process(base::ProcessContext::Options { .home = folder, .clock = nullptr, .server = server().url() });
        std::vector<double> longest;
        for (auto _ : state) {
            std::optional<int> outcome;
            Turns turns;
            const auto started = Clock::now();
            const double sendStart = figures::threadSeconds();
            kind.send([&outcome](int code) { outcome = code; });
            turns.longest = figures::threadSeconds() - sendStart;
            if (!turns.runUntil(process.loop(), [&] { return outcome.has_value(); }, kOutcomeLimit)) {
                state.SkipWithError("the outcome was not heard");
                break;
            }
            // What the outcome set going.
            process.loop().runUntilIdle();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
            longest.push_back(turns.longest);
            state.counters["outcome"] = *outcome;
            state.counters["bytes"] = double(body.size());
        }
        if (!longest.empty()) {
            std::sort(longest.begin(), longest.end());
            state.counters["longest turn ms"] = longest[longest.size() / 2] * 1000;
            state.counters["worst turn ms"] = longest.back() * 1000;
        }
    }
    std::filesystem::remove_all(folder);
}

const bool registered = [] {
    for (const auto& kind : kinds()) {
        struct Size {
            const char* name;
            size_t bytes;
        };
        std::vector<Size> sizes = { { "at limit", kind.limit }, { "past limit", kind.limit + 1 } };
        if (kind.limit < ApiConfig::maxReplyBytes)
            sizes.push_back({ "8 MiB", ApiConfig::maxReplyBytes });
        for (const auto& size : sizes) {
            benchmark::RegisterBenchmark((std::string(kind.name) + "/" + size.name).c_str(),
                [&kind, bytes = size.bytes](benchmark::State& state) { measure(state, kind, bytes); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(7);
        }
    }
    return true;
}();


// --- The article screen ---

// An article of `bytes` as the server sends it: paragraphs of Chinese text with bold stretches,
// a heading and a link now and then, a picture marker after every tenth paragraph with its
// picture (or none, all the text one chunk), padded with spaces after the object.
std::string longArticle(size_t bytes, const std::string& server, bool pictured)
{
    nlohmann::json variable = { { "id", "9001" }, { "title", "岱川日报长篇特稿" }, { "ntime", "2016-03-05 08:07:09" },
        { "src", "岱川日报" }, { "description", "摘要" }, { "share", 1 }, { "comment", 1 }, { "cmtnum", 3 },
        { "remark", { { "good", 1 }, { "bad", 0 }, { "speechless", 0 }, { "sympathy", 0 }, { "remark", "" } } } };
    // Room for the text and the picture addresses, leaving some for the picture list's commas.
    const size_t frame = nlohmann::json({ { "variable", variable } }).dump().size() + 32;
    std::string text;
    auto pictures = nlohmann::json::array();
    size_t escaped = 0;
    for (size_t p = 0;; ++p) {
        std::string paragraph = "\u3000\u3000";
        if (p % 25 == 0)
            paragraph += "[h3]第" + std::to_string(p / 25 + 1) + "部分[h3]\n\u3000\u3000";
        for (int s = 0; s < 6; ++s)
            paragraph += s == 2 ? "[b]市民们纷纷表示出行更加方便。[/b]" : "轨道交通三号线南段完成热滑试验，列车首次以自身动力跑完南段全程。";
        if (p % 17 == 0)
            paragraph += R"([URL]{"s":"专题页面","t":"http://m.test/zt/42.html","m":"web"}[URL])";
        paragraph += "\n";
        std::string picture;
        if (pictured && p % 10 == 9) {
            picture = server + "/p/" + std::to_string(pictures.size()) + ".jpg";
            paragraph += "[QOIMG]\n";
        }
        size_t more = paragraph.size() + size_t(std::count(paragraph.begin(), paragraph.end(), '\n'))
            + size_t(std::count(paragraph.begin(), paragraph.end(), '"')) + (picture.empty() ? 0 : picture.size() + 3);
        if (frame + escaped + more > bytes)
            break;
        escaped += more;
        text += paragraph;
        if (!picture.empty())
            pictures.push_back(picture);
    }
    variable["text"] = text;
    variable["img"] = pictures;
    std::string body = nlohmann::json({ { "variable", variable } }).dump();
    body.resize(std::max(body.size(), bytes), ' ');
    return body;
}

// The window's frames as the program's window draws them (ScreenWindow::drawIfNeeded): at each
// rest of the main loop the windows are laid out, and when what they show changed (the views'
// fingerprint, or a view that asked to be drawn again) the whole frame is painted at the screen's
// scale into the frame's pixels (black, then the windows), in the turn that changed it.
class Frames {
public:
    Frames()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(320 * ui::Screen::main().scale()), int(568 * ui::Screen::main().scale())))
    {
    }
    ~Frames() { cairo_surface_destroy(m_surface); }
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    // Draws a frame when the screen changed since the last one; the first call always draws.
    void drawIfChanged()
    {
        const auto& windows = ui::Application::shared().windows();
        for (const auto& window : windows)
            window->layoutIfNeeded();
        const auto take = ui::ViewTreeFingerprint::take(windows);
        if (m_digest && !take.marked && take.digest == *m_digest)
            return;
        cairo_t* cr = cairo_create(m_surface);
        cairo_scale(cr, ui::Screen::main().scale(), ui::Screen::main().scale());
        {
            ui::Painter painter(cr);
            painter.fillRect({ 0, 0, 320, 568 }, ui::Color::blackColor());
            for (const auto& window : windows) {
                painter.save();
                painter.translate(window->frame().minX(), window->frame().minY());
                ui::Renderer::render(*window, painter);
                painter.restore();
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
        ++drawn;
        m_digest = ui::ViewTreeFingerprint::take(windows).digest;
    }
    int drawn = 0;

private:
    cairo_surface_t* m_surface;
    std::optional<uint64_t> m_digest;
};

// The main loop's turns with the window drawn at each rest that changed it: a turn is the main
// thread's processor time from one rest to the next, the frame it leaves drawn included.
struct DrawnTurns {
    double longest = 0;
    Frames frames;

    // Runs `work` as one turn (the tap), its frame included.
    void turn(const std::function<void()>& work)
    {
        const double mark = figures::threadSeconds();
        work();
        frames.drawIfChanged();
        longest = std::max(longest, figures::threadSeconds() - mark);
    }
    bool runUntil(base::RunLoop& loop, const std::function<bool()>& done, double limitSeconds)
    {
        double mark = figures::threadSeconds();
        return loop.runUntil(
            [&] {
                frames.drawIfChanged();
                longest = std::max(longest, figures::threadSeconds() - mark);
                const bool finished = done();
                mark = figures::threadSeconds();
                return finished;
            },
            limitSeconds);
    }
};

// A short article, a few paragraphs, and one at the article kind's limit (ApiConfig).
constexpr size_t kShortArticleBytes = 4 * 1024;

// The article screen opened on an article as the app opens it from a list: pushed on a
// navigation in a window, the text laid out by Pango, the window drawn as the program's window
// draws it (Frames). Measured from the tap until the article is shown, its body built to the end
// and at least 1.5 s after it showed (what its showing set going: the rest of the body, the
// comment page, the server's reply after the stored copy), as one run:
//   longest turn ms  the main thread's longest turn, the tap's among them, each with the frame
//                    it drew (goal: at most 16 ms, a frame)
//   shown ms         the real time from the tap to the first frame with the article's body
//   built ms         the real time from the tap to the body built to its end
//   frames           the frames drawn
//   body pt          the body's height as laid out at the end (the same whichever way it is laid out)
// "first" opens an article never stored; "stored" opens it again, its stored copy first; "one
// chunk" opens one without pictures.
void measureArticleScreen(benchmark::State& state, size_t bytes, bool stored, bool pictured)
{
    const auto folder = std::filesystem::temp_directory_path() / ("ferroval-reply-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::string body = longArticle(bytes, server().url(), pictured);
    server().answer(R"({"variable":{"cmtnum":0,"data":[]}})", { { "detail", body } });
    {
        base::ProcessContext process(base::ProcessContext::Options { .home = folder, .clock = nullptr, .server = server().url() });
        ui::TextMeasurer::setCurrent(std::make_shared<ui::PangoTextMeasurer>());
        base::UserDefaults::standard().set(ArticleFont::kGuideShownKey, "whatever");
        auto window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
        auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        struct Opened {
            std::shared_ptr<NewsDetailViewController> screen;
            double shownSeconds = 0;
            double builtSeconds = 0;
        };
        auto open = [&](const std::string& id, DrawnTurns& turns) -> std::optional<Opened> {
            turns.frames.drawIfChanged(); // the list as it stood before the tap
            auto screen = std::make_shared<NewsDetailViewController>();
            screen->inputs.strId = id;
            screen->setHidesBottomBarWhenPushed(true);
            const auto tapped = Clock::now();
            turns.turn([&] {
                navigation->pushViewController(screen, false);
                figures::layOut(*screen);
            });
            if (!turns.runUntil(process.loop(), [&] { return screen->ndUnit() != nullptr; }, kOutcomeLimit))
                return std::nullopt;
            // The rest that heard it drew the article's first frame.
            const auto shown = Clock::now();
            // The loop wakes now and then to check the time even when nothing else is due.
            auto wake = process.loop().every(0.05, [] { });
            std::optional<Clock::time_point> built;
            (void)turns.runUntil(process.loop(), [&] {
                if (!built && !screen->body()->building())
                    built = Clock::now();
                return built && std::chrono::duration<double>(Clock::now() - shown).count() > 1.5;
            }, kOutcomeLimit);
            wake.cancel();
            return Opened { screen, std::chrono::duration<double>(shown - tapped).count(),
                std::chrono::duration<double>(built.value_or(Clock::now()) - tapped).count() };
        };
        const auto home = navigation->topViewController();
        auto close = [&] {
            navigation->popToViewController(home, false);
            process.loop().runUntilIdle();
        };
        int run = 0;
        if (stored) {
            DrawnTurns unused;
            if (!open("9001", unused)) {
                state.SkipWithError("the article was not shown");
                return;
            }
            close();
        }
        for (auto _ : state) {
            DrawnTurns turns;
            const auto started = Clock::now();
            auto opened = open(stored ? "9001" : "9001-" + std::to_string(run++), turns);
            if (!opened) {
                state.SkipWithError("the article was not shown");
                break;
            }
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
            state.counters["longest turn ms"] = turns.longest * 1000;
            state.counters["shown ms"] = opened->shownSeconds * 1000;
            state.counters["built ms"] = opened->builtSeconds * 1000;
            state.counters["frames"] = turns.frames.drawn;
            const auto& column = opened->screen->contentCoverView;
            state.counters["body pt"] = column ? column->frame().height() : 0;
            state.counters["bytes"] = double(body.size());
            close();
        }
    }
    std::filesystem::remove_all(folder);
}

const bool articleScreensRegistered = [] {
    struct Case {
        const char* name;
        size_t bytes;
        bool stored;
        bool pictured;
    };
    for (const Case& one : { Case { "short, first", kShortArticleBytes, false, true }, Case { "short, stored", kShortArticleBytes, true, true },
             Case { "1 MiB, first", ApiConfig::maxArticleReplyBytes, false, true }, Case { "1 MiB, stored", ApiConfig::maxArticleReplyBytes, true, true },
             Case { "1 MiB, first, one chunk", ApiConfig::maxArticleReplyBytes, false, false } }) {
        benchmark::RegisterBenchmark((std::string("article screen/") + one.name).c_str(),
            [one](benchmark::State& state) { measureArticleScreen(state, one.bytes, one.stored, one.pictured); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

}

BENCHMARK_MAIN();
