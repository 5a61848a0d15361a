#pragma once

#include "platform/net/HttpTransport.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace net {

// The real transport: libcurl's multi interface on a network thread of its own.
//
// The network thread owns the multi handle and every easy handle; it waits in curl_multi_poll
// and is woken with curl_multi_wakeup when a transfer is started or cancelled. Each outcome is
// posted to the run loop that was the main loop when its transfer started. Sockets therefore run
// in real time even when the main loop reads a manual clock.
//
// All transfers share one cookie store (a curl share handle), follow up to 16 redirects (a longer
// chain, such as a loop, fails with UrlError::TooManyRedirects) and speak only HTTP and HTTPS.
// A request's redirect policy and body limit (HttpRequest) are checked on the network thread as
// the headers arrive: a redirect it refuses ends the exchange before the next request is sent,
// and a body over the limit ends it as soon as it is announced or received.
// Every exchange has a time-out (resolvedTimeout): for the whole exchange, or, for a NoProgress
// one, for the connection and then for every stretch without a byte moving (checked about once a
// second), and for the whole exchange too when it has a wholeLimit. A body with a file in it is
// read from the file as curl sends it.
// Destroying the transport stops its thread and drops every transfer that has not delivered yet:
// their completions are never called.
//
// `sendAndWait` runs its exchange on the calling thread with an easy handle of its own, set up
// as the network thread sets up its transfers and attached to the same share handle.
class CurlTransport final : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    TransferId start(HttpRequest request, Completion completion) override;
    HttpResult sendAndWait(const HttpRequest& request) override;
    void cancel(TransferId id) override;
    void clearCookies() override;
    void setProxy(std::optional<std::string> proxy) override;

    // The time-out curl is given for the request (resolvedTimeout, at least 1 ms): for the whole
    // exchange, or for the connection of a NoProgress one.
    static long timeoutMilliseconds(const HttpRequest& request);
    // Seconds as curl's milliseconds: at least 1 (0 would be no time-out), at most a week.
    static long milliseconds(double seconds);

private:
    struct Transfer; // a running exchange; network thread only
    struct State;    // what the main thread, the network thread and posted outcomes share
    struct Curl;     // multi and share handles, and the share's locks

    void runNetwork();
    void begin(std::unique_ptr<Transfer> transfer);
    void finish(void* easy, int curlCode);
    void drop(TransferId id);
    void releaseTransfer(Transfer& transfer);
    // Makes the easy handle that sends `request` (which must outlive it) into `transfer`; false
    // when the request cannot be sent or no handle could be made.
    bool prepare(Transfer& transfer, const HttpRequest& request);
    // The answer the finished handle holds, or the failure for `curlCode`.
    static HttpResult outcome(Transfer& transfer, int curlCode);
    // Frees the easy handle and its header list; the handle is in no multi handle.
    static void freeHandles(Transfer& transfer);

    std::shared_ptr<State> m_state;
    std::unique_ptr<Curl> m_curl;
    std::map<TransferId, std::unique_ptr<Transfer>> m_running; // network thread only
    std::thread m_thread;
};

}
