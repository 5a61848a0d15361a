#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace net {

// An address with a query, built pair by pair: "news.php?m=comment&newsid=7&page=1". Every key
// and value is percent-encoded from its UTF-8 bytes (all but letters, digits and "-_.~"), so a
// value holding "&", "=", "#", "?", "%" or a space stays one value and changes no other part of
// the address. The one way the client writes a query.
//
//     auto address = net::UrlQuery("news.php").add("m", "list").add("cid", cid).add("page", 2).str();
class UrlQuery {
public:
    // `path` is the address before the query ("news.php", "http://host/kavu/paper.php"), used as
    // it stands.
    explicit UrlQuery(std::string path);

    // Continues an address that may hold a query and a fragment of its own (a page address from a
    // reply): both stay as they are, the added pairs go after its query and before its fragment.
    static UrlQuery continuing(std::string_view address);

    UrlQuery& add(std::string_view key, std::string_view value);
    template<std::integral Number>
    UrlQuery& add(std::string_view key, Number value)
    {
        return add(key, std::string_view(std::to_string(value)));
    }

    // The address: the path, "?" (or "&" after a query it holds) and the pairs joined by "&"; then
    // the fragment of a continued address. Without pairs, the path as it stands.
    std::string str() const;

private:
    std::string m_path;
    std::string m_pairs;
    std::string m_fragment;
};

}
