/*
 * Holds the demo's accounts, comments, likes, remarks, votes and questions in memory. seed loads
 * the starting accounts and comments, and later calls add to them. An account's auth is derived
 * from its uid and password; a request presents uid and auth, which user and mutableUser check
 * together. Likes, remarks and votes are kept per "who" text, so one reader must be given the same
 * text each time. No lock is taken here, so callers must keep calls from different threads apart.
 */
#include "demo-server/DemoStore.h"

#include "platform/base/Json.h"
#include "platform/base/Md5.h"

#include <algorithm>

using base::Json;

namespace demo {

namespace {

// The same for the same account in every run, so a reader stays logged in across restarts.
std::string authFor(int32_t uid, const std::string& password)
{
    // The first 16 hex digits of the MD5: uid 7 with password abc hashes "7:abc:demo". A new
    // password therefore gives a new auth.
    return base::Md5::hex(std::to_string(uid) + ":" + password + ":demo").substr(0, 16);
}

}

// Appends without clearing, so a second call would add the same entries again.
void DemoStore::seed(const nlohmann::json& users, const nlohmann::json& comments, int64_t now)
{
    if (auto* list = Json::array(users, "users")) {
        for (const auto& item : *list) {
            Account account;
            account.uid = Json::int32(item, "uid");
            // mutableUser takes a uid of 0 or less for nobody, so such an account could not be
            // used by a logged-in reader.
            if (account.uid <= 0)
                continue;
            account.username = Json::textOr(item, "username");
            account.password = Json::textOr(item, "password");
            account.auth = authFor(account.uid, account.password);
            account.nickname = Json::textOr(item, "nickname");
            account.phone = Json::textOr(item, "phone");
            account.realname = Json::textOr(item, "realname");
            account.cityName = Json::textOr(item, "city_name");
            account.countyName = Json::textOr(item, "county_name");
            account.department = Json::textOr(item, "department");
            account.job = Json::textOr(item, "job");
            account.avatar = Json::textOr(item, "avatar");
            // -1 means the gender was not given, which keeps it apart from a stored 0.
            account.gender = Json::has(item, "gender") ? Json::int32(item, "gender") : -1;
            account.vip = Json::int32(item, "vip");
            account.subscriber = Json::int32(item, "is_subcriber") == 1;
            // Stays above each seeded uid, whatever their order: uids 9 and 3 leave it at 10 or
            // more, so addAccount cannot hand out a taken one.
            m_nextUid = std::max(m_nextUid, account.uid + 1);
            m_accounts.push_back(std::move(account));
        }
    }
    // The keys are thread names and the values lists of comments; a value of another kind is
    // passed over.
    if (comments.is_object()) {
        for (const auto& [thread, list] : comments.items()) {
            if (!list.is_array())
                continue;
            for (const auto& item : list) {
                Comment comment;
                comment.id = Json::textOr(item, "id");
                // Comments are looked up and liked by id, so one without an id is dropped.
                if (comment.id.empty())
                    continue;
                comment.thread = thread;
                comment.userid = Json::int32(item, "userid");
                comment.username = Json::textOr(item, "username");
                comment.area = Json::textOr(item, "area");
                comment.avatar = Json::textOr(item, "avatar");
                comment.content = Json::textOr(item, "content");
                // "ago" is in minutes and the stored time in seconds: 90 gives now - 5400.
                comment.time = now - 60 * Json::int64(item, "ago");
                comment.support = Json::int32(item, "support");
                comment.hot = Json::boolValue(item, "hot");
                comment.replyTo = Json::textOr(item, "reply_to");
                m_comments.push_back(std::move(comment));
            }
        }
    }
}

const DemoStore::Account* DemoStore::accountByUid(int32_t uid) const
{
    for (const auto& account : m_accounts) {
        if (account.uid == uid)
            return &account;
    }
    return nullptr;
}

const DemoStore::Account* DemoStore::login(const std::string& name, const std::string& password) const
{
    // Without this check an empty name would match an account whose phone is empty, given its
    // password.
    if (name.empty())
        return nullptr;
    for (const auto& account : m_accounts) {
        if ((account.username == name || account.phone == name) && account.password == password)
            return &account;
    }
    return nullptr;
}

const DemoStore::Account* DemoStore::user(const std::string& userid, const std::string& auth) const
{
    // Shares the lookup with mutableUser, which changes nothing itself; the result goes out as
    // const again.
    return const_cast<DemoStore*>(this)->mutableUser(userid, auth);
}

DemoStore::Account* DemoStore::mutableUser(const std::string& userid, const std::string& auth)
{
    // The userid arrives as text and is converted through a JSON value; a result of 0 or less
    // counts as nobody.
    int32_t uid = Json::int32Of(nlohmann::json(userid));
    if (uid <= 0 || auth.empty())
        return nullptr;
    for (auto& account : m_accounts) {
        // The first account with this uid decides: a wrong auth gives null without looking
        // further.
        if (account.uid == uid)
            return account.auth == auth ? &account : nullptr;
    }
    return nullptr;
}

bool DemoStore::phoneTaken(const std::string& phone) const
{
    // Usernames are compared too, because addAccount uses the phone as the username and login
    // accepts either. accountByPhone matches the same way.
    return std::any_of(m_accounts.begin(), m_accounts.end(),
        [&](const Account& account) { return account.phone == phone || account.username == phone; });
}

DemoStore::Account* DemoStore::accountByPhone(const std::string& phone)
{
    for (auto& account : m_accounts) {
        if (account.phone == phone || account.username == phone)
            return &account;
    }
    return nullptr;
}

const DemoStore::Account& DemoStore::addAccount(const std::string& phone, const std::string& password, Account details)
{
    // The uid must be set before authFor uses it. The caller's uid, username, phone, password and
    // auth are overwritten, while the other details are kept. Whether the phone is taken is not
    // checked here; phoneTaken answers that beforehand.
    details.uid = m_nextUid++;
    details.username = phone;
    details.phone = phone;
    details.password = password;
    details.auth = authFor(details.uid, password);
    // Uses the last four characters: 13800001234 gives 读者1234. A phone of four characters or fewer
    // is used whole.
    if (details.nickname.empty())
        details.nickname = "读者" + phone.substr(phone.size() > 4 ? phone.size() - 4 : 0);
    m_accounts.push_back(std::move(details));
    return m_accounts.back();
}

bool DemoStore::changePassword(const std::string& phone, const std::string& password)
{
    auto* account = accountByPhone(phone);
    if (!account)
        return false;
    account->password = password;
    // Must follow the password, or login would hand out an auth made from the old one. Requests
    // carrying the earlier auth no longer pass mutableUser, so the reader has to log in again.
    account->auth = authFor(account->uid, password);
    return true;
}

bool DemoStore::codeMatches(const std::string& phone, const std::string& code) const
{
    auto found = m_codes.find(phone);
    // An empty code never matches, even if an empty one is on record. A match does not use the
    // code up.
    return found != m_codes.end() && !code.empty() && found->second == code;
}

std::vector<const DemoStore::Comment*> DemoStore::comments(const std::string& thread) const
{
    std::vector<const Comment*> found;
    for (const auto& comment : m_comments) {
        if (comment.thread == thread)
            found.push_back(&comment);
    }
    // Newest first; the stable sort keeps comments of the same second in stored order.
    std::stable_sort(found.begin(), found.end(), [](const Comment* a, const Comment* b) { return a->time > b->time; });
    return found;
}

const DemoStore::Comment* DemoStore::comment(const std::string& id) const
{
    for (const auto& comment : m_comments) {
        if (comment.id == id)
            return &comment;
    }
    return nullptr;
}

const DemoStore::Comment& DemoStore::addComment(Comment comment)
{
    // Replaces any id the caller set; the counter gives each added comment a different number.
    comment.id = "p" + std::to_string(m_nextComment++);
    m_comments.push_back(std::move(comment));
    return m_comments.back();
}

// Gives nullopt for an unknown comment, false if this reader already liked it, and true when the
// like counts.
std::optional<bool> DemoStore::like(const std::string& commentId, const std::string& who)
{
    auto found = std::find_if(m_comments.begin(), m_comments.end(), [&](const Comment& c) { return c.id == commentId; });
    if (found == m_comments.end())
        return std::nullopt;
    // The insertion is itself the test for a repeat, so support rises at most once per reader and
    // comment.
    if (!m_likes.emplace(commentId, who).second)
        return false;
    ++found->support;
    return true;
}

bool DemoStore::liked(const std::string& commentId, const std::string& who) const
{
    return m_likes.count({ commentId, who }) > 0;
}

std::string DemoStore::remark(const std::string& thread, const std::string& who) const
{
    auto found = m_remarks.find(thread);
    // Looked up with find, since indexing would add an entry for a thread that was only asked
    // about. An empty result means no remark, whether the thread or the reader is unknown.
    if (found == m_remarks.end())
        return {};
    auto given = found->second.find(who);
    return given == found->second.end() ? std::string() : given->second;
}

int32_t DemoStore::remarkCount(const std::string& thread, const std::string& mood) const
{
    auto found = m_remarks.find(thread);
    if (found == m_remarks.end())
        return 0;
    return static_cast<int32_t>(std::count_if(found->second.begin(), found->second.end(),
        [&](const auto& entry) { return entry.second == mood; }));
}

bool DemoStore::addRemark(const std::string& thread, const std::string& who, const std::string& mood)
{
    // emplace keeps an existing entry: a reader who gave one mood and sends another gets false,
    // and the first mood stays.
    return m_remarks[thread].emplace(who, mood).second;
}

int32_t DemoStore::extraVotes(const std::string& voteid, const std::string& opid) const
{
    auto found = m_votes.find(voteid);
    if (found == m_votes.end())
        return 0;
    auto option = found->second.find(opid);
    return option == found->second.end() ? 0 : option->second;
}

int32_t DemoStore::voters(const std::string& voteid) const
{
    // Counts people, not choices: a reader who picks three options in one vote adds one here, but
    // one to each of the three in extraVotes.
    return static_cast<int32_t>(std::count_if(m_voters.begin(), m_voters.end(),
        [&](const auto& entry) { return entry.first == voteid; }));
}

bool DemoStore::hasVoted(const std::string& voteid, const std::string& who) const
{
    return m_voters.count({ voteid, who }) > 0;
}

// Does not ask hasVoted, so the caller must do so first: a repeated call would raise the option
// counts again.
void DemoStore::addVote(const std::string& voteid, const std::string& who, const std::vector<std::string>& opids)
{
    m_voters.emplace(voteid, who);
    for (const auto& opid : opids)
        ++m_votes[voteid][opid];
}

const DemoStore::Question& DemoStore::addQuestion(Question question)
{
    // Set here whatever the caller passed, so numbers follow the order of adding.
    question.pid = m_nextQuestion++;
    m_questions.push_back(std::move(question));
    return m_questions.back();
}

std::vector<const DemoStore::Question*> DemoStore::questionsOf(int32_t userid) const
{
    std::vector<const Question*> found;
    // Questions are appended, so walking backwards lists the newest first.
    for (auto it = m_questions.rbegin(); it != m_questions.rend(); ++it) {
        if (it->userid == userid)
            found.push_back(&*it);
    }
    return found;
}

}
