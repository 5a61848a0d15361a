#pragma once

#include "platform/net/UrlQuery.h"

#include <cstddef>
#include <string>
#include <string_view>

// Where the newspaper's API lives and the two secrets the client shares with it. The values are
// plain constants in this one header so that a server (the demo API server) can include it and
// both sides always agree.
class ApiConfig {
public:
    // Five lowercase letters put in front of the local "yyyy-MM-dd HH" before hashing it into
    // the request parameter "session".
    static constexpr std::string_view sessionWord = "ferva";
    // Fifteen lowercase letters and digits; its MD5 text ends the text hashed into "token".
    static constexpr std::string_view signingConstant = "q7m3x9tk2w5r8nb";
    // The API server used unless the program is started with another one.
    static constexpr std::string_view defaultServer = "http://127.0.0.1:8080";
    // The same API server under a second address: MTRequest::checkDomainAction puts it in place
    // of server() when the server cannot be reached.
    static constexpr std::string_view fallbackServer = "http://localhost:8080";
    // The folder of the API's scripts on the server.
    static constexpr std::string_view apiPath = "/kavu/";
    // The largest reply body of each kind. A longer one is no reply of its kind: the transport
    // ends it off the main thread (-1103) before a byte of it is parsed, and the request fails as
    // if the reply were unreadable. Each limit is well above the real replies of its kind.
    //
    // Any API reply (8 MiB): the printed paper's index and the area lists, read on the background
    // queue and cut to the pages and areas they keep.
    static constexpr size_t maxReplyBytes = 8 * 1024 * 1024;
    // An action (a login, a change of one's data, a vote, a like, a comment, a question or an
    // enrolment sent, a code asked for, a picture uploaded, a share reported): such replies are a
    // few hundred bytes.
    static constexpr size_t maxActionReplyBytes = 64 * 1024;
    // An article: its text and its pictures' addresses come to tens of KB.
    static constexpr size_t maxArticleReplyBytes = 1024 * 1024;
    // A page of a news list, a question list or one's questions: 20 rows with the top items and
    // navigation blocks, tens of KB.
    static constexpr size_t maxListReplyBytes = 256 * 1024;
    // A topic: its blocks and their rows, tens of KB.
    static constexpr size_t maxTopicReplyBytes = 512 * 1024;
    // A page of an article's comments with the comments they quote: tens of KB.
    static constexpr size_t maxCommentReplyBytes = 256 * 1024;
    // The inbox's new messages: a message is a few hundred bytes, and the inbox keeps 200.
    static constexpr size_t maxInboxReplyBytes = 256 * 1024;
    // The channel list ("news.php?m=class"): a few dozen channels and menu entries, a few KB.
    static constexpr size_t maxChannelReplyBytes = 256 * 1024;
    // The start-up check ("news.php?m=check"): switches, dates and a few picture addresses.
    static constexpr size_t maxCheckReplyBytes = 64 * 1024;
    // The weather of the reader's city: four short texts.
    static constexpr size_t maxWeatherReplyBytes = 16 * 1024;
    static_assert(sessionWord.size() == 5 && signingConstant.size() == 15);

    // The server's base address ("http://host:port") of the process context, without a
    // trailing "/"; defaultServer unless the process was given another.
    static std::string server();
    // Points the process at another server; a trailing "/" is dropped.
    static void setServer(std::string_view server);
    // server + "/kavu/" + script and query, as "news.php?m=list&cid=3&page=1".
    static std::string apiUrl(std::string_view scriptAndQuery);
    // The address of an API operation: the script on the server with its "m" value, encoded by
    // the query builder, to which a request adds its own values.
    static net::UrlQuery operation(std::string_view script, std::string_view operation);
    // server + "/" + script, for the scripts at the server's root ("ads.php", "active.php").
    static std::string rootUrl(std::string_view script);
};
