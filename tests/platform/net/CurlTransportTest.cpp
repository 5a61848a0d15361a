/*
 * Runs net::CurlTransport against real sockets on the loopback interface and checks what an
 * exchange reports: status, body, headers, error, and the thread that hears of it. The fixture
 * owns a process with a main loop, an HTTP server and the transport; a test adds its routes,
 * starts the server, and then exchange starts a request and runs the loop until the completion has
 * stored a result. Handlers run on the server's threads, so what they see reaches the test through
 * a mutex, an atomic or a task posted to the loop. The last test covers the blocking sendAndWait,
 * which must leave the loop alone.
 */
#include "platform/net/CurlTransport.h"

#include "platform/base/RunLoop.h"
#include "support/LoopbackServer.h"
#include "support/TestProcess.h"
#include "support/ThreadSwitches.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr double kLimit = 10.0; // real seconds; generous for a loaded machine

// What a handler saw, read by the test after the exchange.
struct Seen {
    // Guards the strings below: record runs on a server thread, and the test takes the same lock
    // before it reads them.
    std::mutex mutex;
    std::string method, contentType, body, custom, host;

    // Overwrites what an earlier request left, so after a redirect or a series of cases the fields
    // describe the last request recorded. A header the request lacks is stored as an empty string.
    void record(const httplib::Request& req)
    {
        std::lock_guard lock(mutex);
        method = req.method;
        contentType = req.get_header_value("Content-Type");
        body = req.body;
        custom = req.get_header_value("X-Custom");
        host = req.get_header_value("Host");
    }
};

// A gate a handler waits at until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    // Stays true once set, so a handler that arrives after release passes straight through.
    bool open = false;

    void wait()
    {
        std::unique_lock lock(mutex);
        // The condition is checked under the lock before sleeping and after each wake-up, so
        // neither an early release nor a spurious wake-up goes wrong.
        changed.wait(lock, [this] { return open; });
    }
    void release()
    {
        {
            // The lock is dropped before the notification, so that a woken handler does not at
            // once block on a mutex still held here.
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

using testsupport::otherThreadsSwitches;

// Gets a port nobody listens on: the kernel picks a free one for the bind, the number is read
// back, and the socket is closed without ever listening, so a connection to it is refused.
int closedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to choose; getsockname below then fills in the number chosen.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// A peer on 127.0.0.1 that takes one connection, reads the request head and then misbehaves
// as `behave` says (the socket is closed afterwards). cpp-httplib always answers properly, so a
// connection that breaks needs a socket of our own.
class BrokenPeer {
public:
    // `behave` runs on the peer's own thread with the connected socket and must not close it, as
    // the thread does that afterwards. The socket already listens when the constructor returns, so
    // a client may connect before the thread has reached accept.
    explicit BrokenPeer(std::function<void(int socket)> behave)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // On a failure the test is marked failed and no thread is started; the port stays 0 and
        // the destructor's joinable check skips the join.
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_listener, 1) != 0
            || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "BrokenPeer: no listening socket";
            return;
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, behave = std::move(behave)] {
            int connection = accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                return;
            std::string head;
            char buffer[4096];
            // The head ends at the first empty line, which may come split over several reads. What
            // follows it in the buffer is ignored, and the rest of a large body is left unread in
            // the socket.
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(connection, buffer, sizeof buffer, 0);
                // The client closed the connection or the read failed; `behave` still runs after
                // that.
                if (n <= 0)
                    break;
                head.append(buffer, static_cast<size_t>(n));
            }
            behave(connection);
            close(connection);
        });
    }
    // The order matters: shutdown first, or the join could wait for ever on an accept without a
    // connection, and close last, because the thread uses the listener until it ends.
    ~BrokenPeer()
    {
        shutdown(m_listener, SHUT_RDWR); // ends an accept that never got its connection
        if (m_thread.joinable())
            m_thread.join();
        close(m_listener);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/kavu/news.php"; }

    // Closes with a reset instead of an orderly end, so the client's next write fails at once.
    static void reset(int socket)
    {
        // Lingering switched on with a time of 0 makes the close that follows `behave` drop the
        // connection with a reset. Nothing is sent yet when this returns.
        linger abort { 1, 0 };
        setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }

private:
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

// The fixture has the same name as the class it tests, so the code in it must write
// net::CurlTransport for the transport itself.
class CurlTransport : public ::testing::Test {
protected:
    CurlTransport()
    {
        // Registered for all tests, but the server is not running yet: a test adds its own routes
        // first and then calls m_server.start().
        server().Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("fast", "text/plain"); });
    }
    ~CurlTransport() override
    {
        m_transport.reset(); // before the server, so no connection keeps it waiting
    }

    httplib::Server& server() { return m_server.server(); }
    base::RunLoop& loop() { return m_process.loop(); }

    // Starts the request and runs the loop until its completion has run.
    net::HttpResult exchange(net::HttpRequest request)
    {
        std::optional<net::HttpResult> result;
        auto id = m_transport->start(std::move(request), [&](const net::HttpResult& r) { result = r; });
        // On a time-out the transfer is cancelled before returning, because its completion holds a
        // reference to the local `result` and would otherwise write to it after this function has
        // ended.
        if (!loop().runUntil([&] { return result.has_value(); }, kLimit)) {
            m_transport->cancel(id);
            ADD_FAILURE() << "no outcome within " << kLimit << " s";
            return net::HttpResult { 0, {}, {}, 424242 };
        }
        return *result;
    }

    net::HttpResult get(const std::string& path)
    {
        net::HttpRequest request;
        request.url = m_server.url(path);
        return exchange(std::move(request));
    }

    // Waits, without running the loop, until `count` tasks are queued on it.
    bool waitUntilQueued(size_t count)
    {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLimit);
        // Since the loop does not run, an outcome that arrives stays queued, which lets a test act
        // between its posting and its delivery.
        while (loop().pendingCount() < count && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        // Asks for exactly `count`: a task too many fails the wait as well as a time-out does.
        return loop().pendingCount() == count;
    }

    // Sets `flag` on the main loop, which also wakes a test waiting in runUntil.
    void signal(bool& flag)
    {
        // Handlers call this from server threads. The flag itself is written and read on the main
        // thread only and so needs no lock, but it has to outlive the posted task, which holds a
        // reference to it.
        loop().post([&flag] { flag = true; });
    }

    // The members are destroyed in reverse order, so the process, with the loop that completions
    // are posted to, outlives the server and the transport.
    testsupport::TestProcess m_process { { .reachable = true } };
    testsupport::LoopbackServer m_server;
    std::unique_ptr<net::CurlTransport> m_transport = std::make_unique<net::CurlTransport>();
};

TEST_F(CurlTransport, TheNetworkThreadSleepsWhileNoTransferRuns)
{
    // One exchange with a server that is gone afterwards, with its threads: what wakes after it
    // is the transport.
    auto exchangeOnce = [this] {
        testsupport::LoopbackServer server;
        server.server().Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("fast", "text/plain"); });
        server.start();
        net::HttpRequest request;
        request.url = server.url("/fast");
        return exchange(std::move(request)).body;
    };
    // The first exchange gets the network thread going, so that the rest measured below is one
    // after work and not one before any.
    EXPECT_EQ(exchangeOnce(), "fast");
    // Lets the threads of the server just destroyed and the end of the transfer settle before the
    // count starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const uint64_t before = otherThreadsSwitches();
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    // A thread that woke once a second would add about three switches in the 3.5 s; one is allowed
    // for a stray wake-up.
    EXPECT_LE(otherThreadsSwitches() - before, 1u);
    // A transfer started after the rest runs as before.
    EXPECT_EQ(exchangeOnce(), "fast");
}

TEST_F(CurlTransport, PostsBodiesByteForByte)
{
    Seen seen;
    server().Post("/post", [&](const httplib::Request& req, httplib::Response& res) {
        seen.record(req);
        res.set_content("ok", "text/plain");
    });
    m_server.start();

    struct Case {
        std::string contentType;
        std::string body;
    };
    // The first body has percent escapes that must be neither decoded nor escaped again. The
    // second holds zero bytes, so its length of 9 is given: without it the string would end at the
    // first zero and be empty.
    const Case cases[] = {
        { "application/x-www-form-urlencoded", "v=6&city=%E9%9D%92%E5%B2%9B&county=&msg=a%20b%26c" },
        { "application/octet-stream", std::string("\x00\x01zero\x00\xff\xfe", 9) },
        { "application/x-www-form-urlencoded", std::string(5000, 'x') }, // over curl's Expect threshold
    };
    for (const auto& c : cases) {
        net::HttpRequest request;
        request.method = "POST";
        request.url = m_server.url("/post?m=list&page=1");
        request.headers = { { "Content-Type", c.contentType }, { "X-Custom", "value 1" } };
        request.body = c.body;
        auto result = exchange(request);

        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(result.body, "ok");
        // The handler's thread wrote these fields; the lock makes its writes visible here.
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.contentType, c.contentType);
        EXPECT_EQ(seen.custom, "value 1");
        // The sizes are compared first, so a body cut at a zero byte shows up as a plain
        // difference in length.
        EXPECT_EQ(seen.body.size(), c.body.size());
        EXPECT_EQ(seen.body, c.body);
    }
}

// A body with a file in it arrives whole, also when a 307 redirect sends it a second time.
TEST_F(CurlTransport, PostsABodyFileBetweenItsHeadAndTail)
{
    Seen seen;
    server().Post("/post", [&](const httplib::Request& req, httplib::Response& res) {
        seen.record(req);
        res.set_content("ok", "text/plain");
    });
    // A 307 keeps the method and the body, so the transport has to go back to the start of the
    // file and send head, file and tail once more.
    server().Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/post", 307); });
    m_server.start();
    const auto file = m_process.home() / "movie.bin";
    std::string bytes(300 * 1024, '\0');
    // The pattern repeats every 251 bytes, a prime, so a block lost, doubled or swapped at a
    // power-of-two buffer size changes the bytes and is noticed.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // a request reads it.
    std::ofstream(file, std::ios::binary) << bytes;
    const auto empty = m_process.home() / "empty.bin";
    // Writes nothing; opening the stream is what creates the file.
    std::ofstream(empty, std::ios::binary).flush();

    struct Case {
        const char* path;
        std::filesystem::path file;
        std::string expected;
    };
    // With the file's 307,200 bytes the first two bodies are 5 + 307,200 + 5 = 307,210 bytes long;
    // the empty file leaves the head and tail side by side.
    const Case cases[] = {
        { "/post", file, "head|" + bytes + "|tail" },
        { "/moved", file, "head|" + bytes + "|tail" },
        { "/post", empty, "head||tail" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        net::HttpRequest request;
        request.method = "POST";
        request.url = m_server.url(c.path);
        request.headers = { { "Content-Type", "application/octet-stream" } };
        request.body = "head|";
        request.bodyFile = c.file;
        request.bodyTail = "|tail";
        auto result = exchange(request);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.body, "ok");
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.body.size(), c.expected.size());
        EXPECT_TRUE(seen.body == c.expected); // compared without printing 300 KB
    }

    // A file that is not there sends nothing.
    net::HttpRequest missing;
    missing.method = "POST";
    missing.url = m_server.url("/post");
    missing.bodyFile = m_process.home() / "gone.bin";
    EXPECT_EQ(exchange(missing).error, net::UrlError::Unknown);
}

// An upload may take as long as it keeps moving; a stalled one ends as a time-out.
TEST_F(CurlTransport, EndsANoProgressExchangeWhenNothingMoves)
{
    // The handler never answers: it holds its thread until the server stops, and the fixture ends
    // the transport before that.
    server().Post("/silent", [this](const httplib::Request&, httplib::Response&) { m_server.holdUntilStopped(); });
    m_server.start();

    net::HttpRequest request;
    request.method = "POST";
    request.url = m_server.url("/silent");
    request.body = "upload";
    request.timeout = 0.3;
    // The 0.3 s now count only while nothing moves. The six bytes of the body go out at once, and
    // from then on both directions are silent.
    request.timeoutKind = net::TimeoutKind::NoProgress;
    auto result = exchange(request);

    EXPECT_EQ(result.error, net::UrlError::TimedOut);
    EXPECT_EQ(result.status, 0);
}

// An answer that drips a byte at a time is progress, so only a limit on the whole exchange ends
// it; one within that limit arrives whole.
TEST_F(CurlTransport, EndsANoProgressExchangeAtItsWholeLimitWhileTheAnswerDrips)
{
    // One byte every 20 ms: 200 bytes take 4 s.
    const std::string answer(200, 'x');
    server().Post("/drip", [&answer](const httplib::Request&, httplib::Response& res) {
        // The provider is called again for each piece with the offset reached so far and hands
        // over one byte a call, after its pause.
        res.set_content_provider(answer.size(), "text/plain", [&answer](size_t offset, size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return sink.write(answer.data() + offset, 1);
        });
    });
    server().Post("/short", [](const httplib::Request&, httplib::Response& res) { res.set_content("taken", "text/plain"); });
    m_server.start();

    net::HttpRequest request;
    request.method = "POST";
    request.url = m_server.url("/drip");
    request.body = "upload";
    // Bytes move every 20 ms, so these 2 s without progress never pass; only the whole limit of
    // 0.5 s can end the exchange.
    request.timeout = 2;
    request.timeoutKind = net::TimeoutKind::NoProgress;
    request.wholeLimit = 0.5;
    const auto began = std::chrono::steady_clock::now();
    auto result = exchange(request);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    EXPECT_EQ(result.error, net::UrlError::TimedOut);
    // The head with its status came before the first byte, yet a transfer that breaks off reports
    // no status at all.
    EXPECT_EQ(result.status, 0);
    EXPECT_LT(seconds, 3.0) << "ended by the whole limit, not at the drip's end";

    // The same request with the same limits, sent to a route that answers at once, shows that the
    // whole limit does not harm a quick exchange.
    request.url = m_server.url("/short");
    result = exchange(request);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "taken");
}

TEST_F(CurlTransport, DeliversAServerErrorAsAnAnswerWithItsBodyAndHeaders)
{
    server().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_header("X-Reason", "broken");
        res.set_content("<html>oops</html>", "text/html");
    });
    m_server.start();

    auto result = get("/broken");

    // ok() speaks of the exchange and not of the HTTP status: an answer of 500 came through, so
    // there is no error and the body is kept.
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.status, 500);
    EXPECT_EQ(result.body, "<html>oops</html>");
    EXPECT_NE(std::find(result.headers.begin(), result.headers.end(), std::pair<std::string, std::string>("X-Reason", "broken")),
        result.headers.end());
}

TEST_F(CurlTransport, FollowsRedirectsKeepingOnlyTheFinalAnswersHeadersAndEndsALoop)
{
    server().Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
    server().Get("/new", [](const httplib::Request&, httplib::Response& res) { res.set_content("arrived", "text/plain"); });
    server().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    m_server.start();

    auto result = get("/old");

    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "arrived");
    // The redirect's own answer carried a Location header; finding one here would mean the headers
    // of both answers were mixed.
    for (const auto& [name, value] : result.headers)
        EXPECT_NE(name, "Location");

    // A redirect loop ends as too many redirects.
    auto loop = get("/loop");
    EXPECT_EQ(loop.error, net::UrlError::TooManyRedirects);
    // Checks the number as well as the name, so a change of the constant itself is noticed.
    EXPECT_EQ(loop.error, -1007);
    EXPECT_EQ(loop.status, 0);
}

TEST_F(CurlTransport, FollowsASameOriginRequestOnlyToItsOwnSchemeHostAndPort)
{
    // Another port of the same host is another origin; what reaches it is counted.
    testsupport::LoopbackServer other;
    // Atomic because the other server's threads count while the test reads.
    std::atomic<int> otherHits { 0 };
    other.server().Post(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++otherHits;
        res.set_content("other", "text/plain");
    });
    other.start();
    const std::string port = std::to_string(m_server.port());
    server().Post("/new", [](const httplib::Request& req, httplib::Response& res) { res.set_content("arrived " + req.body, "text/plain"); });
    // Redirects to wherever the query says, with a 307, so a transport that follows sends the form
    // with its secret on to the new place.
    server().Post("/to", [&](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("where"), 307);
    });
    m_server.start();

    struct Case {
        std::string where;
        net::Redirects policy;
        int error;
        std::string body;
    };
    // A relative target and the full address of the same server are followed. Another port,
    // another host name for the same machine and another scheme are not. In the case with the @,
    // all that stands before it is user information and the real port is the other server's, so
    // comparing only the beginning of the address would let it pass.
    const Case cases[] = {
        { "/new", net::Redirects::SameOrigin, 0, "arrived userid=7&auth=secret" },
        { "http://127.0.0.1:" + port + "/new", net::Redirects::SameOrigin, 0, "arrived userid=7&auth=secret" },
        { other.url("/steal"), net::Redirects::SameOrigin, net::UrlError::BadServerResponse, "" },
        { "http://localhost:" + port + "/new", net::Redirects::SameOrigin, net::UrlError::BadServerResponse, "" },
        { "https://127.0.0.1:" + port + "/new", net::Redirects::SameOrigin, net::UrlError::BadServerResponse, "" },
        { "http://127.0.0.1:" + port + "@127.0.0.1:" + std::to_string(other.port()) + "/steal", net::Redirects::SameOrigin, net::UrlError::BadServerResponse, "" },
        // Pages of the web view may go anywhere.
        { other.url("/steal"), net::Redirects::Any, 0, "other" },
    };
    for (const Case& c : cases) {
        net::HttpRequest request;
        request.method = "POST";
        // The target is encoded, so that its own special characters stay inside the `where`
        // parameter.
        request.url = m_server.url("/to?where=" + httplib::detail::encode_query_param(c.where));
        request.body = "userid=7&auth=secret";
        request.redirects = c.policy;
        auto result = exchange(std::move(request));
        EXPECT_EQ(result.error, c.error) << c.where;
        EXPECT_EQ(result.body, c.body) << c.where;
        // The counter is never reset: it must stay 0 until the one case that allows any redirect,
        // which therefore has to come last.
        EXPECT_EQ(otherHits.load(), c.policy == net::Redirects::Any ? 1 : 0) << c.where;
    }
}

TEST_F(CurlTransport, EndsABodyOverTheRequestsLimitAnnouncedOrNot)
{
    // The server's threads share the body: they may still be writing a transfer the client ended
    // when the test's own locals are gone.
    const auto shared = std::make_shared<const std::string>(3000, 'x');
    const std::string& body = *shared;
    server().Get("/sized", [shared](const httplib::Request&, httplib::Response& res) { res.set_content(*shared, "text/plain"); });
    // Chunked: no length is announced, the limit is met while the body arrives.
    server().Get("/chunked", [shared](const httplib::Request&, httplib::Response& res) {
        // Pieces of 500 bytes make 3,000 in six calls. With a limit of 1,200 the third piece,
        // reaching 1,500, is the one that goes over.
        res.set_chunked_content_provider("text/plain", [shared](size_t offset, httplib::DataSink& sink) {
            if (offset < shared->size())
                sink.write(shared->data() + offset, std::min<size_t>(500, shared->size() - offset));
            else
                sink.done();
            return true;
        });
    });
    m_server.start();

    struct Case {
        const char* path;
        size_t limit;
        int error;
    };
    // A limit of 0 means none. A body of exactly the limit passes, and one byte more is an error.
    const Case cases[] = {
        { "/sized", 0, 0 },
        { "/sized", 3000, 0 },
        { "/sized", 2999, net::UrlError::DataLengthExceedsMaximum },
        { "/chunked", 3000, 0 },
        { "/chunked", 1200, net::UrlError::DataLengthExceedsMaximum },
    };
    for (const Case& c : cases) {
        net::HttpRequest request;
        request.url = m_server.url(c.path);
        request.maxBodyBytes = c.limit;
        auto result = exchange(request);
        EXPECT_EQ(result.error, c.error) << c.path << " " << c.limit;
        // A body over the limit is dropped whole; the part that had arrived is not handed over.
        EXPECT_EQ(result.body, c.error == 0 ? body : std::string()) << c.path << " " << c.limit;
        // The blocking form keeps the same limit.
        EXPECT_EQ(m_transport->sendAndWait(request).error, c.error) << c.path << " " << c.limit;
    }
    EXPECT_EQ(net::UrlError::DataLengthExceedsMaximum, -1103);
}

TEST_F(CurlTransport, ReportsATimeOutWhenTheServerNeverAnswers)
{
    // Holds the request without an answer until the server stops, so only the client's own
    // time-out can end the exchange.
    server().Get("/silent", [this](const httplib::Request&, httplib::Response&) { m_server.holdUntilStopped(); });
    m_server.start();

    net::HttpRequest request;
    request.url = m_server.url("/silent");
    // The kind of time-out is left at its default here, unlike in the tests of exchanges without
    // progress.
    request.timeout = 0.3;
    auto result = exchange(request);

    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, net::UrlError::TimedOut);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.body.empty());
}

// Calls the static conversion directly, so no server, loop or fixture is needed.
TEST(CurlTransportTimeOut, IsTheDefaultWhenGivenZeroLessOrNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // NaN needs a case of its own because every ordered comparison with it is false, so a plain
    // check for zero or less lets it through. 0.0001 s is 0.1 ms and is raised to 1. Infinity
    // becomes seven days, 604,800,000 ms, which fits even a 32-bit long.
    const std::pair<double, long> cases[] = {
        { 0, 30000 },
        { -0.0, 30000 },
        { -5, 30000 },
        { -infinity, 30000 },
        { nan, 30000 },
        { 0.3, 300 },
        { 0.0001, 1 }, // curl would read 0 ms as no time-out
        { 45, 45000 },
        { infinity, 7 * 24 * 3600 * 1000L }, // the longest a long holds safely
    };
    for (auto [timeout, milliseconds] : cases) {
        SCOPED_TRACE(timeout);
        net::HttpRequest request;
        request.timeout = timeout;
        EXPECT_EQ(net::CurlTransport::timeoutMilliseconds(request), milliseconds);
    }
    EXPECT_EQ(net::CurlTransport::timeoutMilliseconds(net::HttpRequest {}), 30000);
}

TEST_F(CurlTransport, ReportsAnUnknownHostOrAClosedPortOrAsOfflineWithoutANetwork)
{
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    // A label longer than 63 characters cannot be a host name: the resolver refuses it without
    // asking any name server, so the test does not depend on the machine's DNS.
    const std::string unknown = "http://" + std::string(70, 'a') + ".test/";
    struct Case {
        std::string url;
        bool reachable;
        int error;
    };
    // Each address fails in the same way in both of its cases; only the reachable flag decides
    // whether the specific error or the offline one is reported.
    const Case cases[] = {
        { closed, true, net::UrlError::CannotConnectToHost },
        { closed, false, net::UrlError::NotConnectedToInternet },
        { unknown, true, net::UrlError::CannotFindHost },
        { unknown, false, net::UrlError::NotConnectedToInternet },
    };
    for (const auto& c : cases) {
        // Set anew for each case, so no case depends on what the one before left.
        m_process.context().setReachable(c.reachable); // the network comes and goes
        net::HttpRequest request;
        request.url = c.url;
        auto result = exchange(request);

        EXPECT_EQ(result.error, c.error) << c.url << " reachable " << c.reachable;
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.body.empty());
    }
}

TEST_F(CurlTransport, ReportsADroppedConnectionAsLostWithoutRaisingSigpipe)
{
    struct Case {
        const char* what;
        std::function<void(int)> behave;
        size_t bodySize;
    };
    // In the second case the head promises 100 bytes and only 11 follow, so the client can tell
    // that the answer is incomplete; its 200 must not be reported. The last body is 8 MiB, far
    // more than the peer reads before it resets.
    const Case cases[] = {
        { "closed without an answer", [](int) {}, 0 },
        { "closed inside the body",
            [](int socket) {
                std::string_view partial = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part";
                // MSG_NOSIGNAL keeps the peer's own write from raising SIGPIPE, which would blur
                // what the test says about the transport.
                send(socket, partial.data(), partial.size(), MSG_NOSIGNAL);
            },
            0 },
        // The client is still writing a large form when the peer resets the connection: its next
        // write fails with EPIPE or ECONNRESET, which must not end the process.
        { "reset during the upload", &BrokenPeer::reset, 8 << 20 },
    };
    for (const auto& c : cases) {
        // A peer serves a single connection, so each case makes its own; its destructor joins the
        // thread before the next case begins.
        BrokenPeer peer(c.behave);
        net::HttpRequest request;
        request.method = "POST";
        request.url = peer.url();
        request.body = std::string(c.bodySize, 'x');
        auto result = exchange(request);

        EXPECT_EQ(result.error, net::UrlError::NetworkConnectionLost) << c.what;
        EXPECT_EQ(result.status, 0) << c.what;
        EXPECT_TRUE(result.body.empty()) << c.what;
    }
}

TEST_F(CurlTransport, RefusesRequestsThatCouldSmuggleDataOrLeaveHttp)
{
    bool reached = false;
    server().Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        signal(reached);
        res.set_content("x", "text/plain");
    });
    m_server.start();

    // Three requests that must be refused: a header value with a line break that would start a
    // second header, a method that would write a request line of its own, and a scheme other than
    // HTTP.
    net::HttpRequest badHeader;
    badHeader.url = m_server.url("/x");
    badHeader.headers = { { "X-Custom", "a\r\nX-Injected: 1" } };
    net::HttpRequest badMethod;
    badMethod.method = "GET /x HTTP/1.1\r\n";
    badMethod.url = m_server.url("/x");
    net::HttpRequest fileUrl;
    fileUrl.url = "file:///etc/passwd";

    for (const auto& request : { badHeader, badMethod, fileUrl }) {
        auto result = exchange(request);
        EXPECT_EQ(result.error, net::UrlError::Unknown) << request.url;
        EXPECT_TRUE(result.body.empty());
    }
    // A sound request afterwards is the first the server sees.
    EXPECT_EQ(get("/fast").body, "fast");
    // The handler of /x only posts the flag's change, so the loop must run out of work before the
    // flag says anything.
    loop().runUntilIdle();
    EXPECT_FALSE(reached);
}

TEST_F(CurlTransport, NeverCompletesInsideStartAndCompletesOnceOnTheMainThread)
{
    m_server.start();
    int calls = 0;
    std::thread::id thread;
    net::HttpRequest request;
    request.url = m_server.url("/fast");

    // The completion writes `calls` and `thread` without a lock, which is sound only because it is
    // to run on the main thread, as the last check confirms.
    m_transport->start(request, [&](const net::HttpResult&) {
        ++calls;
        thread = std::this_thread::get_id();
    });
    // The loop has not run since start, so even an answer that is already there must not have been
    // delivered.
    EXPECT_EQ(calls, 0);

    ASSERT_TRUE(loop().runUntil([&] { return calls > 0; }, kLimit));
    EXPECT_EQ(get("/fast").body, "fast"); // another exchange, time for a stray second call
    loop().runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(CurlTransport, DeliversNothingForATransferCancelledInFlight)
{
    Gate gate;
    bool entered = false;
    server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        signal(entered);
        gate.wait();
        res.set_content("late", "text/plain");
    });
    m_server.start();

    bool called = false;
    net::HttpRequest request;
    request.url = m_server.url("/slow");
    auto id = m_transport->start(request, [&](const net::HttpResult&) { called = true; });
    // Once the handler has reported in, the request is known to be at the server, so the cancel
    // below meets a transfer in flight.
    ASSERT_TRUE(loop().runUntil([&] { return entered; }, kLimit));

    m_transport->cancel(id);
    // Has to come in any case: the handler's thread waits at the gate and could not end without
    // it.
    gate.release();
    // The server answers the cancelled transfer now; a later exchange gives that answer time to land.
    EXPECT_EQ(get("/fast").body, "fast");
    loop().runUntilIdle();

    EXPECT_FALSE(called);
}

TEST_F(CurlTransport, DeliversNothingForATransferCancelledAfterItsOutcomeWasPosted)
{
    m_server.start();
    bool called = false;
    net::HttpRequest request;
    request.url = m_server.url("/fast");
    auto id = m_transport->start(request, [&](const net::HttpResult&) { called = true; });

    // The only task queued is the outcome, posted but not yet run. Cancelling now must still stop
    // it, although the transfer itself is over.
    ASSERT_TRUE(waitUntilQueued(1));

    m_transport->cancel(id);
    loop().runUntilIdle();

    EXPECT_FALSE(called);
}

TEST_F(CurlTransport, SendsCookiesFromOneAnswerWithTheNextUntilCleared)
{
    server().Get("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "session=abc123; Path=/");
        res.set_content("in", "text/plain");
    });
    server().Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    m_server.start();

    // Asked before the login as well, to show that the cookie store starts empty.
    EXPECT_EQ(get("/echo").body, "");
    EXPECT_EQ(get("/login").body, "in");
    // Only the name and value go back to the server; the Path attribute stays with the client.
    EXPECT_EQ(get("/echo").body, "session=abc123");

    m_transport->clearCookies();
    EXPECT_EQ(get("/echo").body, "");
}

TEST_F(CurlTransport, SendsTransfersThroughTheProxyOnceOneIsSet)
{
    Seen seen;
    // A proxy is sent the full address as its request target, so the route has to match anything.
    server().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        seen.record(req);
        res.set_content("via proxy", "text/plain");
    });
    m_server.start();
    m_transport->setProxy(m_server.url(""));

    net::HttpRequest request;
    // Names under .invalid are reserved never to resolve, so an answer can only have come through
    // the proxy.
    request.url = "http://news.example.invalid/kavu/news.php?m=list";
    auto result = exchange(request);

    EXPECT_EQ(result.body, "via proxy");
    std::lock_guard lock(seen.mutex);
    // The Host header names the server asked for and not the proxy.
    EXPECT_EQ(seen.host, "news.example.invalid");
}

// Covers both states a transfer can be in when the transport goes: one still waiting at the
// server, the other finished with its outcome queued on the loop.
TEST_F(CurlTransport, DropsEveryUndeliveredTransferWhenDestroyed)
{
    bool entered = false;
    server().Get("/silent", [&](const httplib::Request&, httplib::Response&) {
        signal(entered);
        m_server.holdUntilStopped();
    });
    m_server.start();

    bool called = false;
    net::HttpRequest request;
    request.url = m_server.url("/silent");
    m_transport->start(request, [&](const net::HttpResult&) { called = true; });
    ASSERT_TRUE(loop().runUntil([&] { return entered; }, kLimit));
    request.url = m_server.url("/fast");
    m_transport->start(request, [&](const net::HttpResult&) { called = true; });
    // The task that set `entered` has already run, so the one task counted here is the outcome of
    // /fast.
    ASSERT_TRUE(waitUntilQueued(1)); // its outcome is on the loop, not yet run

    // The fixture's destructor resets the pointer again later, which does nothing once it is
    // empty.
    m_transport.reset();
    // Runs whatever is still queued: the outcome's task may be there, but it must not call a
    // completion of the destroyed transport.
    loop().runUntilIdle();

    EXPECT_FALSE(called);
}

}

// The blocking call, on a process of its own over the real clock.

TEST(CurlTransportSendAndWait, AnswersOnTheCallingThreadWithTheCookiesAndProxyOfTheOtherTransfers)
{
    testsupport::TestProcess process(testsupport::TestProcess::RealTime {}, { .reachable = true });
    testsupport::LoopbackServer server;
    server.server().Get("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "session=abc123; Path=/");
        res.set_content("in", "text/plain");
    });
    server.server().Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    server.server().Post("/broken", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 500;
        res.set_content("failed: " + req.body, "text/plain");
    });
    server.server().Get("/silent", [&](const httplib::Request&, httplib::Response&) { server.holdUntilStopped(); });
    server.start();
    testsupport::LoopbackServer proxy;
    proxy.server().Get(".*", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("via proxy to " + req.get_header_value("Host"), "text/plain");
    });
    proxy.start();
    net::CurlTransport transport; // ends before the servers

    auto to = [](std::string url) {
        net::HttpRequest request;
        request.url = std::move(url);
        return request;
    };
    // Sends a request the asynchronous way and runs the loop until its outcome is there. After a
    // time-out it cancels first, since the completion refers to the local `outcome`, and returns a
    // default result.
    auto collect = [&](net::HttpRequest request) {
        std::optional<net::HttpResult> outcome;
        auto id = transport.start(std::move(request), [&](const net::HttpResult& result) { outcome = result; });
        if (!process.loop().runUntil([&] { return outcome.has_value(); }, 10.0)) {
            transport.cancel(id);
            ADD_FAILURE() << "no outcome within 10 s";
        }
        return outcome.value_or(net::HttpResult {});
    };

    // An answer of the asynchronous path sets a cookie.
    EXPECT_EQ(collect(to(server.url("/login"))).body, "in");

    int loopWork = 0;
    // Two pieces of work, one due at once and one after 10 ms, lie on the loop through all the
    // blocking calls below. A sendAndWait that ran the loop would raise `loopWork`, and one that
    // posted its outcome there would raise the pending count above 2.
    process.loop().post([&] { ++loopWork; });
    process.loop().after(0.01, [&] { ++loopWork; });

    auto post = to(server.url("/broken"));
    post.method = "POST";
    // Five bytes with a zero among them; the length is given so that the string does not end at
    // the zero. With the eight of "failed: " the echoed body has 13.
    post.body = std::string("a=1\0b", 5);
    auto silent = to(server.url("/silent"));
    silent.timeout = 0.3;
    auto smuggling = to(server.url("/echo"));
    smuggling.headers = { { "X-A", "1\r\nX-B: 2" } };
    struct Case {
        const char* what;
        net::HttpRequest request;
        int status;
        std::string body;
        int error;
    } cases[] = {
        { "the cookie of the other transfer", to(server.url("/echo")), 200, "session=abc123", 0 },
        { "a server error with its body", post, 500, std::string("failed: a=1\0b", 13), 0 },
        { "a closed port", to("http://127.0.0.1:1/"), 0, "", net::UrlError::CannotConnectToHost },
        { "a server that never answers", silent, 0, "", net::UrlError::TimedOut },
        { "a header that would smuggle another", smuggling, 0, "", net::UrlError::Unknown },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto began = std::chrono::steady_clock::now();
        net::HttpResult result = transport.sendAndWait(c.request);
        // The slowest case gives up after 0.3 s, so 5 s leave ample room on a busy machine.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), 5.0);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.body);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(loopWork, 0); // the loop's due work waits
        EXPECT_EQ(process.loop().pendingCount(), 2u); // and nothing was posted to it
    }

    // The proxy set for the transfers, and the one cookie store they share.
    transport.setProxy(proxy.url(""));
    EXPECT_EQ(transport.sendAndWait(to("http://news.example.invalid/kavu/news.php")).body, "via proxy to news.example.invalid");
    // Takes the proxy away again, as the requests that follow must reach the first server
    // directly.
    transport.setProxy(std::nullopt);
    transport.clearCookies();
    EXPECT_EQ(transport.sendAndWait(to(server.url("/echo"))).body, "");
    // This time the blocking call receives the cookie and the asynchronous one sends it, the
    // reverse of the first case, so the store is shared in both directions.
    EXPECT_EQ(transport.sendAndWait(to(server.url("/login"))).body, "in");
    EXPECT_EQ(collect(to(server.url("/echo"))).body, "session=abc123");
    // The collect just above ran the loop, and with it the two tasks held back since the start.
    EXPECT_EQ(loopWork, 2);
}
