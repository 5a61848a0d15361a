#include "Model/Request/HttpBase.h"

#include "Model/Request/ApiConfig.h"
#include "platform/net/FormBody.h"

#include <algorithm>
#include <cassert>
#include <utility>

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
    m_transfers.erase(it);

    if (result.ok() && result.status >= 200 && result.status <= 299) {
        handleResult(result.body);
        return;
    }
    int code = result.ok() ? net::UrlError::BadServerResponse : result.error;
    endCode_Err(code, code == net::UrlError::NotConnectedToInternet ? kNoConnectionText : kRequestFailedText);
}

void HttpBase::handleResult(const std::string&)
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
