/*
 * Records each request and keeps the completion of a started one under its id until it is answered
 * or cancelled. The respond and fail variants choose a record and go through answer(), which marks
 * it answered at once but posts the completion to the main run loop. Cancelling drops the
 * completion, so an answer already posted then finds nothing to call. Blocking requests bypass all
 * this: they are recorded as answered and go straight to the handler.
 */
#include "support/FakeTransport.h"

#include "platform/base/RunLoop.h"
#include "platform/net/FormBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>

namespace testsupport {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts are needed since std::tolower is undefined for negative char values other than
    // EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}

// Completions live here rather than in the fake itself, so an answer posted to the loop can
// outlive the fake and then finds nothing to call.
struct FakeTransport::State {
    std::vector<Request> requests;
    std::map<net::TransferId, Completion> completions;
    // Ids start at 1, so the 0 of a default Request never belongs to a recorded one.
    net::TransferId nextId = 1;
};

FakeTransport::FakeTransport()
    : m_state(std::make_shared<State>())
{
}

FakeTransport::~FakeTransport() = default;

std::optional<std::string> FakeTransport::Request::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name))
            return value;
    }
    return std::nullopt;
}

std::optional<std::string> FakeTransport::Request::field(std::string_view name) const
{
    for (const auto& [key, value] : form) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> FakeTransport::Request::query() const
{
    const size_t question = url.find('?');
    if (question == std::string::npos)
        return {};
    const std::string_view rest = std::string_view(url).substr(question + 1);
    // For "/p?a=1#top" the rest is "a=1#top" and "a=1" is decoded. Without a "#", find returns
    // npos and substr keeps the whole rest.
    return net::FormBody::decode(rest.substr(0, rest.find('#')));
}

std::vector<std::pair<std::string, std::string>> FakeTransport::decodeForm(std::string_view body)
{
    return net::FormBody::decode(body);
}

FakeTransport::Request FakeTransport::recordOf(net::HttpRequest request)
{
    Request record;
    record.method = std::move(request.method);
    record.url = std::move(request.url);
    record.headers = std::move(request.headers);
    record.body = std::move(request.body);
    // The file is read now, so changing or deleting it later leaves the record as it was. The tail
    // is added only when there is a file.
    if (request.bodyFile) {
        std::ifstream file(*request.bodyFile, std::ios::binary);
        record.body.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        record.body += request.bodyTail;
        record.bodyFile = std::move(request.bodyFile);
    }
    record.timeout = request.timeout;
    record.timeoutKind = request.timeoutKind;
    record.wholeLimit = request.wholeLimit;
    record.maxBodyBytes = request.maxBodyBytes;
    // A POST without a content type goes out form-encoded, as the real transport sends it.
    auto type = record.header("Content-Type");
    // A given type is matched by prefix, so one followed by "; charset=utf-8" still counts as a
    // form.
    bool isForm = type ? type->starts_with("application/x-www-form-urlencoded")
                       : record.method == "POST" && !record.body.empty();
    if (isForm)
        record.form = decodeForm(record.body);
    return record;
}

net::TransferId FakeTransport::start(net::HttpRequest request, Completion completion)
{
    Request started = recordOf(std::move(request));
    started.id = m_state->nextId++;
    m_state->completions.emplace(started.id, std::move(completion));
    m_state->requests.push_back(std::move(started));
    return m_state->requests.back().id;
}

net::HttpResult FakeTransport::sendAndWait(const net::HttpRequest& request)
{
    Request sent = recordOf(request);
    sent.id = m_state->nextId++;
    // Marked answered from the start, so it is not counted as pending and respond() or fail()
    // cannot pick it.
    sent.answered = true;
    sent.blocking = true;
    // The list gets a copy and the handler gets the local record, which stays valid even if the
    // handler starts requests that make the list reallocate.
    m_state->requests.push_back(sent);
    if (!m_blockingHandler) {
        ADD_FAILURE() << "FakeTransport: a blocking request to " << sent.url << " and no handler to answer it";
        return net::HttpResult { 0, {}, {}, net::UrlError::Unknown };
    }
    return m_blockingHandler(sent);
}

void FakeTransport::cancel(net::TransferId id)
{
    for (auto& request : m_state->requests) {
        // The record stays in the list, so the indexes taken by respondTo() and failAt() do not
        // shift. An answered request can still be cancelled, which stops its completion if that
        // has not run yet.
        if (request.id == id && !request.cancelled) {
            request.cancelled = true;
            m_state->completions.erase(id);
        }
    }
}

const std::vector<FakeTransport::Request>& FakeTransport::requests() const
{
    return m_state->requests;
}

const FakeTransport::Request& FakeTransport::last() const
{
    if (m_state->requests.empty()) {
        ADD_FAILURE() << "FakeTransport: no request was started";
        // Static, so the returned reference stays valid after the call.
        static const Request none;
        return none;
    }
    return m_state->requests.back();
}

size_t FakeTransport::pendingCount() const
{
    return std::count_if(m_state->requests.begin(), m_state->requests.end(),
        [](const Request& request) { return request.isPending(); });
}

std::optional<size_t> FakeTransport::oldestPending() const
{
    for (size_t i = 0; i < m_state->requests.size(); ++i) {
        if (m_state->requests[i].isPending())
            return i;
    }
    return std::nullopt;
}

std::optional<size_t> FakeTransport::latestPending() const
{
    // The test comes before the decrement, so the unsigned index stops at 0 and an empty list
    // skips the loop.
    for (size_t i = m_state->requests.size(); i-- > 0;) {
        if (m_state->requests[i].isPending())
            return i;
    }
    return std::nullopt;
}

bool FakeTransport::answer(std::optional<size_t> index, net::HttpResult result)
{
    if (!index || *index >= m_state->requests.size() || !m_state->requests[*index].isPending()) {
        ADD_FAILURE() << "FakeTransport: no pending request to answer"
                      << (index ? " at index " + std::to_string(*index) : std::string());
        return false;
    }
    Request& request = m_state->requests[*index];
    request.answered = true;
    // A limit of 0 means none. With a limit of 10, a body of 10 bytes passes, while one of 11 is
    // dropped and turned into an error with the status kept. A result that already carries an
    // error is left alone.
    if (request.maxBodyBytes > 0 && result.error == 0 && result.body.size() > request.maxBodyBytes) {
        result.body.clear();
        result.error = net::UrlError::DataLengthExceedsMaximum;
    }
    // The task holds the id and not the Request reference, which would dangle if a later request
    // made the list reallocate.
    std::weak_ptr<State> weak = m_state;
    net::TransferId id = request.id;
    base::RunLoop::main().post([weak, id, result = std::move(result)] {
        auto state = weak.lock();
        if (!state)
            return;
        auto it = state->completions.find(id);
        if (it == state->completions.end())
            return; // cancelled after the answer was given
        // The completion leaves the map before it runs, so it can start or cancel requests without
        // disturbing the entry in use. The locked state stays alive until it returns, even if it
        // destroys the transport.
        Completion completion = std::move(it->second);
        state->completions.erase(it);
        if (completion)
            completion(result);
    });
    return true;
}

bool FakeTransport::respond(int status, std::string body)
{
    return answer(oldestPending(), net::HttpResult { status, std::move(body), {}, 0 });
}

bool FakeTransport::respondLatest(int status, std::string body)
{
    return answer(latestPending(), net::HttpResult { status, std::move(body), {}, 0 });
}

bool FakeTransport::respondTo(size_t index, int status, std::string body)
{
    return answer(index, net::HttpResult { status, std::move(body), {}, 0 });
}

bool FakeTransport::fail(int code)
{
    return answer(oldestPending(), net::HttpResult { 0, {}, {}, code });
}

bool FakeTransport::failLatest(int code)
{
    return answer(latestPending(), net::HttpResult { 0, {}, {}, code });
}

bool FakeTransport::failAt(size_t index, int code)
{
    return answer(index, net::HttpResult { 0, {}, {}, code });
}

}
