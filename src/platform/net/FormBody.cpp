/*
 * Writes and reads form bodies; decoding splits before it unescapes, so an escaped "&" or "="
 * stays inside its field.
 */
#include "platform/net/FormBody.h"

#include "platform/base/Text.h"

namespace net {

namespace {

// "+" is a space; "%2B" a plus.
std::string decodeComponent(std::string_view text)
{
    // Plus signs go first; afterwards the plus from "%2B" would become a space too.
    return base::Text::replacePercentEscapes(base::Text::replaceAll(text, "+", " "));
}

}

void FormBody::append(std::string& body, std::string_view name, std::string_view value)
{
    // Every pair writes "=", so the body is empty only before the first.
    if (!body.empty())
        body += '&';
    body += base::Text::percentEncode(name);
    body += '=';
    body += base::Text::percentEncode(value);
}

std::string FormBody::encode(const Fields& fields)
{
    return encodePairs(fields);
}

FormBody::Fields FormBody::decode(std::string_view body)
{
    Fields fields;
    while (!body.empty()) {
        size_t end = body.find('&');
        std::string_view pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (pair.empty())
            continue;
        // Only the first "=" splits: "a=b=c" gives "a" and "b=c".
        size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            fields.emplace_back(decodeComponent(pair), std::string());
        else
            fields.emplace_back(decodeComponent(pair.substr(0, equals)), decodeComponent(pair.substr(equals + 1)));
    }
    return fields;
}

}
