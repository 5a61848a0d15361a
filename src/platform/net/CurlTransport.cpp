#include "platform/net/CurlTransport.h"

#include "platform/base/RunLoop.h"
#include "platform/net/Origin.h"
#include "platform/net/Reachability.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <pthread.h>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace net {

namespace {

std::once_flag g_curlInit;
bool g_curlReady = false;

// curl's results as the platform's URL-error codes:
//   CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY  CannotFindHost         -1003
//   CURLE_COULDNT_CONNECT                                   CannotConnectToHost    -1004
//   CURLE_OPERATION_TIMEDOUT                                TimedOut               -1001
//   CURLE_RECV_ERROR, CURLE_SEND_ERROR, CURLE_GOT_NOTHING,
//   CURLE_PARTIAL_FILE                                      NetworkConnectionLost  -1005
//   CURLE_WEIRD_SERVER_REPLY                                BadServerResponse      -1011
//   CURLE_ABORTED_BY_CALLBACK                               Cancelled              -999
//   CURLE_TOO_MANY_REDIRECTS                                TooManyRedirects       -1007
//   CURLE_FILESIZE_EXCEEDED                                 DataLengthExceedsMaximum -1103
//   anything else                                           Unknown                -1
// A host that cannot be found or reached while no network interface is up gives
// NotConnectedToInternet (-1009), as the platform reports an offline device.
int urlErrorFor(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Reachability::isReachable() ? UrlError::CannotFindHost : UrlError::NotConnectedToInternet;
    case CURLE_COULDNT_CONNECT:
        return Reachability::isReachable() ? UrlError::CannotConnectToHost : UrlError::NotConnectedToInternet;
    case CURLE_OPERATION_TIMEDOUT:
        return UrlError::TimedOut;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return UrlError::NetworkConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
        return UrlError::BadServerResponse;
    case CURLE_ABORTED_BY_CALLBACK:
        return UrlError::Cancelled;
    case CURLE_TOO_MANY_REDIRECTS:
        return UrlError::TooManyRedirects;
    case CURLE_FILESIZE_EXCEEDED:
        return UrlError::DataLengthExceedsMaximum;
    default:
        return UrlError::Unknown;
    }
}

bool isToken(std::string_view text)
{
    if (text.empty())
        return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c > 0x20 && c < 0x7f && std::string_view("()<>@,;:\\\"/[]?={}").find(char(c)) == std::string_view::npos;
    });
}

// A method or header that would break the request line or smuggle another header is refused.
bool isSendable(const HttpRequest& request)
{
    if (!isToken(request.method))
        return false;
    for (const auto& [name, value] : request.headers) {
        if (!isToken(name) || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return false;
    }
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}

namespace {

std::atomic<uint64_t> g_bufferedBytes { 0 };

// The bytes of an answer body held while it arrives, counted into g_bufferedBytes until the
// exchange is over.
class BufferedCount {
public:
    BufferedCount() = default;
    BufferedCount(BufferedCount&& other) noexcept : m_bytes(std::exchange(other.m_bytes, 0)) { }
    BufferedCount& operator=(BufferedCount&& other) noexcept
    {
        release();
        m_bytes = std::exchange(other.m_bytes, 0);
        return *this;
    }
    ~BufferedCount() { release(); }
    void add(size_t bytes)
    {
        m_bytes += bytes;
        g_bufferedBytes += bytes;
    }

private:
    void release() { g_bufferedBytes -= std::exchange(m_bytes, 0); }
    uint64_t m_bytes { 0 };
};

// What curl's callbacks of one exchange read and fill.
struct Reception {
    CURL* easy = nullptr;
    std::string url; // the first address
    size_t maxBodyBytes = 0;
    Redirects redirects = Redirects::Any;
    std::optional<Origin> origin; // of the first address
    int answerStatus = 0; // of the answer whose headers are arriving
    std::string body;
    BufferedCount buffered;
    std::vector<std::pair<std::string, std::string>> headers;
    // A NoProgress time-out: the seconds allowed without a byte moving, 0 for none, and when the
    // count of bytes sent and received last changed.
    double stallSeconds = 0;
    curl_off_t moved = -1;
    std::chrono::steady_clock::time_point lastMove;
    // Why this side cut the exchange short, when it did.
    bool tooLarge = false;
    bool redirectRefused = false;
    bool stalled = false;
};

// The body of an exchange with a file in it: `head`, the file's bytes, `tail`, handed to curl
// as it asks, and wound back when a redirect sends the body again.
struct Sending {
    std::string_view head;
    std::string_view tail;
    std::unique_ptr<FILE, int (*)(FILE*)> file { nullptr, &std::fclose };
    uint64_t fileSize = 0;
    uint64_t offset = 0; // into the whole body
    bool fileFailed = false; // the file ended early or could not be read

    uint64_t size() const { return head.size() + fileSize + tail.size(); }
    bool open(const HttpRequest& request)
    {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(*request.bodyFile, error);
        if (error)
            return false;
        file.reset(std::fopen(request.bodyFile->c_str(), "rb"));
        if (!file)
            return false;
        head = request.body;
        tail = request.bodyTail;
        fileSize = bytes;
        return true;
    }
};

}

struct CurlTransport::Transfer {
    TransferId id = 0;
    HttpRequest request;
    std::optional<std::string> proxy;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    Reception received;
    Sending sending;
};

struct CurlTransport::State {
    struct Waiting {
        Completion completion; // created, called and destroyed on the main thread
        std::weak_ptr<base::RunLoop> loop; // a loop replaced and gone since receives nothing
    };

    std::mutex mutex;
    // Transfers whose completion may still be called; cancel removes them.
    std::unordered_map<TransferId, Waiting> waiting;
    std::vector<std::unique_ptr<Transfer>> toBegin;
    std::vector<TransferId> toDrop;
    std::optional<std::string> proxy;
    TransferId nextId = 1;
    bool stopping = false;

    // Posts the outcome of `id` to its loop, unless it was cancelled. A transfer that is no longer
    // waiting is never posted, so a loop whose transfers were all cancelled receives nothing more.
    void deliver(const std::shared_ptr<State>& self, TransferId id, HttpResult result)
    {
        std::lock_guard lock(mutex);
        auto it = waiting.find(id);
        if (it == waiting.end() || stopping)
            return;
        auto loop = it->second.loop.lock();
        if (!loop)
            return;
        loop->post([self, id, result = std::move(result)] {
            Completion completion;
            {
                std::lock_guard lock(self->mutex);
                auto found = self->waiting.find(id);
                if (found == self->waiting.end())
                    return; // cancelled after the outcome was posted
                completion = std::move(found->second.completion);
                self->waiting.erase(found);
            }
            if (completion)
                completion(result);
        });
    }
};

struct CurlTransport::Curl {
    CURLM* multi = nullptr;
    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user)
    {
        static_cast<Curl*>(user)->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user)
    {
        static_cast<Curl*>(user)->locks[data].unlock();
    }
};

namespace {

// Returning less than it was given makes curl end the exchange (CURLE_WRITE_ERROR).
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Reception*>(user);
    const size_t bytes = size * count;
    if (transfer.maxBodyBytes > 0 && bytes > transfer.maxBodyBytes - std::min(transfer.maxBodyBytes, transfer.body.size())) {
        transfer.tooLarge = true;
        transfer.body.clear();
        return 0;
    }
    transfer.body.append(data, bytes);
    transfer.buffered.add(bytes);
    return bytes;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Whether a redirect of `transfer` to `location` may be followed under its policy.
bool redirectAllowed(Reception& transfer, std::string_view location)
{
    if (transfer.redirects == Redirects::Any)
        return true;
    char* current = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &current);
    auto target = Origin::resolve(current ? current : transfer.url, location);
    auto origin = target ? Origin::of(*target) : std::nullopt;
    return origin && transfer.origin && *origin == *transfer.origin;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Reception*>(user);
    auto& headers = transfer.headers;
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new answer begins (after a redirect or an interim 1xx): keep only the final one's.
        headers.clear();
        // "HTTP/1.1 307 Temporary Redirect"
        const size_t space = line.find(' ');
        transfer.answerStatus = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        std::string_view name = line.substr(0, colon);
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        // curl follows the "Location" of a 3xx answer other than 304 once its headers are in:
        // refusing it here ends the exchange before the next request goes out.
        const bool redirect = transfer.answerStatus >= 300 && transfer.answerStatus <= 399 && transfer.answerStatus != 304;
        if (redirect && equalsIgnoringCase(name, "Location") && !redirectAllowed(transfer, trimmed(value))) {
            transfer.redirectRefused = true;
            return 0;
        }
        headers.emplace_back(std::string(name), std::string(value));
    }
    return size * count;
}

size_t onSend(char* buffer, size_t size, size_t count, void* user)
{
    auto& sending = *static_cast<Sending*>(user);
    const size_t room = size * count;
    const uint64_t fileEnd = sending.head.size() + sending.fileSize;
    size_t written = 0;
    while (written < room && sending.offset < sending.size()) {
        size_t n = 0;
        if (sending.offset < sending.head.size()) {
            n = std::min<uint64_t>(room - written, sending.head.size() - sending.offset);
            std::memcpy(buffer + written, sending.head.data() + sending.offset, n);
        } else if (sending.offset < fileEnd) {
            n = std::fread(buffer + written, 1, std::min<uint64_t>(room - written, fileEnd - sending.offset), sending.file.get());
            if (n == 0) { // shorter than it was when the exchange began
                sending.fileFailed = true;
                return CURL_READFUNC_ABORT;
            }
        } else {
            n = std::min<uint64_t>(room - written, sending.size() - sending.offset);
            std::memcpy(buffer + written, sending.tail.data() + (sending.offset - fileEnd), n);
        }
        written += n;
        sending.offset += n;
    }
    return written;
}

int onSeek(void* user, curl_off_t offset, int origin)
{
    auto& sending = *static_cast<Sending*>(user);
    if (origin != SEEK_SET || offset < 0 || uint64_t(offset) > sending.size())
        return CURL_SEEKFUNC_FAIL;
    sending.offset = uint64_t(offset);
    const uint64_t inFile = std::clamp<uint64_t>(sending.offset, sending.head.size(), sending.head.size() + sending.fileSize) - sending.head.size();
    return fseeko(sending.file.get(), off_t(inFile), SEEK_SET) == 0 ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

// Called often while bytes move and about once a second while none do.
int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    auto& transfer = *static_cast<Reception*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (received + sent != transfer.moved) {
        transfer.moved = received + sent;
        transfer.lastMove = now;
        return 0;
    }
    if (now - transfer.lastMove < std::chrono::duration<double>(transfer.stallSeconds))
        return 0;
    transfer.stalled = true;
    return 1;
}

}

CurlTransport::CurlTransport()
    : m_state(std::make_shared<State>())
    , m_curl(std::make_unique<Curl>())
{
    std::call_once(g_curlInit, [] { g_curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    if (!g_curlReady)
        return;
    m_curl->multi = curl_multi_init();
    m_curl->share = curl_share_init();
    if (!m_curl->multi || !m_curl->share)
        return;
    curl_share_setopt(m_curl->share, CURLSHOPT_LOCKFUNC, &Curl::lock);
    curl_share_setopt(m_curl->share, CURLSHOPT_UNLOCKFUNC, &Curl::unlock);
    curl_share_setopt(m_curl->share, CURLSHOPT_USERDATA, m_curl.get());
    curl_share_setopt(m_curl->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    m_thread = std::thread([this] { runNetwork(); });
}

CurlTransport::~CurlTransport()
{
    std::unordered_map<TransferId, State::Waiting> dropped;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
        dropped.swap(m_state->waiting);
    }
    if (m_thread.joinable()) {
        curl_multi_wakeup(m_curl->multi);
        m_thread.join();
    }
    m_state->toBegin.clear();
    dropped.clear(); // completions go away on this thread, outside the lock
    if (m_curl->multi)
        curl_multi_cleanup(m_curl->multi);
    if (m_curl->share)
        curl_share_cleanup(m_curl->share);
}

TransferId CurlTransport::start(HttpRequest request, Completion completion)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    TransferId id;
    bool running = m_thread.joinable();
    {
        std::lock_guard lock(m_state->mutex);
        id = m_state->nextId++;
        transfer->id = id;
        transfer->proxy = m_state->proxy;
        m_state->waiting.emplace(id, State::Waiting { std::move(completion), base::RunLoop::mainShared() });
        if (running)
            m_state->toBegin.push_back(std::move(transfer));
    }
    if (running) {
        curl_multi_wakeup(m_curl->multi);
    } else {
        // curl could not be set up: every transfer fails, later, like any other failure.
        HttpResult failure;
        failure.error = UrlError::Unknown;
        m_state->deliver(m_state, id, std::move(failure));
    }
    return id;
}

HttpResult CurlTransport::sendAndWait(const HttpRequest& request)
{
    HttpResult failure;
    failure.error = UrlError::Unknown;
    if (!g_curlReady || !m_curl->share)
        return failure;
    Transfer transfer;
    {
        std::lock_guard lock(m_state->mutex);
        transfer.proxy = m_state->proxy;
    }
    if (!prepare(transfer, request)) {
        freeHandles(transfer);
        return failure;
    }

    // A peer that closes its end must not raise SIGPIPE on this thread either: it is blocked
    // for the exchange, and one raised meanwhile is taken before the mask is put back.
    sigset_t pipe;
    sigset_t previous;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &previous);
    CURLcode code = curl_easy_perform(transfer.easy);
    if (!sigismember(&previous, SIGPIPE)) {
        const timespec none {};
        while (sigtimedwait(&pipe, nullptr, &none) == SIGPIPE) { }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }

    HttpResult result = outcome(transfer, code);
    freeHandles(transfer);
    return result;
}

void CurlTransport::cancel(TransferId id)
{
    Completion dropped;
    {
        std::lock_guard lock(m_state->mutex);
        auto it = m_state->waiting.find(id);
        if (it == m_state->waiting.end())
            return;
        dropped = std::move(it->second.completion);
        m_state->waiting.erase(it);
        m_state->toDrop.push_back(id);
    }
    if (m_thread.joinable())
        curl_multi_wakeup(m_curl->multi);
}

void CurlTransport::clearCookies()
{
    if (!m_curl->share)
        return;
    // A handle attached to the share reaches the shared store; the share's lock keeps this safe
    // against the network thread.
    CURL* easy = curl_easy_init();
    if (!easy)
        return;
    curl_easy_setopt(easy, CURLOPT_SHARE, m_curl->share);
    curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
    curl_easy_cleanup(easy);
}

void CurlTransport::setProxy(std::optional<std::string> proxy)
{
    if (proxy && proxy->empty())
        proxy.reset();
    std::lock_guard lock(m_state->mutex);
    m_state->proxy = std::move(proxy);
}

void CurlTransport::runNetwork()
{
    // A peer that closes its end must not raise SIGPIPE. Blocking it here covers this thread and
    // the resolver threads curl starts from it, without touching the process's disposition.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    for (;;) {
        std::vector<std::unique_ptr<Transfer>> toBegin;
        std::vector<TransferId> toDrop;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->stopping)
                break;
            toBegin.swap(m_state->toBegin);
            toDrop.swap(m_state->toDrop);
        }
        for (auto& transfer : toBegin)
            begin(std::move(transfer));
        for (TransferId id : toDrop)
            drop(id);

        int active = 0;
        curl_multi_perform(m_curl->multi, &active);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_curl->multi, &queued)) {
            if (message->msg == CURLMSG_DONE)
                finish(message->easy_handle, message->data.result);
        }
        // Returns early for curl's own deadlines, socket activity and curl_multi_wakeup. While
        // transfers run it looks again each second; with none, only a wake-up (new work, a drop,
        // the end) ends the wait, so that the thread sleeps while the app rests.
        curl_multi_poll(m_curl->multi, nullptr, 0, active > 0 ? 1000 : std::numeric_limits<int>::max(), nullptr);
    }

    for (auto& [id, transfer] : m_running)
        releaseTransfer(*transfer);
    m_running.clear();
}

bool CurlTransport::prepare(Transfer& transfer, const HttpRequest& request)
{
    if (!isSendable(request))
        return false;
    CURL* easy = curl_easy_init();
    if (!easy)
        return false;
    transfer.easy = easy;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
    if (request.timeoutKind == TimeoutKind::NoProgress) {
        // The connection has the same time to open; then the progress callback watches.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMilliseconds(request));
        transfer.received.stallSeconds = resolvedTimeout(request.timeout);
        transfer.received.lastMove = std::chrono::steady_clock::now();
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, static_cast<void*>(&transfer.received));
        if (request.wholeLimit > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(request.wholeLimit));
    } else {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMilliseconds(request));
    }
    // An empty proxy also keeps curl from taking one from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, transfer.proxy ? transfer.proxy->c_str() : "");
    curl_easy_setopt(easy, CURLOPT_SHARE, m_curl->share);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, ""); // cookie engine on, nothing loaded

    if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (request.bodyFile) {
            if (!transfer.sending.open(request))
                return false;
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.sending.size()));
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &onSend);
            curl_easy_setopt(easy, CURLOPT_READDATA, static_cast<void*>(&transfer.sending));
            curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &onSeek);
            curl_easy_setopt(easy, CURLOPT_SEEKDATA, static_cast<void*>(&transfer.sending));
        } else if (request.method == "POST" || !request.body.empty()) {
            // The size first, so bodies with zero bytes in them are sent whole.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        }
        if (request.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    bool hasExpect = false;
    for (const auto& [name, value] : request.headers) {
        hasExpect = hasExpect || equalsIgnoringCase(name, "Expect");
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
    }
    if (!hasExpect) // no "Expect: 100-continue" round trip before larger bodies
        transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);

    transfer.received.easy = easy;
    transfer.received.url = request.url;
    transfer.received.maxBodyBytes = request.maxBodyBytes;
    transfer.received.redirects = request.redirects;
    transfer.received.origin = Origin::of(request.url);
    if (request.maxBodyBytes > 0) // an announced length over the limit fails before the body comes
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(&transfer.received));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, static_cast<void*>(&transfer.received));
    curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&transfer));
    return true;
}

long CurlTransport::timeoutMilliseconds(const HttpRequest& request)
{
    return milliseconds(resolvedTimeout(request.timeout));
}

long CurlTransport::milliseconds(double seconds)
{
    constexpr double longest = 7 * 24 * 3600.0; // keeps the milliseconds within a long
    long milliseconds = std::lround(std::min(seconds, longest) * 1000.0);
    return std::max(1L, milliseconds); // 0 would be no time-out at all
}

HttpResult CurlTransport::outcome(Transfer& transfer, int curlCode)
{
    HttpResult result;
    if (transfer.received.redirectRefused) {
        result.error = UrlError::BadServerResponse;
    } else if (transfer.received.tooLarge) {
        result.error = UrlError::DataLengthExceedsMaximum;
    } else if (transfer.received.stalled) {
        result.error = UrlError::TimedOut;
    } else if (transfer.sending.fileFailed) {
        result.error = UrlError::Unknown;
    } else if (curlCode == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        result.status = static_cast<int>(status);
        result.body = std::move(transfer.received.body);
        result.headers = std::move(transfer.received.headers);
    } else {
        result.error = urlErrorFor(static_cast<CURLcode>(curlCode));
    }
    return result;
}

void CurlTransport::begin(std::unique_ptr<Transfer> transfer)
{
    HttpResult failure;
    failure.error = UrlError::Unknown;
    if (!prepare(*transfer, transfer->request)) {
        freeHandles(*transfer);
        m_state->deliver(m_state, transfer->id, std::move(failure));
        return;
    }
    if (curl_multi_add_handle(m_curl->multi, transfer->easy) != CURLM_OK) {
        freeHandles(*transfer);
        m_state->deliver(m_state, transfer->id, std::move(failure));
        return;
    }
    TransferId id = transfer->id;
    m_running.emplace(id, std::move(transfer));
}

void CurlTransport::finish(void* easy, int curlCode)
{
    char* priv = nullptr;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_PRIVATE, &priv);
    auto* found = reinterpret_cast<Transfer*>(priv);
    auto it = found ? m_running.find(found->id) : m_running.end();
    if (it == m_running.end())
        return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    m_running.erase(it);

    HttpResult result = outcome(*transfer, curlCode);
    releaseTransfer(*transfer);
    m_state->deliver(m_state, transfer->id, std::move(result));
}

void CurlTransport::drop(TransferId id)
{
    auto it = m_running.find(id);
    if (it == m_running.end())
        return; // finished already, or never began
    releaseTransfer(*it->second);
    m_running.erase(it);
}

void CurlTransport::releaseTransfer(Transfer& transfer)
{
    if (transfer.easy)
        curl_multi_remove_handle(m_curl->multi, transfer.easy);
    freeHandles(transfer);
}

void CurlTransport::freeHandles(Transfer& transfer)
{
    if (transfer.easy) {
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    curl_slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
    transfer.sending.file.reset();
}

uint64_t HttpTransport::bufferedBytes()
{
    return g_bufferedBytes.load();
}

}
