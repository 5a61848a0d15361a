#pragma once

#include "demo-server/DemoLongTexts.h"
#include "demo-server/DemoStore.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

struct DemoRequest;

// A stand-in for the newspaper's API server on 127.0.0.1, for the program and end-to-end tests:
// the API's scripts where the client looks for them ("news.php", "user.php", "paper.php",
// "ask.php", "service.php" and "upload.php" under "/kavu/"; "ads.php", "active.php" and the topic
// vote "news.php?m=vote&act=save" at the root), the generated pictures under "/pictures/", the
// encoded videos under "/media/" (with byte ranges, for seeking), small web pages under "/web/", and "/quit", which stops it. A script asked for where it does not live
// gets HTTP 404 and a log line, so that a client on the wrong path shows at once. Each connection
// is served on a thread of its own, one API request at a time.
//
// Every API request must carry the common parameters made with the shared constants: one whose
// "session" or "token" does not match is refused with HTTP 403 and counted (refusedCount), so a
// wrong request frame shows at once. Multipart uploads carry no common parameters and are not
// checked. Switches make chosen operations answer with a gate or a fault; the faults can also be
// changed while the server runs, so that a client first stores good copies and then meets them:
//
//     DemoServer::Options options;
//     DemoServer::parseSwitch("news.php?m=detail=need_login", options.gates);
//     DemoServer server(options);
//     if (server.start()) ... server.baseUrl() ... server.stop();
//     server.setFault("paper.php?m=index", DemoServer::Fault::Flood);
class DemoServer {
public:
    enum class Fault {
        Broken, // 200 with a body cut off in the middle of its JSON
        ServerError, // 500
        Stall, // no answer for `stallSeconds` (or until the server stops), then 504
        Flood, // 200 with a reply far longer than any real one (DemoHostile::flood)
        Junk, // 200 with a reply whose entries are of the wrong kind or lack fields (DemoHostile::junk)
        LongTexts, // 200 with the reply's texts replaced by Options::longText (DemoLongTexts)
        Refused, // the connection closed without an answer
        Reset, // the connection reset (TCP RST) without an answer
        Redirect, // 302 to the same path on another host (127.0.0.2), which a client must not follow
        Drip, // 200 with the usual reply, one byte every `dripSeconds` (the request is served as usual)
    };

    struct Options {
        // 0 for any free port.
        int port { 0 };
        std::filesystem::path contentFolder { defaultContentFolder() };
        std::filesystem::path picturesFolder { defaultPicturesFolder() };
        std::filesystem::path mediaFolder { defaultMediaFolder() };
        // Operation ("news.php?m=detail", "news.php?m=comment&act=add", "user.php") -> the
        // "level" to answer with. "need_login" answers only requests of nobody logged in, and
        // "no_rights" only those of a reader without a real name in the profile, so that a
        // reader who logs in or completes the profile gets through; any other level always.
        std::map<std::string, std::string> gates;
        // Operation -> the fault it answers with; keyed as the gates are. See also setFault.
        std::map<std::string, Fault> faults;
        // How long a stalled request is held: longer than the client's 30 s time-out, so that
        // the client gives up first.
        double stallSeconds { 40.0 };
        // The text the "long" fault puts in place of the reply's texts.
        DemoLongTexts::Text longText;
        // How long a dripping reply waits before each of its bytes: each byte is progress, so a
        // client that only limits the time without progress is held for the whole reply.
        double dripSeconds { 10.0 };
        // Told one line for each request refused, not found, stalled or failed by a fault of the
        // connection (path and reason).
        std::function<void(const std::string&)> log;
    };

    // resources/demo of the source tree, and the pictures the build generated from it.
    static std::filesystem::path defaultContentFolder();
    static std::filesystem::path defaultPicturesFolder();
    // The videos the build encoded (tools/demo-server/DemoVideo.cpp).
    static std::filesystem::path defaultMediaFolder();

    // "PATH=LEVEL" into `gates`, and "PATH=broken|500|stall|flood|junk|long|refused|reset|redirect|drip"
    // into `faults`; the last "=" parts the operation from its value. False, changing nothing, for
    // a switch without both
    // parts or with an unknown fault.
    static bool parseSwitch(std::string_view text, std::map<std::string, std::string>& gates);
    static bool parseSwitch(std::string_view text, std::map<std::string, Fault>& faults);

    explicit DemoServer(Options options);
    ~DemoServer(); // stops the server
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Reads the content, binds 127.0.0.1 at the port and starts serving. False, with errorText,
    // when the content cannot be read or the port cannot be bound.
    [[nodiscard]] bool start();
    // Releases stalled requests, stops serving and waits for the server's threads. Safe to call
    // more than once, and from any thread but the server's own.
    void stop();
    // False once stopped, by stop() or by a request to "/quit".
    bool isRunning() const;
    // Makes the operation ("paper.php?m=index", a leading "/" or "/kavu/" left out) answer with
    // `fault` from its next request on, or as usual again with nullopt. Safe from any thread,
    // before the start or while the server runs; a request already answering keeps its fault.
    void setFault(const std::string& operation, std::optional<Fault> fault);

    int port() const;
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    // The share rewards asked for since the start, oldest first.
    std::vector<DemoStore::ShareReward> shareRewards() const;
    // The enrolments sent to "active.php?m=join" since the start, oldest first.
    std::vector<DemoStore::Enrolment> enrolments() const;
    // API requests refused for a wrong session or token since the start.
    int refusedCount() const { return m_refused; }
    const std::string& errorText() const { return m_errorText; }

private:
    struct State;
    // The fault of the request's operation, if any, read under m_faultsMutex.
    std::optional<Fault> faultFor(const DemoRequest& request) const;

    Options m_options;
    // Guards m_options.faults, which setFault changes while requests read it on their threads.
    mutable std::mutex m_faultsMutex;
    std::unique_ptr<State> m_state;
    std::atomic<int> m_refused { 0 };
    std::string m_errorText;
};

}
