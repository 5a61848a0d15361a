#pragma once

// One HTTP exchange in, one outcome out.
//
// A transport takes a request and later calls its completion exactly once on the main run loop
// (the loop that was `base::RunLoop::main()` when the request started): either with an answer —
// an HTTP status, any status including 404 and 500, with its body — or with a failure carrying a
// platform URL-error code. The completion never runs inside `start`, and never after `cancel`.
// All calls are made on the main thread.
//
// `sendAndWait` is the blocking form of the same exchange: the outcome is returned on the calling
// thread and nothing is posted to any loop, so the loop's due work waits until the call is over.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

// The platform's URL-error codes, as the callers compare them.
namespace UrlError {
inline constexpr int NotConnectedToInternet = -1009;
inline constexpr int TimedOut = -1001;
inline constexpr int CannotFindHost = -1003;
inline constexpr int CannotConnectToHost = -1004;
inline constexpr int NetworkConnectionLost = -1005;
inline constexpr int Cancelled = -999;
inline constexpr int BadServerResponse = -1011;
inline constexpr int TooManyRedirects = -1007;
inline constexpr int DataLengthExceedsMaximum = -1103;
inline constexpr int Unknown = -1;
}

inline constexpr double defaultTimeout = 30.0; // seconds

// Which redirects an exchange follows.
enum class Redirects {
    Any, // to any http or https address
    // Only to the same scheme, host and port as the request's address; a redirect elsewhere ends
    // the exchange with UrlError::BadServerResponse, and nothing is sent to the other address.
    SameOrigin,
};

// What an exchange's time-out measures.
enum class TimeoutKind {
    WholeExchange,
    // The longest stretch in which no byte is sent or received: an upload takes as long as its
    // file needs while it keeps moving, and a stalled one still ends.
    NoProgress,
};

struct HttpRequest {
    std::string method = "GET";
    std::string url; // full address, query included
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; // bytes; sent as is
    // A file whose bytes follow `body`, read from disk as they are sent (the file is never held
    // in memory), then `bodyTail`: a multipart upload of a large file. A file that cannot be read
    // whole ends the exchange with UrlError::Unknown. Only for methods that send a body.
    std::optional<std::filesystem::path> bodyFile;
    std::string bodyTail;
    // Seconds; 0, below 0 or NaN mean the default (see resolvedTimeout).
    double timeout = defaultTimeout;
    TimeoutKind timeoutKind = TimeoutKind::WholeExchange;
    // For a NoProgress exchange, seconds the whole exchange may take as well, however it moves
    // (an answer that drips a byte at a time ends too); 0 or less for no such limit. An exchange
    // that outlasts it ends with UrlError::TimedOut.
    double wholeLimit = 0;
    // The largest answer body taken, in bytes; a longer one (announced or received) ends the
    // exchange with UrlError::DataLengthExceedsMaximum as soon as it is seen. 0: no limit.
    size_t maxBodyBytes = 0;
    Redirects redirects = Redirects::Any;
};

// The time-out an exchange runs with: `timeout`, or defaultTimeout when it is 0, below 0 or NaN,
// so that every exchange ends even when the server never answers.
double resolvedTimeout(double timeout);

// Exactly one of: an answer (`error` 0, `status` and `body` set) or a failure (`error` is a
// UrlError code, `status` 0, no body).
struct HttpResult {
    int status = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // of the final answer, in order
    int error = 0;
    bool ok() const { return error == 0; }
};

using TransferId = uint64_t; // never 0

class HttpTransport {
public:
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~HttpTransport() = default;

    virtual TransferId start(HttpRequest request, Completion completion) = 0;
    // Sends the request and blocks until it ends: the outcome `start` would deliver, with
    // UrlError::TimedOut when the exchange outlasts the request's time-out. It shares the cookie
    // store and the proxy of the transfers started with `start`, and cannot be cancelled.
    virtual HttpResult sendAndWait(const HttpRequest& request) = 0;
    // The completion of `id` will not be called (also when its outcome is already on the way).
    // Unknown or finished ids are ignored.
    virtual void cancel(TransferId id) = 0;

    // Empties the one cookie store shared by every transfer.
    virtual void clearCookies() = 0;
    // Sends every transfer started from now on through `proxy` ("http://host:port"), or directly
    // when empty.
    virtual void setProxy(std::optional<std::string> proxy) = 0;

    // The transport of the process context: a CurlTransport made on first use, unless one was
    // installed in the context (tests install a fake).
    static HttpTransport& shared();
    // The same transport, for holders that must keep it while their transfers are on the way,
    // even when the context's transport is replaced meanwhile.
    static std::shared_ptr<HttpTransport> sharedTransport();
    // The bytes of answer bodies the network transports hold while they arrive, for the memory
    // figures.
    static uint64_t bufferedBytes();
};

}
