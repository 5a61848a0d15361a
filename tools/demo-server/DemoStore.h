#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace demo {

// What readers post while the demo server runs, kept in memory for the run: accounts and their
// codes, comments and comment likes, mood remarks, votes, enrolments, questions and the number
// of uploads. Seeded from the content at start.
//
// Not locked: the server hands it one request at a time.
class DemoStore {
public:
    struct Account {
        int32_t uid { 0 };
        std::string username;
        std::string password;
        std::string auth;
        std::string nickname;
        std::string phone;
        std::string realname;
        std::string cityName;
        std::string countyName;
        std::string department;
        std::string job;
        std::string avatar;
        int32_t gender { -1 };
        int32_t vip { 0 }; // 1 a VIP reader
        bool subscriber { false }; // a paper subscriber, whose profile shows the work rows
    };

    struct Comment {
        std::string id;
        // "<func>/<newsid>": comments of an article ("news/1001"), a printed-paper article or a
        // special topic ("zt/3001") are kept apart.
        std::string thread;
        int32_t userid { 0 };
        std::string username;
        std::string area;
        std::string avatar;
        std::string content;
        // Seconds since 1970.
        int64_t time { 0 };
        int32_t support { 0 };
        // Shown among the hot comments.
        bool hot { false };
        // The id of the comment this one replies to, or "".
        std::string replyTo;
    };

    struct Question {
        int32_t pid { 0 };
        int32_t userid { 0 };
        std::string username;
        std::string catid;
        std::string catname;
        std::string question;
        std::string content;
        int64_t time { 0 };
    };

    // Accounts from users.json ("users": [{"uid", "username", "password", ...}]) and comments
    // from comments.json ({"news/1001": [{"id", "userid", ..., "ago" minutes}]}), dated from `now`.
    void seed(const nlohmann::json& users, const nlohmann::json& comments, int64_t now);

    // Accounts.
    const Account* accountByUid(int32_t uid) const;
    // By user name or phone number, with the password.
    const Account* login(const std::string& name, const std::string& password) const;
    // The account whose uid and auth these are; nullptr for nobody or a wrong auth.
    const Account* user(const std::string& userid, const std::string& auth) const;
    Account* mutableUser(const std::string& userid, const std::string& auth);
    bool phoneTaken(const std::string& phone) const;
    const Account& addAccount(const std::string& phone, const std::string& password, Account details);
    Account* accountByPhone(const std::string& phone);
    // A new password, and with it a new auth; false for an unknown phone.
    bool changePassword(const std::string& phone, const std::string& password);

    // The text-message code last sent to a phone (the demo sends a fixed code).
    void setCode(const std::string& phone, const std::string& code) { m_codes[phone] = code; }
    bool codeMatches(const std::string& phone, const std::string& code) const;

    // Comments of a thread, newest first; the count; one by id.
    std::vector<const Comment*> comments(const std::string& thread) const;
    const Comment* comment(const std::string& id) const;
    const Comment& addComment(Comment comment);
    // Likes a comment once per reader ("who" is the user id, or the device's sign when nobody is
    // logged in). False when this reader liked it before; nullopt for an unknown comment.
    std::optional<bool> like(const std::string& commentId, const std::string& who);
    bool liked(const std::string& commentId, const std::string& who) const;

    // Mood remarks of an article: the mood this reader gave ("" for none), the extra counts.
    std::string remark(const std::string& thread, const std::string& who) const;
    int32_t remarkCount(const std::string& thread, const std::string& mood) const;
    // False when this reader gave a mood before.
    bool addRemark(const std::string& thread, const std::string& who, const std::string& mood);

    // Votes: extra counts per option, and who voted.
    int32_t extraVotes(const std::string& voteid, const std::string& opid) const;
    int32_t voters(const std::string& voteid) const;
    bool hasVoted(const std::string& voteid, const std::string& who) const;
    void addVote(const std::string& voteid, const std::string& who, const std::vector<std::string>& opids);

    // Enrolments of an activity: the topic's id and the form's fields as they came, without the
    // common parameters.
    struct Enrolment {
        std::string topic;
        std::vector<std::pair<std::string, std::string>> fields;
        bool operator==(const Enrolment&) const = default;
    };
    void addEnrolment(Enrolment enrolment) { m_enrolments.push_back(std::move(enrolment)); }
    const std::vector<Enrolment>& enrolments() const { return m_enrolments; }

    const Question& addQuestion(Question question);
    std::vector<const Question*> questionsOf(int32_t userid) const;

    int32_t addUpload() { return ++m_uploads; }

    // Share rewards asked for: who, the platform's name ("share_type") and the func.
    struct ShareReward {
        std::string who;
        std::string shareType;
        std::string func;
        bool operator==(const ShareReward&) const = default;
    };
    void addShareReward(ShareReward reward) { m_shareRewards.push_back(std::move(reward)); }
    const std::vector<ShareReward>& shareRewards() const { return m_shareRewards; }

private:
    std::vector<Account> m_accounts;
    int32_t m_nextUid { 20001 };
    std::map<std::string, std::string> m_codes;
    std::vector<Comment> m_comments;
    int32_t m_nextComment { 1 };
    std::set<std::pair<std::string, std::string>> m_likes;
    std::map<std::string, std::map<std::string, std::string>> m_remarks;
    std::map<std::string, std::map<std::string, int32_t>> m_votes;
    std::set<std::pair<std::string, std::string>> m_voters;
    std::vector<Enrolment> m_enrolments;
    std::vector<Question> m_questions;
    int32_t m_nextQuestion { 5001 };
    int32_t m_uploads { 0 };
    std::vector<ShareReward> m_shareRewards;
};

}
