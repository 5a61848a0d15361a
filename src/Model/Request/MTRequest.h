#pragma once

#include "Model/Request/ApiConfig.h"
#include "Model/Request/MTRequestDelegate.h"
#include "platform/base/WhileAlive.h"
#include "platform/net/HttpTransport.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The general request: a form POST, a GET or a single-file multipart upload, whose raw reply
// body goes to its reply handlers (or to the delegate), which parse it.
//
// A new request already holds the common parameters (SystemUtils::deviceInfo, then
// RequestParams::moreInfo).
// Requests are made with std::make_shared, configured, sent once and dropped: a transfer that
// runs holds its request until the answer or the failure has been delivered, while the weak
// delegate never keeps the caller alive; a caller that is gone hears nothing.
class MTRequest : public std::enable_shared_from_this<MTRequest> {
public:
    using Params = std::map<std::string, std::string>;

    // Separates the parts of an upload body.
    static constexpr std::string_view kBoundary = "****************zO7hD4wX7nP5zM9";
    static_assert(kBoundary.size() == 31);

    MTRequest();
    MTRequest(const MTRequest&) = delete;
    MTRequest& operator=(const MTRequest&) = delete;

    // Hears the outcome when no reply handlers are set.
    std::weak_ptr<MTRequestDelegate> delegate;

    // The closures that hear how the request ended, each run only while `owner` lives:
    // `finished` with the whole reply body, whatever the HTTP status (the owner parses it), and
    // `failed` with the platform URL-error code. They take the delegate's place.
    template <class Owner>
    void setReplyHandlers(const std::shared_ptr<Owner>& owner,
        std::type_identity_t<std::function<void(Owner&, const std::string& data)>> finished,
        std::type_identity_t<std::function<void(Owner&, int error)>> failed = {})
    {
        m_finished = base::whileAlive<Owner, const std::string&>(owner, std::move(finished));
        m_failed = base::whileAlive<Owner, int>(owner, std::move(failed));
        m_hasHandlers = true;
    }
    // Forgets the reply handlers and the delegate: a reply still under way is then heard by
    // nobody (a caller that replaces its request ignores the old one's late reply).
    void ignoreReply();
    // "POST" or "GET"; any other method is sent to `URL` as it stands, without a body.
    std::string method = "GET";
    // The full address, possibly with a query already in it.
    std::string URL;
    // Seconds for the whole exchange; for an upload, the longest stretch without progress, so
    // that a large file on a slow network is not cut short while it moves. An upload also has a
    // limit on the whole exchange, uploadLimit of the bytes it sends, so that an answer that
    // keeps dripping does not hold it open for ever.
    double timeoutInterval = 30.0;
    // The longest reply body taken (ApiConfig's limit of the reply's kind): a longer one fails
    // with -1103 before any handler reads a byte of it. The printed paper's index and the area
    // lists, read on the background queue, take the transport's ApiConfig::maxReplyBytes.
    size_t replyLimit = ApiConfig::maxReplyBytes;

    // The slowest uplink an upload is given time for (about 128 kbit/s, a weak mobile signal),
    // and the time it has besides for the connection and the server's answer.
    static constexpr double kSlowUploadBytesPerSecond = 16 * 1024;
    static constexpr double kUploadBaseSeconds = 60;
    // The whole-exchange limit of an upload of `bytes`: kUploadBaseSeconds plus the time the
    // bytes take at kSlowUploadBytesPerSecond.
    static double uploadLimit(uint64_t bytes);
    // Send `imageData` (or `uploadFile`) as a multipart upload instead of the form; `params` then
    // stay at home (upload addresses carry the user in their query).
    bool uploadImage = false;
    // The file to upload: a JPEG picture or a movie.
    std::string imageData;
    // A file on disk to upload in place of `imageData`, read as it is sent rather than held in
    // memory (a movie). One that cannot be read fails the request.
    std::optional<std::filesystem::path> uploadFile;
    // The form field name of the file part ("file", "file[]", "uppic", "upvideo").
    std::string uploadName;
    // 0 picture (".jpg"), 1 video (".mov"); the part type is "image/jpeg" either way.
    int32_t mediaType = 0;
    // Adds the instant-messaging service's "appKey" and "appSecret" headers to a form POST.
    bool rongCloud = false;
    // Appends the active user's "chash" (upload hash) and "uid" fields after the file part.
    bool postBar = false;

    // The fields that will be sent, sorted by name.
    const Params& params() const { return m_params; }
    // Stores `value` under `key`, replacing a common parameter of that name; no value stores "".
    void setParam_forKey(const std::optional<std::string>& value, const std::string& key);
    // setParam_forKey for every entry.
    void paramsFromDictionary(const Params& dictionary);
    // Removes "auth" from the fields.
    void unLoginParam();
    // Removes every field, the common parameters included, for a request to another party's
    // API, which must not learn who the reader is.
    void removeAllParams() { m_params.clear(); }

    // The address a GET goes to: `URL`, then "?" (or "&" when `URL` already holds a query) and
    // the form text. Other methods go to `URL` itself.
    std::string serializeURL() const;
    // The fields in name order, form-encoded (net::FormBody).
    std::string formText() const;
    // The upload body for a file named after `secondsSince1970`: the head, `imageData`, the tail.
    std::string multipartBody(int32_t secondsSince1970) const;
    // What comes before the file's bytes in the upload body, and what follows them.
    std::string multipartHead(int32_t secondsSince1970) const;
    std::string multipartTail() const;

    // Builds the request from the fields and starts it on the shared transport. The reply
    // handlers (or the delegate) hear the outcome later, on the main loop, never inside this call.
    // Like every API request it follows redirects only on the same scheme, host and port (another
    // fails with -1011, the form never reaching the other address), and a reply body over
    // `replyLimit` fails with -1103 before any handler reads a byte of it.
    void sendAsynchRequest();
    // Sends the request and blocks the calling thread until it ends (the transport's
    // sendAndWait): the reply body whatever its status, or nothing when the transfer failed or
    // outlasted `timeoutInterval`. The delegate hears nothing, and the main loop does not run
    // meanwhile.
    std::optional<std::string> sendSynchRequest();
    // When `URL` is on the API server and that server cannot be reached (a connection does not
    // open within a few seconds), puts ApiConfig::fallbackServer in place of the server's address.
    // Blocks while it tries.
    void checkDomainAction();

private:
    net::HttpRequest buildRequest() const;
    void transferEnded(const net::HttpResult& result);

    Params m_params;
    bool m_hasHandlers = false;
    std::function<void(const std::string&)> m_finished;
    std::function<void(int)> m_failed;
};
