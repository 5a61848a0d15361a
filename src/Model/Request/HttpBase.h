#pragma once

#include "Model/Request/HttpGetDataDelegate.h"
#include "platform/base/WhileAlive.h"
#include "platform/net/HttpTransport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The base of every form request: posts a map of fields to `url` through the shared HTTP
// transport and hands the reply body to `handleResult`, which each subclass overrides to parse
// its kind of reply and end with one `endCode_Err`, heard by the reply handlers (or the delegate).
//
// Requests are made with std::make_shared. A started transfer holds its request until it ends,
// so a screen may drop the request while it runs; the delegate is not owned, and one that is
// gone is simply not called.
class HttpBase : public std::enable_shared_from_this<HttpBase> {
public:
    // Text of a failure because the device is offline (code -1009).
    static constexpr const char* kNoConnectionText = "抱歉，无法与服务端连接";
    // Text of every other failure, and of a reply that cannot be read.
    static constexpr const char* kRequestFailedText = "数据请求失败";

    HttpBase() = default;
    virtual ~HttpBase() = default;
    HttpBase(const HttpBase&) = delete;
    HttpBase& operator=(const HttpBase&) = delete;

    // The full address: server, "/kavu/", script and query.
    std::string url;
    // Hears the outcome when no reply handlers are set.
    std::weak_ptr<HttpGetDataDelegate> delegate;

    // The closures that hear the outcome, each run with the request only while `owner` lives:
    // `finished` once the reply was parsed, `failed` when the transfer or the reply failed (see
    // `resultCode` and `errorMsg`). They take the delegate's place.
    template <class Owner>
    void setReplyHandlers(const std::shared_ptr<Owner>& owner,
        std::type_identity_t<std::function<void(Owner&, HttpBase& request)>> finished,
        std::type_identity_t<std::function<void(Owner&, HttpBase& request)>> failed = {})
    {
        m_finished = base::whileAlive<Owner, HttpBase&>(owner, std::move(finished));
        m_failed = base::whileAlive<Owner, HttpBase&>(owner, std::move(failed));
        m_hasHandlers = true;
    }
    // 0 after success, otherwise the failure's code.
    int32_t resultCode = 0;
    // The text of the last failure; a success leaves it as it was.
    std::string errorMsg;
    // A list cursor kept by the news-list parser for its screen; unused here.
    int32_t ctime = 0;
    // Carried for subclasses; form requests send none of them.
    std::string postXml;
    std::vector<uint8_t> postData;
    uint64_t timeOut = 0;
    std::map<std::string, std::string> responseHeaders;

    // Posts `params` form-encoded to `url` (30 s time-out). Without a url nothing happens. A
    // redirect is followed only on the same scheme, host and port (another ends the request with
    // -1011), and a reply body over replyLimit() ends it with -1103; both fail with
    // kRequestFailedText, as an unreadable reply does, before anything is parsed or stored.
    void startAFAsynHttpFormData(const std::map<std::string, std::string>& params);
    // Receives the body of a 2xx reply (possibly empty). Does nothing here.
    virtual void handleResult(const std::string& body);
    // The longest reply body the request takes: ApiConfig::maxReplyBytes, less for a request
    // whose replies are short by nature. A longer one fails as the limit above says.
    virtual size_t replyLimit() const;
    // True for a kind whose replies can be long enough that reading them as JSON would hold the
    // main loop (lists, topics, comments, articles): its 2xx reply is parsed on the background
    // queue, and handleReply gets it on the main loop in a later turn, in the order the replies
    // came. A request stopped meanwhile hears nothing.
    virtual bool readsReplyAside() const { return false; }
    // The reply of a kind that reads it aside: the body and its JSON object (nullopt when the
    // body is not one). Its handleResult parses on the spot and ends here too. Does nothing here.
    virtual void handleReply(const std::string& body, std::optional<nlohmann::json> reply);
    // Reports the outcome: code 0 sends getdataDidFinished, any other code sets `errorMsg` and
    // `resultCode` and sends getdataDidFailed.
    void endCode_Err(int32_t code, const std::string& text);
    // Clears the delegate and the reply handlers and cancels every running transfer; nothing is
    // reported afterwards.
    // A later start works as usual.
    void stopAsynHttp();
    // Records a header in the table (a second value for a name replaces the first). Form
    // requests do not send the table.
    void addHeader_Value(const std::string& name, const std::string& value);
    const std::map<std::string, std::string>& headers() const { return m_headers; }

private:
    void transferEnded(net::TransferId id, const net::HttpResult& result);
    void readAside(net::TransferId id, std::string body);
    void replyRead(net::TransferId id, const std::string& body, std::optional<nlohmann::json> reply);

    std::vector<net::TransferId> m_transfers;
    std::map<std::string, std::string> m_headers;
    bool m_hasHandlers = false;
    std::function<void(HttpBase&)> m_finished;
    std::function<void(HttpBase&)> m_failed;
};
