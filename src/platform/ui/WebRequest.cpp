/*
 * Splits addresses and makes page links absolute by plain text search, without decoding or
 * changing letter case, so a caller that compares schemes has to fold case itself. The scheme,
 * host and resolve methods rest on schemeLength, whose 0 means there is no scheme to build on. The
 * resolve method sorts the reference by how it begins, from the most complete form to the barest,
 * and sends just the merged path through removeDotSegments.
 */
#include "platform/ui/WebRequest.h"

#include <cctype>

namespace ui {

namespace {

// The length of the scheme at the start of `url` (letters, then letters, digits, "+", "-", "."
// up to ":"), or 0 when there is none.
size_t schemeLength(const std::string& url)
{
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0])))
        return 0;
    for (size_t i = 1; i < url.size(); ++i) {
        unsigned char c = url[i];
        if (c == ':')
            return i;
        // A character outside the scheme's set ends the search before a later colon can count, so
        // "a/b:c" has no scheme.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

// "." and ".." segments worked out of a path: "/a/b/../c" becomes "/a/c".
std::string removeDotSegments(const std::string& path)
{
    std::vector<std::string> segments;
    size_t position = 0;
    while (true) {
        size_t slash = path.find('/', position);
        bool last = slash == std::string::npos;
        std::string segment = path.substr(position, last ? std::string::npos : slash - position);
        if (segment == "." || segment == "..") {
            // For a path starting with "/", the first segment is the empty text before that slash.
            // Keeping it when ".." climbs too far turns "/../c" into "/c" and not "c".
            if (segment == ".." && segments.size() > 1)
                segments.pop_back();
            if (last)
                segments.emplace_back(); // the path ends in a folder
        } else {
            segments.push_back(std::move(segment));
        }
        if (last)
            break;
        position = slash + 1;
    }
    std::string result;
    for (size_t i = 0; i < segments.size(); ++i)
        result += (i ? "/" : "") + segments[i];
    return result;
}

// Where the part after "scheme://" ends (at "/", "?" or "#").
size_t authorityEnd(const std::string& url, size_t start)
{
    size_t end = url.find_first_of("/?#", start);
    return end == std::string::npos ? url.size() : end;
}

}

std::string WebRequest::scheme() const
{
    return url.substr(0, schemeLength(url));
}

std::string WebRequest::host() const
{
    size_t length = schemeLength(url);
    if (length == 0 || url.compare(length, 3, "://") != 0)
        return {};
    size_t start = length + 3;
    std::string authority = url.substr(start, authorityEnd(url, start) - start);
    // User information may hold a ":" of its own, so it is cut off, up to the last "@", before a
    // port is looked for.
    if (size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    // A bracketed IPv6 address has colons of its own: "[::1]:80" gives "[::1]", brackets included.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        return close == std::string::npos ? authority : authority.substr(0, close + 1);
    }
    if (size_t colon = authority.find(':'); colon != std::string::npos)
        authority.erase(colon);
    return authority;
}

std::string WebRequest::resolve(const std::string& base, const std::string& reference)
{
    if (schemeLength(reference) > 0)
        return reference;
    size_t length = schemeLength(base);
    if (length == 0)
        return reference;
    if (reference.starts_with("//"))
        return base.substr(0, length) + ":" + reference;
    std::string withoutFragment = base.substr(0, base.find('#'));
    if (reference.empty())
        return withoutFragment;
    if (reference[0] == '#')
        return withoutFragment + reference;
    if (base.compare(length, 3, "://") != 0)
        return reference; // "about:blank" and the like have no place to resolve against
    size_t pathStart = authorityEnd(base, length + 3);
    std::string origin = base.substr(0, pathStart);
    size_t pathEnd = base.find_first_of("?#", pathStart);
    std::string path = base.substr(pathStart, pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart);
    if (reference[0] == '?')
        return origin + path + reference;

    size_t suffixStart = reference.find_first_of("?#");
    std::string suffix = suffixStart == std::string::npos ? "" : reference.substr(suffixStart);
    std::string relative = reference.substr(0, suffixStart);
    std::string merged;
    if (relative.starts_with("/"))
        merged = relative;
    else if (path.empty())
        merged = "/" + relative;
    else
        merged = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1) + relative;
    return origin + removeDotSegments(merged) + suffix;
}

}
