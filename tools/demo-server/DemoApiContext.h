#pragma once

#include "demo-server/DemoContent.h"
#include "demo-server/DemoReply.h"
#include "demo-server/DemoRequest.h"
#include "demo-server/DemoStore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace demo {

// What every handler of the demo API works with: the sample content, the posts of this run and
// the server's clock, and the pieces of replies that more than one group of operations builds
// (rows, votes, comments, the article, dates, pages, the JSON answer itself).
class DemoApiContext {
public:
    static constexpr int kPageSize = 20;

    // `now` gives the server's time in seconds since 1970; content dates are counted back from it.
    DemoApiContext(const DemoContent& content, DemoStore& store, std::function<int64_t()> now);

    const DemoContent& content() const { return m_content; }
    DemoStore& store() { return m_store; }
    const DemoStore& store() const { return m_store; }
    int64_t now() const { return m_now(); }

    // The account whose "userid" and "auth" the request carries, or nullptr.
    const DemoStore::Account* user(const DemoRequest& request) const;
    // The reader a request speaks for: "u<uid>" when logged in, else "d<sign>" of the device.
    std::string who(const DemoRequest& request) const;

    // The body, with the server's address filled in (DemoContent::expand), as JSON.
    DemoReply answer(const nlohmann::json& body, const DemoRequest& request, int status = 200) const;
    // The short answer of an action: {"status", "msgcode", "msg"}.
    nlohmann::json action(std::string_view status, std::string_view msgcode, std::string_view msg) const;
    // {"messageval": "succeed", "messagestr": ""}, the "Message" of a news.php answer.
    const nlohmann::json& succeed() const;

    // "YYYY-MM-DD HH:MM:SS" of the local time so long before now; "YYYY-MM-DD" of a day.
    std::string time(int64_t secondsAgo) const;
    std::string day(int daysAgo) const;
    std::string localText(int64_t secondsSince1970, const char* format) const;
    // The "ago" of a content item, in minutes.
    int64_t minutesAgo(const nlohmann::json& item) const;

    // The request's "page", counted from 1; the rows of one page of kPageSize.
    int pageOf(const DemoRequest& request) const;
    nlohmann::json pageSlice(const nlohmann::json& rows, int page) const;
    // Whether the item's text at `key` holds `needle`.
    bool contains(const nlohmann::json& item, std::string_view key, const std::string& needle) const;

    // The moods an article can be given, in the order of its remark counts.
    static const std::vector<std::string>& moods();

    // A list row of a content entry: the article it names filled in, the entry's own fields over it.
    nlohmann::json newsRow(const nlohmann::json& entry) const;
    // The vote with its counts and whether `who` voted, or null for an unknown vote.
    nlohmann::json voteObject(const std::string& voteid, const std::string& who) const;
    // A thread's comments in the order they are shown: hot ones first, then the newest.
    std::vector<const DemoStore::Comment*> orderedComments(const std::string& thread) const;
    // A comment as an article shows it, or, with what `who` liked and the comment it quotes, as
    // the comment page and a topic do.
    nlohmann::json commentObject(const DemoStore::Comment& comment, const std::string& who, bool forArticle) const;
    // The article the request's "id" names, as news.php or, with its pictures as captioned
    // rows, as paper.php answers it.
    DemoReply article(const DemoRequest& request, bool paper) const;

private:
    const DemoContent& m_content;
    DemoStore& m_store;
    std::function<int64_t()> m_now;
};

}
