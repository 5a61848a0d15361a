#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ui {

// What a web view is asked to load: an address and the extra header fields to send with it.
struct WebRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;

    // The parts of the address as written: "nuvaloqt://login?x=1" has the scheme "nuvaloqt" and
    // the host "login"; an address without "scheme:" has neither, one without "//" no host.
    std::string scheme() const;
    std::string host() const;

    // `reference` (a link as written in a page) made absolute against the address `base`; as
    // written when it has a scheme of its own or `base` has no "//" part.
    static std::string resolve(const std::string& base, const std::string& reference);
};

}
