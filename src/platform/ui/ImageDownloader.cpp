#include "platform/ui/ImageDownloader.h"

#include "platform/base/ProcessContext.h"

#include <map>
#include <tuple>

namespace ui {

ImageDownloader& ImageDownloader::shared()
{
    return base::ProcessContext::current().service<ImageDownloader>();
}

ImageDownloader::Token ImageDownloader::download(const std::string& url, Completion completion, std::optional<Fitting> fitting)
{
    Token token = m_nextToken++;
    m_urls[token] = url;
    auto it = m_transfers.find(url);
    if (it != m_transfers.end()) {
        it->second.waiters.push_back({ token, std::move(completion), fitting });
        return token;
    }
    Transfer& transfer = m_transfers[url];
    transfer.waiters.push_back({ token, std::move(completion), fitting });
    transfer.transport = net::HttpTransport::sharedTransport();
    net::HttpRequest request;
    request.url = url;
    request.headers = { { "Accept", "image/*,*/*;q=0.8" } };
    std::weak_ptr<int> alive = m_alive;
    transfer.id = transfer.transport->start(std::move(request), [this, alive, url](const net::HttpResult& result) {
        if (!alive.expired())
            finish(url, result);
    });
    return token;
}

void ImageDownloader::cancel(Token token)
{
    auto found = m_urls.find(token);
    if (found == m_urls.end())
        return;
    std::string url = found->second;
    m_urls.erase(found);
    auto it = m_transfers.find(url);
    if (it == m_transfers.end())
        return;
    auto& waiters = it->second.waiters;
    std::erase_if(waiters, [token](const auto& waiter) { return waiter.token == token; });
    if (waiters.empty()) {
        it->second.transport->cancel(it->second.id);
        m_transfers.erase(it);
    }
}

void ImageDownloader::finish(const std::string& url, const net::HttpResult& result)
{
    auto it = m_transfers.find(url);
    if (it == m_transfers.end())
        return;
    auto waiters = std::move(it->second.waiters);
    m_transfers.erase(it);
    const bool answered = result.ok() && result.status >= 200 && result.status < 300;
    // One decoding for each size asked, the whole picture only when someone wants it.
    std::map<std::tuple<int, int, int>, std::shared_ptr<Image>> decoded;
    auto imageFor = [&](const std::optional<Fitting>& fitting) {
        const auto key = fitting ? std::make_tuple(fitting->box.width, fitting->box.height, int(fitting->fit)) : std::make_tuple(0, 0, -1);
        auto found = decoded.find(key);
        if (found != decoded.end())
            return found->second;
        std::shared_ptr<Image> image;
        if (answered)
            image = fitting ? decodeImageForView(result.body, fitting->box, fitting->fit) : Image::decode(result.body);
        decoded.emplace(key, image);
        return image;
    };
    for (auto& waiter : waiters) {
        // A completion may cancel a download that waits in this same batch.
        if (m_urls.erase(waiter.token) == 0)
            continue;
        auto image = imageFor(waiter.fitting);
        if (waiter.completion)
            waiter.completion(image, image ? result.body : std::string());
    }
}

}
