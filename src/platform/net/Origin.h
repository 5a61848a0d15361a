#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// Where an http or https address leads: its scheme and host in lower case (a host's trailing "."
// dropped) and its port, the scheme's default port when none is written. Two addresses are of the
// same origin when all three are equal. Read with the same parser the transport connects with,
// so that "http://a.com@b.com/" is of b.com here as it is on the wire.
struct Origin {
    std::string scheme;
    std::string host;
    long port = 0;

    // Nothing for an address that is not an absolute http or https address with a host.
    static std::optional<Origin> of(std::string_view url);
    // `reference` (a redirect's "Location", possibly relative) made absolute against `base`;
    // nothing when it cannot be.
    static std::optional<std::string> resolve(std::string_view base, std::string_view reference);

    bool operator==(const Origin&) const = default;
};

}
