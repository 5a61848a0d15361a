#include "Model/Request/HttpBase.h"

#include "Model/Request/ApiConfig.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/Json.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FormBody.h"

#include <algorithm>
#include <cassert>
#include <utility>

using base::Json;

void HttpBase::startAFAsynHttpFormData(const std::map<std::string, std::string>& params)
{
    if (url.empty())
        return;
    auto self = weak_from_this().lock();
    assert(self && "requests are made with std::make_shared");
    if (!self)
        return;

    net::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = { { "Content-Type", "application/x-www-form-urlencoded" } };
    request.body = net::FormBody::encodePairs(params);
    request.timeout = 30.0;
    request.maxBodyBytes = replyLimit();
    request.redirects = net::Redirects::SameOrigin;

    // The transport never answers inside start, so the id is known before the answer comes.
    auto id = std::make_shared<net::TransferId>(0);
    *id = net::HttpTransport::shared().start(std::move(request), [self, id](const net::HttpResult& result) {
        self->transferEnded(*id, result);
    });
    m_transfers.push_back(*id);
}

void HttpBase::transferEnded(net::TransferId id, const net::HttpResult& result)
{
    auto it = std::find(m_transfers.begin(), m_transfers.end(), id);
    if (it == m_transfers.end())
        return; // stopped meanwhile

    if (result.ok() && result.status >= 200 && result.status <= 299) {
        // A reply read aside keeps its transfer listed until it is handled, so that a stop
        // meanwhile silences it.
        if (readsReplyAside()) {
            readAside(id, result.body);
            return;
        }
        m_transfers.erase(it);
        handleResult(result.body);
        return;
    }
    m_transfers.erase(it);
    int code = result.ok() ? net::UrlError::BadServerResponse : result.error;
    endCode_Err(code, code == net::UrlError::NotConnectedToInternet ? kNoConnectionText : kRequestFailedText);
}

void HttpBase::readAside(net::TransferId id, std::string body)
{
    auto loop = base::RunLoop::mainShared();
    auto expected = std::make_shared<base::ExpectedPost>(loop->expectPost());
    // The request rides along to the main loop: it is only ever dropped there.
    base::ProcessContext::current().service<base::BackgroundQueue>().post(
        [self = shared_from_this(), loop, expected, id, body = std::move(body)]() mutable {
            auto reply = std::make_shared<std::optional<nlohmann::json>>(Json::parseObject(body));
            loop->post([self = std::move(self), id, body = std::move(body), reply] { self->replyRead(id, body, std::move(*reply)); });
            expected->release();
        });
}

void HttpBase::replyRead(net::TransferId id, const std::string& body, std::optional<nlohmann::json> reply)
{
    auto it = std::find(m_transfers.begin(), m_transfers.end(), id);
    if (it == m_transfers.end())
        return; // stopped meanwhile
    m_transfers.erase(it);
    handleReply(body, std::move(reply));
}

void HttpBase::handleResult(const std::string&)
{
}

void HttpBase::handleReply(const std::string&, std::optional<nlohmann::json>)
{
}

size_t HttpBase::replyLimit() const
{
    return ApiConfig::maxReplyBytes;
}

void HttpBase::endCode_Err(int32_t code, const std::string& text)
{
    // Held for the call, so that a delegate dropping its request cannot end it mid-report.
    auto self = weak_from_this().lock();
    if (code != 0) {
        errorMsg = text;
        resultCode = code;
    } else {
        resultCode = 0;
    }
    // Copies: a handler may replace this request's handlers.
    auto handler = code != 0 ? m_failed : m_finished;
    // Without handlers of its own the request serves its delegate through the same path.
    if (!m_hasHandlers) {
        handler = [target = delegate, self, failed = code != 0](HttpBase&) {
            if (auto d = target.lock())
                failed ? d->getdataDidFailed(self) : d->getdataDidFinished(self);
        };
    }
    if (handler)
        handler(*this);
}

void HttpBase::stopAsynHttp()
{
    delegate.reset();
    m_finished = nullptr;
    m_failed = nullptr;
    m_hasHandlers = false;
    auto transfers = std::exchange(m_transfers, {});
    for (auto id : transfers)
        net::HttpTransport::shared().cancel(id);
}

void HttpBase::addHeader_Value(const std::string& name, const std::string& value)
{
    m_headers[name] = value;
}
