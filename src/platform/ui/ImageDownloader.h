#pragma once

#include "platform/net/HttpTransport.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace ui {

// Fetches pictures through the platform transport (net::HttpTransport::shared), without any
// cache. Requests for an address that is already being fetched wait for the same transfer.
// A completion runs once on the main run loop, never inside `download`: with the picture and the
// file's bytes, or with null when the transfer failed, the status was not 2xx or the bytes are
// not a picture. Pictures are decoded on a thread of their own, so that a screenful arriving
// together does not hold the main loop. A cancelled download is never completed; the transfer
// stops when no one waits for it any more. Each transfer keeps the transport that started it
// until it ends, also when the context's transport is replaced meanwhile. Main thread only.
class ImageDownloader {
public:
    using Completion = std::function<void(std::shared_ptr<Image> image, const std::string& data)>;
    using Token = uint64_t; // never 0
    // The box a waiter shows the picture in: it gets the picture decoded for it
    // (decodeImageForView) instead of whole.
    struct Fitting {
        PixelSize box;
        PixelFit fit { PixelFit::Cover };
    };

    static ImageDownloader& shared();

    Token download(const std::string& url, Completion completion, std::optional<Fitting> fitting = std::nullopt);
    // Unknown or finished tokens are ignored.
    void cancel(Token token);
    // Transfers on their way.
    size_t transferCount() const { return m_transfers.size(); }

private:
    struct Transfer {
        // The transport that started it, kept for the cancel even when the context's is replaced.
        std::shared_ptr<net::HttpTransport> transport;
        net::TransferId id { 0 };
        struct Waiter {
            Token token;
            Completion completion;
            std::optional<Fitting> fitting;
        };
        std::vector<Waiter> waiters;
    };
    void finish(const std::string& url, const net::HttpResult& result);
    // Completes the waiters still waiting with the picture decoded for each one's size (null when
    // there is none) and the file's bytes.
    void deliver(std::vector<Transfer::Waiter> waiters, const std::map<std::tuple<int, int, int>, std::shared_ptr<Image>>& decoded,
        const std::string& data);

    std::map<std::string, Transfer> m_transfers;
    std::map<Token, std::string> m_urls; // waiting tokens and their address
    Token m_nextToken { 1 };
    // Watched by the transfers' completions: a downloader that a test reset is not called.
    std::shared_ptr<int> m_alive { std::make_shared<int>(0) };
};

}
