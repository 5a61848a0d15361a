#pragma once

#include "platform/net/HttpTransport.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The transport a walk puts in place of the program's: every exchange goes on to the program's own
// transport, and each one that ends is noted in order (its address, its form and how it ended), so
// that a step can end when its request ends, at once when it failed, and say why.
class WalkTraffic final : public net::HttpTransport {
public:
    struct Ended {
        std::string url;
        std::string body; // the form sent
        int status = 0;
        int error = 0; // a URL-error code; 0 for an answer
        // Failed: no answer, or an answer that is not 2xx.
        bool failed() const { return error != 0 || status < 200 || status > 299; }
        // "cannot connect (-1004)", "HTTP 500"; "answered" for a 2xx answer.
        std::string describe() const;
    };

    // "cannot connect (-1004)"
    static std::string describeError(int code);

    explicit WalkTraffic(std::shared_ptr<net::HttpTransport> inner);

    // How many exchanges started with `start` have ended so far: a mark taken before a step's action.
    size_t ended() const;
    // The first exchange that ended after `mark` whose address or form holds every one of `parts`.
    std::optional<Ended> endedSince(size_t mark, const std::vector<std::string_view>& parts) const;
    // How many exchanges have started so far, and whether one holding every one of `parts` started
    // after such a mark: a step waits for an answer only when the app asked.
    size_t started() const { return m_started->size(); }
    bool startedSince(size_t mark, const std::vector<std::string_view>& parts) const;
    // The last exchange so far that holds every one of `parts`, for a request sent on its own
    // schedule (a comment page loads a second after its article).
    std::optional<Ended> lastEnded(const std::vector<std::string_view>& parts) const;

    net::TransferId start(net::HttpRequest request, Completion completion) override;
    net::HttpResult sendAndWait(const net::HttpRequest& request) override;
    void cancel(net::TransferId id) override { m_inner->cancel(id); }
    void clearCookies() override { m_inner->clearCookies(); }
    void setProxy(std::optional<std::string> proxy) override { m_inner->setProxy(std::move(proxy)); }

    const std::shared_ptr<net::HttpTransport>& inner() const { return m_inner; }

private:
    std::shared_ptr<net::HttpTransport> m_inner;
    // Held by the completions too: an exchange that ends after the walk still has a place to go.
    std::shared_ptr<std::vector<Ended>> m_ended = std::make_shared<std::vector<Ended>>();
    std::shared_ptr<std::vector<Ended>> m_started = std::make_shared<std::vector<Ended>>();
};
