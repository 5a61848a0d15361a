/*
 * Both checks ask the process context first and turn to the system only if that leaves the
 * question open. One then reads the interface list, the other makes a real connection attempt.
 * Nothing is kept between calls, so an answer describes only the moment it was taken.
 */
#include "platform/net/Reachability.h"

#include "platform/base/ProcessContext.h"

#include <optional>

#include <curl/curl.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace net {

bool Reachability::isReachable()
{
    if (std::optional<bool> given = base::ProcessContext::current().reachable())
        return *given;

    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        // An interface can be listed without an address, so this test must come before the family
        // is read.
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

bool Reachability::canConnect(const std::string& url, double timeoutSeconds)
{
    // An unset value does not equal false, so only an explicit false ends here; an explicit true
    // still has to connect.
    if (base::ProcessContext::current().reachable() == false)
        return false;
    CURL* easy = curl_easy_init();
    if (!easy)
        return false;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    // Keeps curl from using signals for its timeouts, which would be unsafe with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, ""); // the server itself, not a proxy in between
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0));
    CURLcode code = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    return code == CURLE_OK;
}

}
