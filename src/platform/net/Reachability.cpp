#include "platform/net/Reachability.h"

#include <atomic>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace net {

namespace {
// -1 no override, 0 unreachable, 1 reachable; read from the network thread too.
std::atomic<int> g_override { -1 };
}

bool Reachability::isReachable()
{
    int pinned = g_override.load();
    if (pinned >= 0)
        return pinned == 1;

    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr)
            continue;
        int family = entry->ifa_addr->sa_family;
        unsigned flags = entry->ifa_flags;
        found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING)
            && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

void Reachability::setOverride(std::optional<bool> value)
{
    g_override.store(value ? (*value ? 1 : 0) : -1);
}

}
