#include "platform/net/HttpTransport.h"

#include "platform/net/CurlTransport.h"

#include <mutex>

namespace net {

namespace {
std::mutex g_sharedMutex;
std::shared_ptr<HttpTransport> g_shared;
}

HttpTransport& HttpTransport::shared()
{
    std::lock_guard lock(g_sharedMutex);
    if (!g_shared)
        g_shared = std::make_shared<CurlTransport>();
    return *g_shared;
}

void HttpTransport::setShared(std::shared_ptr<HttpTransport> transport)
{
    std::shared_ptr<HttpTransport> previous;
    {
        std::lock_guard lock(g_sharedMutex);
        previous = std::exchange(g_shared, std::move(transport));
    }
    // The previous transport (and its network thread) goes away outside the lock.
}

}
