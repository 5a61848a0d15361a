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
#include "platform/base/Json.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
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
        m_server.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            res.set_content(m_body, "application/json");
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
    void answer(std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_body = std::move(body);
    }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_body;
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

}

BENCHMARK_MAIN();
