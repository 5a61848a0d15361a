/*
 * Forwards exchanges to an inner transport and keeps two append-only lists, one of those started
 * through `start` and one of those ended. `start` fills the first at once and the second from the
 * completion it wraps around the caller's. A step takes a list's size as a mark, acts, then
 * searches from that index. The lists are in different orders and lengths while requests are
 * pending, so a mark fits only its own list.
 */
#include "app/WalkTraffic.h"

#include "platform/base/Text.h"

#include <algorithm>
#include <utility>

std::string WalkTraffic::describeError(int code)
{
    // Kept for a code without a case, so the number still reaches the reader.
    const char* what = "failed";
    switch (code) {
    case net::UrlError::NotConnectedToInternet: what = "no network"; break;
    case net::UrlError::TimedOut: what = "timed out"; break;
    case net::UrlError::CannotFindHost: what = "host not found"; break;
    case net::UrlError::CannotConnectToHost: what = "cannot connect"; break;
    case net::UrlError::NetworkConnectionLost: what = "connection lost"; break;
    case net::UrlError::BadServerResponse: what = "HTTP error status"; break;
    case net::UrlError::DataLengthExceedsMaximum: what = "reply too large"; break;
    case net::UrlError::Unknown: what = "unreadable reply"; break;
    }
    return base::Text::format("%s (%d)", what, code);
}

std::string WalkTraffic::Ended::describe() const
{
    if (error != 0)
        return describeError(error);
    return failed() ? base::Text::format("HTTP %d", status) : std::string("answered");
}

WalkTraffic::WalkTraffic(std::shared_ptr<net::HttpTransport> inner)
    : m_inner(std::move(inner))
{
}

size_t WalkTraffic::ended() const
{
    return m_ended->size();
}

namespace {

// Each part may lie in either field, so one can match the address and another the form; an empty
// `parts` matches any exchange.
bool holds(const WalkTraffic::Ended& exchange, const std::vector<std::string_view>& parts)
{
    return std::ranges::all_of(parts, [&](std::string_view part) {
        return exchange.url.find(part) != std::string::npos || exchange.body.find(part) != std::string::npos;
    });
}

}

std::optional<WalkTraffic::Ended> WalkTraffic::endedSince(size_t mark, const std::vector<std::string_view>& parts) const
{
    // The mark is an index: with 3 noted before and 5 now, entries 3 and 4 are searched.
    for (size_t i = mark; i < m_ended->size(); ++i) {
        if (holds((*m_ended)[i], parts))
            return (*m_ended)[i];
    }
    return std::nullopt;
}

bool WalkTraffic::startedSince(size_t mark, const std::vector<std::string_view>& parts) const
{
    for (size_t i = mark; i < m_started->size(); ++i) {
        if (holds((*m_started)[i], parts))
            return true;
    }
    return false;
}

std::optional<WalkTraffic::Ended> WalkTraffic::lastEnded(const std::vector<std::string_view>& parts) const
{
    // Testing before decrementing keeps the unsigned index from wrapping: size 3 visits 2, 1, 0,
    // and size 0 none.
    for (size_t i = m_ended->size(); i-- > 0;) {
        if (holds((*m_ended)[i], parts))
            return (*m_ended)[i];
    }
    return std::nullopt;
}

net::TransferId WalkTraffic::start(net::HttpRequest request, Completion completion)
{
    // Copied before `request` is moved away below.
    Ended noted { request.url, request.body };
    m_started->push_back(noted);
    // Completions run on the main loop, as the walk's steps do.
    return m_inner->start(std::move(request), [ended = m_ended, noted = std::move(noted), completion = std::move(completion)](
                                                   const net::HttpResult& result) mutable {
        noted.status = result.status;
        noted.error = result.error;
        // Noted before the caller's completion runs, so that code already finds this exchange
        // among the ended.
        ended->push_back(std::move(noted));
        if (completion)
            completion(result);
    });
}

// A blocking exchange ends before anything waits for it, and may run on another thread: it is not
// noted.
net::HttpResult WalkTraffic::sendAndWait(const net::HttpRequest& request)
{
    return m_inner->sendAndWait(request);
}
