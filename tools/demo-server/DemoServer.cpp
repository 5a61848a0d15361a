#include "demo-server/DemoServer.h"

#include "demo-server/CommonParameters.h"
#include "demo-server/DemoApi.h"
#include "demo-server/DemoContent.h"
#include "demo-server/DemoHostile.h"
#include "demo-server/DemoStore.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using base::Json;
using base::Text;

namespace demo {

namespace {

int64_t secondsNow()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// The port of a socket's own end (`peer` false) or of its peer's, or -1.
int portOf(int fd, bool peer)
{
    sockaddr_in address {};
    socklen_t length = sizeof address;
    const int got = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                         : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return got == 0 && address.sin_family == AF_INET ? ntohs(address.sin_port) : -1;
}

// The server's end of the connection a request came on: the socket on the request's local port
// whose peer is the request's client port; -1 when none is found. The library does not hand its
// sockets to handlers, so they are looked for among the process's open files.
int connectionOf(const httplib::Request& req)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        if (portOf(fd, false) == req.local_port && portOf(fd, true) == req.remote_port)
            return fd;
    }
    return -1;
}

// Ends the request's connection under the library without an answer: an ordinary close, or with
// `reset` a reset. The connection's file then stands for /dev/null, so that the library writes its
// answer into nothing and closes it as it closes any connection. False when the connection was
// not found.
bool dropConnection(const httplib::Request& req, bool reset)
{
    const int fd = connectionOf(req);
    if (fd < 0)
        return false;
    if (reset) {
        linger now { 1, 0 }; // closing with unsent data cleared sends a reset
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0)
        return false;
    // Closes the socket (its last descriptor) and puts /dev/null in its place in one step.
    const bool replaced = dup2(nothing, fd) == fd;
    close(nothing);
    return replaced;
}

std::string escapeHtml(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// An article's text without its markup: links become their words, the other marks go.
std::string plainText(const std::string& text)
{
    std::string out;
    auto parts = Text::split(text, "[URL]");
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i % 2 == 1 && i + 1 < parts.size()) {
            auto link = Json::parseObject(parts[i]);
            out += link ? Json::textOr(*link, "s") : std::string();
        } else {
            out += parts[i];
        }
    }
    for (const char* mark : { "[b]", "[/b]", "[h3]", "[QOIMG]" })
        out = Text::replaceAll(out, mark, "");
    return out;
}

std::string htmlPage(const std::string& title, const std::string& text)
{
    std::string body;
    for (const auto& paragraph : Text::split(text, "\n")) {
        auto trimmed = Text::trim(paragraph);
        if (!trimmed.empty())
            body += "<p>" + escapeHtml(trimmed) + "</p>\n";
    }
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escapeHtml(title)
        + "</title></head>\n<body><h1>" + escapeHtml(title) + "</h1>\n" + body + "</body></html>\n";
}

std::string gateText(const std::string& level)
{
    if (level == "need_login")
        return "请先登录";
    if (level == "no_rights")
        return "请先完善个人资料";
    return "暂时无法访问";
}

}

struct DemoServer::State {
    httplib::Server http;
    DemoContent content;
    DemoStore store;
    DemoApi api { content, store, secondsNow };
    // One API request at a time: the store is not locked.
    std::mutex apiMutex;

    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stopping { false };

    int port { -1 };
    std::thread thread;
    std::atomic<bool> listenEnded { false };

    // Ends the listening loop without waiting for it: also usable from a request's thread.
    void requestStop()
    {
        {
            std::lock_guard lock(stopMutex);
            stopping = true;
        }
        stopped.notify_all();
        http.stop();
    }

    // False when the server stopped meanwhile.
    bool holdFor(double seconds)
    {
        std::unique_lock lock(stopMutex);
        return !stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }
};

namespace {

// Serves each connection on a thread of its own, so that requests held by the stall switch never
// keep the others waiting, however many there are. Threads that ended are joined as new ones
// start; shutdown joins the rest.
class ConnectionThreads : public httplib::TaskQueue {
public:
    ~ConnectionThreads() override { shutdown(); }

    void enqueue(std::function<void()> serve) override
    {
        std::lock_guard lock(m_mutex);
        joinEnded();
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_threads.push_back({ std::thread([serve = std::move(serve), done] {
            serve();
            *done = true;
        }),
            done });
    }

    void shutdown() override
    {
        std::vector<Connection> threads;
        {
            std::lock_guard lock(m_mutex);
            threads.swap(m_threads);
        }
        for (auto& connection : threads)
            connection.thread.join();
    }

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void joinEnded()
    {
        std::erase_if(m_threads, [](Connection& connection) {
            if (!*connection.done)
                return false;
            connection.thread.join();
            return true;
        });
    }

    std::mutex m_mutex;
    std::vector<Connection> m_threads;
};

// Where each script lives: all under "/kavu/" but "ads.php" and "active.php", which live at the
// root, as does the topic vote of "news.php".
bool servedAt(const DemoRequest& request, bool underApiPath)
{
    const std::string& script = request.script;
    if (underApiPath)
        return script == "news.php" || script == "user.php" || script == "paper.php" || script == "ask.php"
            || script == "service.php" || script == "upload.php";
    return script == "ads.php" || script == "active.php"
        || (script == "news.php" && request.m == "vote" && request.act == "save");
}

}

std::filesystem::path DemoServer::defaultContentFolder()
{
    return FERROVAL_DEMO_CONTENT_DIR;
}

std::filesystem::path DemoServer::defaultPicturesFolder()
{
    return FERROVAL_DEMO_PICTURES_DIR;
}

std::filesystem::path DemoServer::defaultMediaFolder()
{
    return FERROVAL_DEMO_MEDIA_DIR;
}

namespace {

// An operation's path without a leading "/" or "/kavu/", as the switches are keyed.
std::string switchPath(std::string path)
{
    while (Text::hasPrefix(path, "/"))
        path.erase(0, 1);
    if (Text::hasPrefix(path, "kavu/"))
        path.erase(0, 5);
    return path;
}

// "PATH=VALUE", parted at the last "=".
std::optional<std::pair<std::string, std::string>> splitSwitch(std::string_view text)
{
    auto at = text.rfind('=');
    if (at == std::string_view::npos || at == 0 || at + 1 == text.size())
        return std::nullopt;
    return std::make_pair(switchPath(std::string(text.substr(0, at))), std::string(text.substr(at + 1)));
}

// The switch keys a request answers to, the most specific first.
std::vector<std::string> switchKeys(const DemoRequest& request)
{
    std::vector<std::string> keys;
    if (!request.m.empty()) {
        if (!request.act.empty())
            keys.push_back(request.script + "?m=" + request.m + "&act=" + request.act);
        keys.push_back(request.script + "?m=" + request.m);
    }
    keys.push_back(request.script);
    return keys;
}

template<typename Map>
const typename Map::mapped_type* findSwitch(const Map& map, const DemoRequest& request)
{
    for (const auto& key : switchKeys(request)) {
        auto found = map.find(key);
        if (found != map.end())
            return &found->second;
    }
    return nullptr;
}

}

bool DemoServer::parseSwitch(std::string_view text, std::map<std::string, std::string>& gates)
{
    auto parts = splitSwitch(text);
    if (!parts)
        return false;
    gates[parts->first] = parts->second;
    return true;
}

bool DemoServer::parseSwitch(std::string_view text, std::map<std::string, Fault>& faults)
{
    auto parts = splitSwitch(text);
    if (!parts)
        return false;
    static const std::map<std::string, Fault, std::less<>> kNames {
        { "broken", Fault::Broken },
        { "500", Fault::ServerError },
        { "stall", Fault::Stall },
        { "flood", Fault::Flood },
        { "junk", Fault::Junk },
        { "long", Fault::LongTexts },
        { "refused", Fault::Refused },
        { "reset", Fault::Reset },
        { "redirect", Fault::Redirect },
        { "drip", Fault::Drip },
    };
    const auto named = kNames.find(parts->second);
    if (named == kNames.end())
        return false;
    faults[parts->first] = named->second;
    return true;
}

void DemoServer::setFault(const std::string& operation, std::optional<Fault> fault)
{
    std::lock_guard lock(m_faultsMutex);
    if (fault)
        m_options.faults[switchPath(operation)] = *fault;
    else
        m_options.faults.erase(switchPath(operation));
}

std::optional<DemoServer::Fault> DemoServer::faultFor(const DemoRequest& request) const
{
    std::lock_guard lock(m_faultsMutex);
    const Fault* fault = findSwitch(m_options.faults, request);
    return fault ? std::optional(*fault) : std::nullopt;
}

DemoServer::DemoServer(Options options)
    : m_options(std::move(options))
{
}

DemoServer::~DemoServer()
{
    stop();
}

bool DemoServer::start()
{
    if (m_state)
        return false;
    auto state = std::make_unique<State>();
    if (!state->content.load(m_options.contentFolder, m_errorText))
        return false;
    state->store.seed(state->content.file("users"), state->content.file("comments"), secondsNow());

    State& s = *state;
    auto& http = s.http;
    // Short keep-alive, so that idle connections of a client do not hold up the shutdown.
    http.set_keep_alive_timeout(1);
    http.set_tcp_nodelay(true);
    http.new_task_queue = [] { return new ConnectionThreads; };
    // Without the library's SO_REUSEPORT, so that a port in use is refused, not shared.
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    auto api = [this, &s](const httplib::Request& req, httplib::Response& res) {
        DemoRequest request;
        const bool underApiPath = req.matches[1].length() > 0;
        request.script = req.matches[2];
        for (const auto& [name, value] : req.params)
            request.fields.emplace_back(name, value);
        request.m = request.field("m");
        request.act = request.field("act");
        request.baseUrl = baseUrl();
        const bool upload = req.is_multipart_form_data();
        if (upload && !req.files.empty()) {
            request.fileField = req.files.begin()->second.name;
            request.fileContent = req.files.begin()->second.content;
        }

        if (!servedAt(request, underApiPath)) {
            if (m_options.log)
                m_options.log("not found " + req.method + " " + req.target + ": " + request.script + " does not live "
                    + (underApiPath ? "under /kavu/" : "at the root"));
            res.status = 404;
            res.set_content(R"({"Message":{"messageval":"not_found","messagestr":"未知的请求"}})", "application/json; charset=utf-8");
            return;
        }

        // Uploads carry only their file part; every other request the common parameters.
        if (!upload) {
            if (auto refusal = CommonParameters::refusal(request)) {
                ++m_refused;
                if (m_options.log)
                    m_options.log("refused " + req.method + " " + req.target + ": " + *refusal);
                res.status = 403;
                res.set_content(R"({"Message":{"messageval":"refused","messagestr":"请求校验失败"}})", "application/json; charset=utf-8");
                return;
            }
        }

        try {
            const std::optional<Fault> fault = faultFor(request);
            if (fault == Fault::Stall) {
                if (m_options.log)
                    m_options.log(Text::format("stalled %s %s: held for %g s", req.method.c_str(), req.target.c_str(), m_options.stallSeconds));
                if (s.holdFor(m_options.stallSeconds)) {
                    res.status = 504;
                    res.set_content("stalled", "text/plain; charset=utf-8");
                }
                return;
            }
            if (fault == Fault::ServerError) {
                res.status = 500;
                res.set_content("服务器内部错误", "text/plain; charset=utf-8");
                return;
            }
            if (fault == Fault::Refused || fault == Fault::Reset) {
                const bool dropped = dropConnection(req, fault == Fault::Reset);
                if (m_options.log)
                    m_options.log(Text::format("%s %s %s: %s", fault == Fault::Reset ? "reset" : "closed", req.method.c_str(),
                        req.target.c_str(), dropped ? "no answer" : "the connection was not found"));
                return;
            }
            if (fault == Fault::Redirect) {
                res.status = 302;
                res.set_header("Location", Text::format("http://127.0.0.2:%d%s", s.port, req.target.c_str()));
                return;
            }

            DemoReply reply;
            {
                std::lock_guard lock(s.apiMutex);
                if (const std::string* level = findSwitch(m_options.gates, request)) {
                    auto* user = s.api.user(request);
                    bool applies = *level == "need_login" ? !user
                        : *level == "no_rights"           ? !user || user->realname.empty()
                                                          : true;
                    if (applies) {
                        res.set_content(Json::dump({ { "level", *level }, { "error", gateText(*level) } }),
                            "application/json; charset=utf-8");
                        return;
                    }
                }
                reply = s.api.handle(request);
            }
            // The hostile bodies are made outside the lock: a long one holds up no other request.
            if (fault == Fault::Broken)
                reply.body.resize(reply.body.size() / 2);
            else if (fault == Fault::Flood)
                reply = DemoHostile::flood(request, std::move(reply));
            else if (fault == Fault::Junk)
                reply = DemoHostile::junk(request, std::move(reply));
            else if (fault == Fault::LongTexts)
                reply = DemoLongTexts::replace(request, std::move(reply), m_options.longText);
            res.status = reply.status;
            if (fault == Fault::Drip) {
                if (m_options.log)
                    m_options.log(Text::format("dripping %s %s: one byte every %g s", req.method.c_str(), req.target.c_str(), m_options.dripSeconds));
                auto body = std::make_shared<std::string>(std::move(reply.body));
                const double seconds = m_options.dripSeconds;
                res.set_content_provider(body->size(), reply.contentType.c_str(), [body, seconds, &s](size_t offset, size_t, httplib::DataSink& sink) {
                    // Ends the answer short when the server stops meanwhile.
                    return s.holdFor(seconds) && sink.write(body->data() + offset, 1);
                });
                return;
            }
            res.set_content(reply.body, reply.contentType.c_str());
        } catch (const std::exception& error) {
            res.status = 500;
            res.set_content(std::string("demo server: ") + error.what(), "text/plain; charset=utf-8");
        }
    };
    const char* scripts = R"(/(kavu/)?([a-z_]+\.php))";
    http.Get(scripts, api);
    http.Post(scripts, api);

    // A file of a folder by name, whole: the server answers a Range request with its part.
    auto serveFile = [](const std::filesystem::path& folder, const std::string& name, const char* type, httplib::Response& res) {
        std::ifstream in(folder / name, std::ios::binary);
        if (name.find("..") != std::string::npos || !in) {
            res.status = 404;
            return;
        }
        std::stringstream bytes;
        bytes << in.rdbuf();
        res.set_content(bytes.str(), type);
    };
    http.Get(R"(/pictures/([A-Za-z0-9_.\-]+))", [this, serveFile](const httplib::Request& req, httplib::Response& res) {
        std::string name = req.matches[1];
        serveFile(m_options.picturesFolder, name, Text::hasSuffix(name, ".png") ? "image/png" : "image/jpeg", res);
    });
    http.Get(R"(/media/([A-Za-z0-9_.\-]+))", [this, serveFile](const httplib::Request& req, httplib::Response& res) {
        serveFile(m_options.mediaFolder, req.matches[1], "video/mp4", res);
    });

    http.Get(R"(/web/(news|topic)/([0-9A-Za-z_]+)\.html)", [&s](const httplib::Request& req, httplib::Response& res) {
        const std::string kind = req.matches[1];
        const std::string id = req.matches[2];
        const nlohmann::json* item = kind == "news" ? s.content.article(id) : s.content.entry("topics", id);
        if (!item) {
            res.status = 404;
            return;
        }
        std::string text = Json::textOr(*item, kind == "news" ? "text" : "abstract");
        res.set_content(htmlPage(Json::textOr(*item, "title"), plainText(text)), "text/html; charset=utf-8");
    });
    http.Get(R"(/web/([A-Za-z0-9_\-]+\.html))", [&s](const httplib::Request& req, httplib::Response& res) {
        auto page = s.content.webPage(req.matches[1].str());
        if (!page) {
            res.status = 404;
            return;
        }
        res.set_content(*page, "text/html; charset=utf-8");
    });

    // The question composer's posting rules.
    http.Get("/qo/2023.html", [&s](const httplib::Request&, httplib::Response& res) {
        auto page = s.content.webPage("ask-rules.html");
        if (!page) {
            res.status = 404;
            return;
        }
        res.set_content(*page, "text/html; charset=utf-8");
    });

    auto quit = [&s](const httplib::Request&, httplib::Response& res) {
        res.set_content("bye\n", "text/plain");
        s.requestStop();
    };
    http.Get("/quit", quit);
    http.Post("/quit", quit);

    if (m_options.port == 0)
        s.port = http.bind_to_any_port("127.0.0.1");
    else
        s.port = http.bind_to_port("127.0.0.1", m_options.port) ? m_options.port : -1;
    if (s.port < 0) {
        m_errorText = "cannot listen on 127.0.0.1:" + std::to_string(m_options.port);
        return false;
    }
    m_state = std::move(state);
    m_state->thread = std::thread([&s] {
        // Answers written to a client that has gone must not raise SIGPIPE; the server's worker
        // threads start from this one and inherit the mask.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        s.http.listen_after_bind();
        s.listenEnded = true;
    });
    // stop() works only once the server runs; the socket already takes connections meanwhile.
    while (!s.http.is_running() && !s.listenEnded)
        std::this_thread::yield();
    return true;
}

void DemoServer::stop()
{
    if (!m_state)
        return;
    m_state->requestStop();
    if (m_state->thread.joinable())
        m_state->thread.join();
}

bool DemoServer::isRunning() const
{
    return m_state && !m_state->listenEnded && m_state->http.is_running();
}

int DemoServer::port() const
{
    return m_state ? m_state->port : -1;
}

std::string DemoServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port());
}

std::vector<DemoStore::ShareReward> DemoServer::shareRewards() const
{
    if (!m_state)
        return {};
    std::lock_guard lock(m_state->apiMutex);
    return m_state->store.shareRewards();
}

std::vector<DemoStore::Enrolment> DemoServer::enrolments() const
{
    if (!m_state)
        return {};
    std::lock_guard lock(m_state->apiMutex);
    return m_state->store.enrolments();
}

}
