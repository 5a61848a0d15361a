#pragma once

#include "platform/net/HttpTransport.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// A transport that answers only when the test says so. It records every request; the test
// answers one with `respond` or `fail`, and the completion then runs on the main run loop the
// next time the test runs it. A cancelled request is never answered.
//
//     testsupport::TestProcess process;
//     auto& fake = process.transport(); // installed in the process context
//     ... code under test starts a request ...
//     EXPECT_EQ(fake.last().form[0].first, "v");
//     fake.respond(200, R"({"variable":{}})");
//     process.runUntilIdle();
//
// A blocking request (sendAndWait) is answered at once, on the calling thread, by the handler the
// test set beforehand; it is recorded in requests() too, already answered.
//
//     fake.setBlockingHandler([](const testsupport::FakeTransport::Request& sent) {
//         return net::HttpResult { 200, "{}", {}, 0 };
//     });
class FakeTransport final : public net::HttpTransport {
public:
    struct Request {
        net::TransferId id = 0;
        std::string method;
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        // The bytes the real transport would send: a body file's bytes and the tail included.
        std::string body;
        std::optional<std::filesystem::path> bodyFile;
        double timeout = 0;
        net::TimeoutKind timeoutKind = net::TimeoutKind::WholeExchange;
        double wholeLimit = 0;
        // A successful answer with a longer body fails with -1103, as the real transport's does.
        size_t maxBodyBytes = 0;
        // The decoded fields of a form-encoded body, in order; empty for other bodies.
        std::vector<std::pair<std::string, std::string>> form;
        bool cancelled = false;
        bool answered = false;
        bool blocking = false; // sent with sendAndWait

        bool isPending() const { return !cancelled && !answered; }
        // The value of the first header of that name (any case), or nullopt.
        std::optional<std::string> header(std::string_view name) const;
        // The value of the first form field of that name, or nullopt.
        std::optional<std::string> field(std::string_view name) const;
        // The pairs of the address's query as a server reads them: the text after the first "?"
        // and before a "#", decoded as a form body.
        std::vector<std::pair<std::string, std::string>> query() const;
    };

    FakeTransport();
    ~FakeTransport() override;

    net::TransferId start(net::HttpRequest request, Completion completion) override;
    // Answers with the blocking handler's result; without a handler, fails the test and answers
    // UrlError::Unknown.
    net::HttpResult sendAndWait(const net::HttpRequest& request) override;
    void cancel(net::TransferId id) override;
    void clearCookies() override { ++m_clearCookiesCount; }
    void setProxy(std::optional<std::string> proxy) override { m_proxy = std::move(proxy); }

    // Every request started, oldest first.
    const std::vector<Request>& requests() const;
    const Request& last() const; // the most recent request; fails the test when there is none
    size_t pendingCount() const;

    // Answer the oldest pending request, the most recent pending one, or the one at `index` in
    // requests(). Each fails the test and returns false when that request is not pending.
    bool respond(int status, std::string body = {});
    bool respondLatest(int status, std::string body = {});
    bool respondTo(size_t index, int status, std::string body = {});
    bool fail(int code);
    bool failLatest(int code);
    bool failAt(size_t index, int code);

    // What answers the blocking requests from now on.
    using BlockingHandler = std::function<net::HttpResult(const Request& sent)>;
    void setBlockingHandler(BlockingHandler handler) { m_blockingHandler = std::move(handler); }

    int clearCookiesCount() const { return m_clearCookiesCount; }
    const std::optional<std::string>& proxy() const { return m_proxy; }

    // The fields of a form body, as net::FormBody reads them.
    static std::vector<std::pair<std::string, std::string>> decodeForm(std::string_view body);

private:
    struct State;

    // The record of a request, without its id.
    static Request recordOf(net::HttpRequest request);
    bool answer(std::optional<size_t> index, net::HttpResult result);
    std::optional<size_t> oldestPending() const;
    std::optional<size_t> latestPending() const;

    std::shared_ptr<State> m_state;
    int m_clearCookiesCount = 0;
    std::optional<std::string> m_proxy;
    BlockingHandler m_blockingHandler;
};

}
