/*
 * Cuts an address into parts that stay encoded. Only queryValue() decodes, and only after
 * splitting at "&" and "=", so an escaped "%26" remains inside its value.
 */
#include "platform/services/CallbackUrl.h"

#include "platform/base/Text.h"

namespace services {

CallbackUrl CallbackUrl::parse(std::string_view url)
{
    CallbackUrl parts;
    size_t colon = url.find(':');
    size_t firstDelimiter = url.find_first_of("/?#");
    // A colon after the first "/", "?" or "#" ends no scheme: "/a?t=1:2" has its "/" at 0 and its
    // colon at 6, so all parts stay empty.
    if (colon == std::string_view::npos || colon == 0 || (firstDelimiter != std::string_view::npos && firstDelimiter < colon))
        return parts;
    parts.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    size_t hash = rest.find('#');
    // The fragment goes before "?" is looked for, so a "?" inside it starts no query.
    if (hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        parts.host = std::string(rest.substr(0, rest.find('/')));
    }
    return parts;
}

std::optional<std::string> CallbackUrl::queryValue(std::string_view key) const
{
    for (const auto& pair : base::Text::split(query, "&")) {
        size_t equals = pair.find('=');
        std::string_view name = std::string_view(pair).substr(0, equals);
        if (name != key)
            continue;
        // A key without "=" counts as present with an empty value, unlike a missing key.
        if (equals == std::string::npos)
            return std::string();
        std::string value = pair.substr(equals + 1);
        // A value that cannot be decoded is returned as written.
        return base::Text::percentDecode(value).value_or(value);
    }
    return std::nullopt;
}

}
