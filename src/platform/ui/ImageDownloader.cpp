/*
 * Joins downloads of one address into a single transfer and gives its waiters the picture at the
 * size each asked for. `download` files a waiter under the address, `finish` takes the ended
 * transfer out and has its bytes decoded on the decoding queue, and `deliver` runs the completions
 * back on the main loop. A token stays in `m_urls` from `download` until it is cancelled or
 * completed, and that entry decides whether its completion still runs.
 */
#include "platform/ui/ImageDownloader.h"

#include "platform/base/BackgroundQueue.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"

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
    // `transfer` must still be in the map when `start` returns its id, so this counts on the
    // callback not running inside `start`: `finish` erases the transfer.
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
    // Once `finish` has taken the transfer out there is nothing left to stop; the erased token
    // alone makes `deliver` pass the waiter over.
    if (it == m_transfers.end())
        return;
    auto& waiters = it->second.waiters;
    std::erase_if(waiters, [token](const auto& waiter) { return waiter.token == token; });
    if (waiters.empty()) {
        it->second.transport->cancel(it->second.id);
        m_transfers.erase(it);
    }
}

namespace {

using FittingKey = std::tuple<int, int, int>;

// A waiter for the whole picture gets (0, 0, -1); two waiters with the same box and fit get equal
// keys and so share one decoding.
FittingKey keyOf(const std::optional<ImageDownloader::Fitting>& fitting)
{
    return fitting ? std::make_tuple(fitting->box.width, fitting->box.height, int(fitting->fit)) : std::make_tuple(0, 0, -1);
}

}

void ImageDownloader::finish(const std::string& url, const net::HttpResult& result)
{
    auto it = m_transfers.find(url);
    if (it == m_transfers.end())
        return;
    // Taken out before a completion can run, so one that asks for the same address again starts a
    // new transfer instead of joining an ended one.
    auto waiters = std::move(it->second.waiters);
    m_transfers.erase(it);
    const bool answered = result.ok() && result.status >= 200 && result.status < 300;
    if (!answered) {
        deliver(std::move(waiters), {}, {});
        return;
    }
    // One decoding for each size asked, the whole picture only when someone wants it; off the
    // main loop, whose waiters get them on it.
    std::map<FittingKey, std::optional<Fitting>> sizes;
    for (const auto& waiter : waiters)
        sizes.emplace(keyOf(waiter.fitting), waiter.fitting);
    auto loop = base::RunLoop::mainShared();
    auto expected = std::make_shared<base::ExpectedPost>(loop->expectPost());
    std::weak_ptr<int> alive = m_alive;
    // The job works on its own captures; `this` is not used until the post runs on the main loop,
    // after the check of `alive`.
    pictureDecodingQueue().post(
        [this, alive, loop, expected, sizes = std::move(sizes), body = result.body, waiters = std::move(waiters)]() mutable {
            std::map<FittingKey, std::shared_ptr<Image>> decoded;
            for (const auto& [key, fitting] : sizes)
                decoded.emplace(key, fitting ? decodeImageForView(body, fitting->box, fitting->fit) : Image::decode(body));
            loop->post([this, alive, decoded = std::move(decoded), body = std::move(body), waiters = std::move(waiters)]() mutable {
                if (!alive.expired())
                    deliver(std::move(waiters), decoded, body);
            });
        });
}

void ImageDownloader::deliver(std::vector<Transfer::Waiter> waiters, const std::map<FittingKey, std::shared_ptr<Image>>& decoded,
    const std::string& data)
{
    for (auto& waiter : waiters) {
        // A completion may cancel a download that waits in this same batch; a download cancelled
        // while its picture was decoded is not completed either.
        if (m_urls.erase(waiter.token) == 0)
            continue;
        // The token is already gone, so a completion that cancels itself changes nothing. After a
        // failed transfer `decoded` is empty and the picture stays null.
        auto found = decoded.find(keyOf(waiter.fitting));
        auto image = found != decoded.end() ? found->second : nullptr;
        if (waiter.completion)
            waiter.completion(image, image ? data : std::string());
    }
}

}
