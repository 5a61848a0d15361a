#pragma once

#include "Model/Request/HttpBase.h"
#include "Model/Request/MTRequest.h"

#include <memory>
#include <type_traits>
#include <utility>

// The request an owner has under way, held so that it cannot outlive its purpose: putting a new
// request in the slot, resetting it or destroying it drops the request it held, as base::Timer
// does for its task.
//
//     weatherRequest = std::make_shared<MTRequest>();   // the previous one's reply is never heard
//     weatherRequest->setReplyHandlers(self(), ...);
//     weatherRequest->sendAsynchRequest();
//
// Dropping a form request (HttpBase) clears its handlers and cancels its transfers, as
// stopAsynHttp does. Dropping an MTRequest only forgets its handlers: a form or an upload already
// on its way still reaches the server, nobody hears the answer. A post the reader must not lose
// when its screen closes is therefore an MTRequest or is kept outside a slot.
template <class Request>
class RequestSlot {
    static_assert(std::is_base_of_v<HttpBase, Request> || std::is_base_of_v<MTRequest, Request>,
        "a slot holds a request");

public:
    RequestSlot() = default;
    RequestSlot(RequestSlot&& other) noexcept : m_request(std::exchange(other.m_request, nullptr)) { }
    RequestSlot& operator=(RequestSlot&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_request = std::exchange(other.m_request, nullptr);
        }
        return *this;
    }
    RequestSlot(const RequestSlot&) = delete;
    RequestSlot& operator=(const RequestSlot&) = delete;
    ~RequestSlot() { reset(); }

    // Drops the request held and holds `request` in its place.
    RequestSlot& operator=(std::shared_ptr<Request> replacement)
    {
        if (replacement == m_request)
            return *this;
        reset();
        m_request = std::move(replacement);
        return *this;
    }

    // Drops the request held, if any; the slot is then empty.
    void reset()
    {
        auto request = std::exchange(m_request, nullptr);
        if (!request)
            return;
        if constexpr (std::is_base_of_v<HttpBase, Request>)
            request->stopAsynHttp();
        else
            request->ignoreReply();
    }

    // Lets go of the request held without dropping it: its reply is still heard by handlers that
    // do not need the slot's owner (a reply that is stored though its screen has gone).
    std::shared_ptr<Request> release() { return std::exchange(m_request, nullptr); }

    explicit operator bool() const { return static_cast<bool>(m_request); }
    Request* operator->() const { return m_request.get(); }
    Request& operator*() const { return *m_request; }
    Request* get() const { return m_request.get(); }
    // The request itself, for a caller that keeps or passes it on.
    const std::shared_ptr<Request>& shared() const { return m_request; }

private:
    std::shared_ptr<Request> m_request;
};
