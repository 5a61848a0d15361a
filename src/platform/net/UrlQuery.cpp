/*
 * Path, encoded pairs and fragment stay in separate strings until str() joins them, so pairs can
 * be added at any time and the fragment still comes last.
 */
#include "platform/net/UrlQuery.h"

#include "platform/base/Text.h"

namespace net {

UrlQuery::UrlQuery(std::string path)
    : m_path(std::move(path))
{
}

UrlQuery UrlQuery::continuing(std::string_view address)
{
    const size_t hash = address.find('#');
    // Without a "#", hash is npos and substr takes the whole address.
    UrlQuery query(std::string(address.substr(0, hash)));
    if (hash != std::string_view::npos)
        query.m_fragment = address.substr(hash);
    return query;
}

UrlQuery& UrlQuery::add(std::string_view key, std::string_view value)
{
    if (!m_pairs.empty())
        m_pairs += '&';
    m_pairs += base::Text::percentEncode(key);
    m_pairs += '=';
    m_pairs += base::Text::percentEncode(value);
    return *this;
}

std::string UrlQuery::str() const
{
    std::string address = m_path;
    // "a?x=1#top" with y=2 added: the path "a?x=1" holds "?" and ends in "1", so "&" joins them
    // into "a?x=1&y=2#top".
    if (!m_pairs.empty()) {
        // A path that ends its own query with "?" or "&" is followed by the pairs at once.
        if (address.find('?') == std::string::npos)
            address += '?';
        else if (address.back() != '?' && address.back() != '&')
            address += '&';
        address += m_pairs;
    }
    return address + m_fragment;
}

}
