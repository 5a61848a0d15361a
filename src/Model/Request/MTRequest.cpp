#include "Model/Request/MTRequest.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FormBody.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlQuery.h"

#include <cassert>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

// The instant-messaging service's application key and secret, sent with the `rongCloud` option.
constexpr const char* kRongCloudAppKey = "fv7k2m9q4x1z8";
constexpr const char* kRongCloudAppSecret = "Fv3Sk8Lm2Qa";

constexpr const char* kCrLf = "\r\n";

// Appends the parts in order. (GCC 12 warns of bounds it cannot see through in chains of
// std::string's operator+.)
void append(std::string& out, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts)
        out += part;
}

// How long checkDomainAction waits for a connection to the API server.
constexpr double kServerProbeSeconds = 3.0;

int32_t secondsSince1970Now()
{
    double now = std::floor(base::RunLoop::main().clock().wallTime());
    // Whole seconds, cut to a 32-bit signed number.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(now)));
}

}

MTRequest::MTRequest()
{
    for (const auto& [key, value] : SystemUtils::deviceInfo())
        m_params[key] = value;
    for (auto& [key, value] : RequestParams::moreInfo())
        m_params[key] = std::move(value);
}

void MTRequest::setParam_forKey(const std::optional<std::string>& value, const std::string& key)
{
    m_params[key] = value.value_or(std::string());
}

void MTRequest::paramsFromDictionary(const Params& dictionary)
{
    for (const auto& [key, value] : dictionary)
        setParam_forKey(value, key);
}

void MTRequest::unLoginParam()
{
    m_params.erase("auth");
}

std::string MTRequest::formText() const
{
    return net::FormBody::encodePairs(m_params);
}

std::string MTRequest::serializeURL() const
{
    if (method != "GET")
        return URL;
    // An address that already holds a query ("...?m=join") continues it; a second "?" would
    // make the server read the first pair as part of the last value.
    net::UrlQuery query = net::UrlQuery::continuing(URL);
    for (const auto& [key, value] : m_params)
        query.add(key, value);
    return query.str();
}

std::string MTRequest::multipartBody(int32_t secondsSince1970) const
{
    return multipartHead(secondsSince1970) + imageData + multipartTail();
}

std::string MTRequest::multipartHead(int32_t secondsSince1970) const
{
    std::string head;
    append(head, { "--", kBoundary, kCrLf });
    append(head, { "Content-Disposition: form-data; name=\"", uploadName, "\"; filename=\"ombrelix", std::to_string(secondsSince1970),
                     mediaType == 1 ? ".mov" : ".jpg", "\"", kCrLf });
    // The server takes every file as this type, movies included.
    append(head, { "Content-Type: image/jpeg", kCrLf, kCrLf });
    return head;
}

std::string MTRequest::multipartTail() const
{
    std::string tail;
    if (postBar) {
        auto user = ActiveUser::get();
        append(tail, { kCrLf, "--", kBoundary, kCrLf, "Content-Disposition: form-data; name=\"chash\"", kCrLf, kCrLf });
        append(tail, { user ? std::string_view(user->uploadhash) : std::string_view() });
        append(tail, { kCrLf, "--", kBoundary, kCrLf, "Content-Disposition: form-data; name=\"uid\"", kCrLf, kCrLf });
        append(tail, { std::to_string(user ? user->uid : 0) });
    }
    append(tail, { kCrLf, "--", kBoundary, "--", kCrLf });
    return tail;
}

double MTRequest::uploadLimit(uint64_t bytes)
{
    return kUploadBaseSeconds + double(bytes) / kSlowUploadBytesPerSecond;
}

net::HttpRequest MTRequest::buildRequest() const
{
    net::HttpRequest request;
    request.method = method;
    request.timeout = timeoutInterval;
    request.maxBodyBytes = replyLimit;
    request.redirects = net::Redirects::SameOrigin;
    if (method == "POST") {
        request.url = URL;
        if (uploadImage) {
            request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + std::string(kBoundary));
            request.timeoutKind = net::TimeoutKind::NoProgress;
            uint64_t bytes = 0;
            if (uploadFile) {
                request.body = multipartHead(secondsSince1970Now());
                request.bodyFile = uploadFile;
                request.bodyTail = multipartTail();
                std::error_code error;
                const auto fileBytes = std::filesystem::file_size(*uploadFile, error);
                bytes = request.body.size() + (error ? 0 : fileBytes) + request.bodyTail.size();
            } else {
                request.body = multipartBody(secondsSince1970Now());
                bytes = request.body.size();
            }
            request.wholeLimit = uploadLimit(bytes);
        } else {
            request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
            if (rongCloud) {
                request.headers.emplace_back("appKey", kRongCloudAppKey);
                request.headers.emplace_back("appSecret", kRongCloudAppSecret);
            }
            request.body = formText();
        }
    } else {
        request.url = serializeURL();
    }
    return request;
}

void MTRequest::sendAsynchRequest()
{
    auto self = weak_from_this().lock();
    assert(self && "requests are made with std::make_shared");
    if (!self)
        return;
    // The completion holds the request, so it lives until its outcome is delivered.
    net::HttpTransport::shared().start(buildRequest(), [self](const net::HttpResult& result) {
        self->transferEnded(result);
    });
}

std::optional<std::string> MTRequest::sendSynchRequest()
{
    net::HttpResult result = net::HttpTransport::shared().sendAndWait(buildRequest());
    if (!result.ok())
        return std::nullopt;
    return std::move(result.body);
}

void MTRequest::checkDomainAction()
{
    const std::string server = ApiConfig::server();
    // Only an address on the server itself: "http://host:port" followed by its path or nothing.
    if (URL.compare(0, server.size(), server) != 0 || (URL.size() > server.size() && URL[server.size()] != '/'))
        return;
    if (net::Reachability::canConnect(server, kServerProbeSeconds))
        return;
    URL = std::string(ApiConfig::fallbackServer) + URL.substr(server.size());
}

void MTRequest::ignoreReply()
{
    delegate.reset();
    m_finished = nullptr;
    m_failed = nullptr;
    m_hasHandlers = false;
}

void MTRequest::transferEnded(const net::HttpResult& result)
{
    auto self = shared_from_this();
    // Copies: a handler may replace this request's handlers or drop the request.
    auto finished = m_finished;
    auto failed = m_failed;
    // Without handlers of its own the request serves its delegate through the same path.
    if (!m_hasHandlers) {
        std::weak_ptr<MTRequestDelegate> target = delegate;
        finished = [target, self](const std::string& data) {
            if (auto d = target.lock())
                d->finishLoad_withData(self, data);
        };
        failed = [target, self](int error) {
            if (auto d = target.lock())
                d->errorLoad_withError(self, error);
        };
    }
    // Any HTTP status counts as an answer: the caller's parsing decides.
    if (result.ok()) {
        if (finished)
            finished(result.body);
    } else if (failed) {
        failed(result.error);
    }
}
