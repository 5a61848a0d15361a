#include "platform/ui/ImageDownloader.h"

#include "platform/base/ProcessContext.h"

namespace ui {

ImageDownloader& ImageDownloader::shared()
{
    return base::ProcessContext::current().service<ImageDownloader>();
}

ImageDownloader::Token ImageDownloader::download(const std::string& url, Completion completion)
{
    Token token = m_nextToken++;
    m_urls[token] = url;
    auto it = m_transfers.find(url);
    if (it != m_transfers.end()) {
        it->second.waiters.emplace_back(token, std::move(completion));
        return token;
    }
    Transfer& transfer = m_transfers[url];
    transfer.waiters.emplace_back(token, std::move(completion));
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
    std::erase_if(waiters, [token](const auto& waiter) { return waiter.first == token; });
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
    std::shared_ptr<Image> image;
    if (result.ok() && result.status >= 200 && result.status < 300)
        image = Image::decode(result.body);
    const std::string& data = image ? result.body : std::string();
    for (auto& [token, completion] : waiters) {
        // A completion may cancel a download that waits in this same batch.
        if (m_urls.erase(token) == 0)
            continue;
        if (completion)
            completion(image, data);
    }
}

}
