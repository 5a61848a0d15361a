#pragma once

#include <map>
#include <optional>
#include <string>

// The links inside a topic's rich text as plain values: how the page handles a link by its
// scheme, and where an address of the app's own scheme leads.
namespace TopicLinks {

enum class Handling {
    AppScheme, // "nuvaloqt": the page opens what it names; the text stays
    WebPage, // "http" or "https": the in-app web page, the address unchanged; the text stays
    InPlace, // any other scheme: the text's own content loads in its web view
};
Handling handling(const std::string& url);

// The query of a "watchNews" address: the text after the first "?" up to a second "?", split at
// "&"; a piece's key ends at its first "=", its value at the next "="; a later key replaces an
// earlier one and a piece without "=" is skipped. Nothing for an address without "?".
std::optional<std::map<std::string, std::string>> watchNewsQuery(const std::string& url);

// Where an address of the app's scheme leads, by its host; an article whose id is not a number
// (ItemRouting::isArticleId) leads nowhere.
struct Destination {
    enum class Kind { Nothing, Register, Login, Topic, List, Article };
    Kind kind { Kind::Nothing };
    std::string id; // the topic, the list's cid, the article
    std::string title; // of a list: decoded, or " " without one
    bool operator==(const Destination&) const = default;
};
Destination destination(const std::string& url);

}
