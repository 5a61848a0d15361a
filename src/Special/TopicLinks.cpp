/*
 * Sorts a topic's links by scheme and resolves the app's own addresses to a place to open.
 * destination tests the scheme itself, so it needs no earlier call to handling. It then chooses by
 * host, and for the one host that carries a query it splits that with watchNewsQuery and chooses
 * again by "m". An address that matches no branch ends as a default Destination, whose kind is
 * Nothing.
 */
#include "Special/TopicLinks.h"

#include "News/Lists/ItemTarget.h"
#include "platform/net/UrlText.h"
#include "platform/ui/WebRequest.h"

namespace TopicLinks {

namespace {

constexpr const char* kAppScheme = "nuvaloqt";

ui::WebRequest requestOf(const std::string& url)
{
    ui::WebRequest request;
    request.url = url;
    return request;
}

// The fallback stands in only for an absent key; a key present with an empty value gives that
// empty value.
std::string valueOr(const std::map<std::string, std::string>& query, const std::string& key, std::string fallback = {})
{
    auto found = query.find(key);
    return found == query.end() ? fallback : found->second;
}

}

Handling handling(const std::string& url)
{
    const std::string scheme = requestOf(url).scheme();
    if (scheme == kAppScheme)
        return Handling::AppScheme;
    if (scheme == "http" || scheme == "https")
        return Handling::WebPage;
    return Handling::InPlace;
}

std::optional<std::map<std::string, std::string>> watchNewsQuery(const std::string& url)
{
    const size_t mark = url.find('?');
    if (mark == std::string::npos)
        return std::nullopt;
    const size_t end = url.find('?', mark + 1);
    const std::string query = url.substr(mark + 1, end == std::string::npos ? std::string::npos : end - mark - 1);
    std::map<std::string, std::string> pairs;
    size_t start = 0;
    // start may equal query.size(), with an empty query or after a trailing "&": substr accepts
    // that position and gives an empty piece, which is skipped. amp then becomes the size, so
    // start passes it and the loop ends.
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        if (amp == std::string::npos)
            amp = query.size();
        const std::string piece = query.substr(start, amp - start);
        const size_t equals = piece.find('=');
        if (equals != std::string::npos) {
            // For "t=a=b" equals is 1 and next is 3, so the value is "a".
            const size_t next = piece.find('=', equals + 1);
            pairs[piece.substr(0, equals)] = piece.substr(equals + 1, next == std::string::npos ? std::string::npos : next - equals - 1);
        }
        start = amp + 1;
    }
    return pairs;
}

Destination destination(const std::string& url)
{
    using Kind = Destination::Kind;
    const ui::WebRequest request = requestOf(url);
    if (request.scheme() != kAppScheme)
        return {};
    const std::string host = request.host();
    if (host == "register")
        return { Kind::Register, {}, {} };
    if (host == "login")
        return { Kind::Login, {}, {} };
    if (host != "watchNews")
        return {};
    const auto query = watchNewsQuery(url);
    if (!query)
        return {};
    const std::string kind = valueOr(*query, "m");
    const std::string id = valueOr(*query, "id");
    if (kind == "zt")
        return { Kind::Topic, id, {} };
    if (kind == "news")
        return ItemRouting::isArticleId(id) ? Destination { Kind::Article, id, {} } : Destination {};
    if (kind == "list") {
        auto title = query->find("title");
        // Only the title is decoded; an id passes on as it stands in the address.
        return { Kind::List, id, title == query->end() ? std::string(" ") : net::UrlText::decoded(title->second) };
    }
    return {};
}

}
