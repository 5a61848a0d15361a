#include "platform/net/Origin.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace net {

namespace {

struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlFree>;

// One part of a parsed address, or nothing when it has none.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK || !text)
        return std::nullopt;
    std::string value(text);
    curl_free(text);
    return value;
}

std::string lower(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}

std::optional<Origin> Origin::of(std::string_view url)
{
    Url parsed(curl_url());
    // Only a complete address: no scheme is guessed, none is taken as a default.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    auto scheme = part(parsed.get(), CURLUPART_SCHEME);
    auto host = part(parsed.get(), CURLUPART_HOST);
    auto port = part(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port)
        return std::nullopt;
    Origin origin { lower(*scheme), lower(*host), std::strtol(port->c_str(), nullptr, 10) };
    if (origin.scheme != "http" && origin.scheme != "https")
        return std::nullopt;
    while (!origin.host.empty() && origin.host.back() == '.')
        origin.host.pop_back();
    if (origin.host.empty())
        return std::nullopt;
    return origin;
}

std::optional<std::string> Origin::resolve(std::string_view base, std::string_view reference)
{
    Url parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(base).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    // Setting a relative address on a parsed one resolves it, as curl does for "Location".
    if (curl_url_set(parsed.get(), CURLUPART_URL, std::string(reference).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    return part(parsed.get(), CURLUPART_URL);
}

}
