#include "Model/Entity/MyMessageUnit.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <mutex>
#include <optional>

namespace {

// The id of the logged-in user, 0 when nobody is.
int32_t activeUserId()
{
    auto user = ActiveUser::get();
    return user ? user->uid : 0;
}

// Whether a stored entry stands for the given message. Neither the text nor the id is unique
// on its own (messages without an id all carry ""), and one item fetched for two users is stored
// once per user, so all three must agree.
bool isEntryOf(const MyMessageUnit& stored, const MyMessageUnit& message)
{
    return stored.strId == message.strId && stored.userid == message.userid
        && stored.content == MyMessageUnit::storedContent(message.content);
}

// The settings keep no more of a stored inbox than a read looks through (one byte more tells
// that the archive goes on): an earlier build's inbox of any size is neither parsed whole nor
// held whole at a start.
[[maybe_unused]] const bool kStoreReadBounded = [] {
    base::UserDefaults::boundDataRead(MyMessageUnit::kStoreKey, MyMessageUnit::kMaxReadBytes + 1);
    return true;
}();

// Serialises the process's writes of the inbox, each with the read it is based on.
struct InboxStoreLock {
    std::mutex mutex;
};

std::mutex& storeMutex()
{
    return base::ProcessContext::current().service<InboxStoreLock>().mutex;
}

std::string joinedIds(const std::vector<int32_t>& ids)
{
    std::string text;
    for (int32_t id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// The ids of a comma-separated text; pieces that are not numbers are skipped.
std::vector<int32_t> splitIds(std::string_view text)
{
    std::vector<int32_t> ids;
    while (!text.empty()) {
        auto comma = text.find(',');
        auto piece = text.substr(0, comma);
        int32_t id = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        if (error == std::errc() && end == piece.data() + piece.size())
            ids.push_back(id);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return ids;
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Follows the characters of one element of a JSON array, a character at a time: nothing inside a
// string or a nested value ends it; a ',' or ']' at its own level does.
struct ElementScan {
    bool inString { false };
    bool escaped { false };
    int depth { 0 };

    // Whether c ends the element.
    bool ends(char c)
    {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (depth == 0 && (c == ',' || c == ']')) {
            return true;
        }
        return false;
    }
};

// The text of each element of a JSON array, in order, told apart without parsing them: `visit`
// gets each one and answers whether to go on. Answers false when the text is no array or ends
// inside it (the element cut short is visited all the same).
bool forEachElement(std::string_view text, const std::function<bool(std::string_view element, size_t end)>& visit)
{
    size_t at = 0;
    while (at < text.size() && isJsonSpace(text[at]))
        ++at;
    if (at == text.size() || text[at] != '[')
        return false;
    ++at;
    while (true) {
        while (at < text.size() && isJsonSpace(text[at]))
            ++at;
        if (at == text.size())
            return false;
        if (text[at] == ']')
            return true;
        const size_t start = at;
        ElementScan scan;
        while (at < text.size() && !scan.ends(text[at]))
            ++at;
        size_t end = at;
        while (end > start && isJsonSpace(text[end - 1]))
            --end;
        if (!visit(text.substr(start, end - start), at))
            return true;
        if (at == text.size())
            return false;
        if (text[at] == ']')
            return true;
        ++at; // the comma
    }
}

// The elements of a JSON array fed a part at a time, told apart as forEachElement does: `visit`
// gets each one's text, or nothing for one longer than `most` bytes (not held), and answers
// whether to go on.
class ElementStream {
public:
    ElementStream(size_t most, std::function<bool(std::optional<std::string_view> element)> visit)
        : m_most(most)
        , m_visit(std::move(visit))
    {
    }

    // False once the array ended, the text is no array, or the visit answered false.
    bool feed(std::string_view bytes)
    {
            for (const char c : bytes) {
            if (m_state == State::Before) {
                if (isJsonSpace(c))
                    continue;
                if (c != '[')
                    return false;
                m_state = State::Between;
                continue;
            }
            if (m_state == State::Between) {
                if (isJsonSpace(c))
                    continue;
                if (c == ']')
                    return false;
                m_state = State::Inside;
                m_element.clear();
                m_tooLong = false;
                m_scan = {};
            }
            if (m_scan.ends(c)) {
                while (!m_element.empty() && isJsonSpace(m_element.back()))
                    m_element.pop_back();
                if (!m_visit(m_tooLong ? std::nullopt : std::optional<std::string_view>(m_element)) || c == ']')
                    return false;
                m_state = State::Between;
                continue;
            }
            if (m_tooLong)
                continue;
            if (m_element.size() == m_most) {
                m_tooLong = true;
                m_element = std::string();
                continue;
            }
            m_element += c;
        }
        return true;
    }

private:
    enum class State { Before, Between, Inside };
    size_t m_most;
    std::function<bool(std::optional<std::string_view>)> m_visit;
    State m_state { State::Before };
    std::string m_element;
    bool m_tooLong { false };
    ElementScan m_scan;
};

// The list as stored: each message within its bounds, the newest that fit; and its archive.
struct Bounded {
    std::vector<std::shared_ptr<MyMessageUnit>> list;
    std::string archive;
};

Bounded bounded(const std::vector<std::shared_ptr<MyMessageUnit>>& list)
{
    Bounded kept;
    kept.archive = "[";
    for (const auto& message : list) {
        if (kept.list.size() == MyMessageUnit::kMaxStored)
            break;
        if (!message)
            continue;
        auto stored = message;
        if (auto content = MyMessageUnit::storedContent(message->content); content.size() != message->content.size()) {
            stored = std::make_shared<MyMessageUnit>(*message);
            stored->content = std::move(content);
        }
        const std::string record = base::Json::dump(base::KeyedArchiver::record(stored.get()));
        if (record.size() > MyMessageUnit::kMaxMessageBytes)
            continue;
        // The closing bracket takes the place of the last comma.
        if (kept.archive.size() + record.size() + 1 > MyMessageUnit::kMaxStoredBytes)
            break;
        if (!kept.list.empty())
            kept.archive += ',';
        kept.archive += record;
        kept.list.push_back(std::move(stored));
    }
    kept.archive += ']';
    return kept;
}

// Stores the list within its bounds and answers what was stored.
std::vector<std::shared_ptr<MyMessageUnit>> storeList(base::UserDefaults& defaults, const std::vector<std::shared_ptr<MyMessageUnit>>& list)
{
    Bounded kept;
    if (!list.empty()) {
        MyMessageUnit::registerArchiveClass();
        kept = bounded(list);
    }
    if (kept.list.empty())
        defaults.remove(MyMessageUnit::kStoreKey);
    else
        defaults.set(MyMessageUnit::kStoreKey, base::Value::Data(kept.archive.begin(), kept.archive.end()));
    // A failed write keeps the list in memory; the next successful write carries it.
    (void)defaults.synchronize();
    return std::move(kept.list);
}

// The stored list as far as it is kept, and whether the store must be written again: it holds
// more than the bounds keep, or entries that are no messages.
struct StoredList {
    std::vector<std::shared_ptr<MyMessageUnit>> list;
    bool beyondBounds = false;
};

// An inbox holding an entry that runs past what a read looks through (no message a row can
// show): the archive streamed whole from the settings, each entry longer than a message is
// stored left out unread, and the readable messages kept up to the bounds. The archive is kept
// aside whole for a look.
StoredList readStreamed(base::UserDefaults& defaults)
{
    StoredList stored;
    stored.beyondBounds = true;
    size_t entries = 0;
    ElementStream elements(MyMessageUnit::kMaxMessageBytes, [&](std::optional<std::string_view> element) {
        ++entries;
        auto json = element ? base::Json::parse(*element) : std::nullopt;
        if (auto message = json ? std::dynamic_pointer_cast<MyMessageUnit>(base::KeyedUnarchiver::record(*json)) : nullptr)
            stored.list.push_back(std::move(message));
        return stored.list.size() < MyMessageUnit::kMaxStored;
    });
    (void)defaults.readData(MyMessageUnit::kStoreKey, [&](std::string_view bytes) { return elements.feed(bytes); });
    if (stored.list.empty())
        defaults.keepAside(MyMessageUnit::kStoreKey, "inbox");
    else
        defaults.keepAside(MyMessageUnit::kStoreKey, "inbox",
            base::Text::format("going on with the %zu messages read of %zu entries", stored.list.size(), entries));
    return stored;
}

StoredList readList(base::UserDefaults& defaults)
{
    MyMessageUnit::registerArchiveClass();
    // The archive is looked through a growing first part at a time, up to kMaxReadBytes (one byte
    // more tells that it goes on): an inbox within the bounds is read whole at once, and one an
    // earlier build let grow holds the newest messages kept in its first few hundred kilobytes,
    // so that the rest is not even read from the settings file.
    for (size_t look = MyMessageUnit::kMaxStoredBytes + 1;; look = std::min(look * 4, MyMessageUnit::kMaxReadBytes + 1)) {
        const auto bytes = defaults.dataPrefix(MyMessageUnit::kStoreKey, look);
        if (!bytes) {
            if (!defaults.object(MyMessageUnit::kStoreKey).isNull())
                defaults.keepAside(MyMessageUnit::kStoreKey, "inbox");
            return {};
        }
        // The archive goes on past the part read, which is short of the most a read looks through.
        const bool goesOn = bytes->size() == look && look <= MyMessageUnit::kMaxReadBytes;
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        StoredList stored;
        stored.beyondBounds = text.size() > MyMessageUnit::kMaxStoredBytes;
        size_t entries = 0;
        size_t unreadable = 0;
        bool enough = false;
        bool partEnded = false;
        bool pastTheReadBound = false;
        const bool whole = forEachElement(text, [&](std::string_view element, size_t end) {
            if (stored.list.size() == MyMessageUnit::kMaxStored || end > MyMessageUnit::kMaxReadBytes) {
                stored.beyondBounds = true;
                enough = true;
                pastTheReadBound = stored.list.size() < MyMessageUnit::kMaxStored;
                return false;
            }
            // An element that reaches the end of the part read may go on past it.
            if (goesOn && end >= text.size()) {
                partEnded = true;
                return false;
            }
            ++entries;
            auto json = base::Json::parse(element);
            auto message = json ? std::dynamic_pointer_cast<MyMessageUnit>(base::KeyedUnarchiver::record(*json)) : nullptr;
            if (!message) {
                ++unreadable;
                return true;
            }
            if (element.size() > MyMessageUnit::kMaxMessageBytes
                || MyMessageUnit::storedContent(message->content).size() != message->content.size())
                stored.beyondBounds = true;
            stored.list.push_back(std::move(message));
            return true;
        });
        if (pastTheReadBound)
            return readStreamed(defaults);
        if (goesOn && !enough && (partEnded || !whole))
            continue;
        // An empty list is never stored: stored bytes that give none are damaged.
        if (stored.list.empty()) {
            defaults.keepAside(MyMessageUnit::kStoreKey, "inbox");
            return {};
        }
        if (unreadable > 0 || !whole) {
            const std::string outcome = base::Text::format("going on with the %zu messages read of %zu entries",
                stored.list.size(), entries);
            defaults.keepAside(MyMessageUnit::kStoreKey, "inbox", outcome);
            stored.beyondBounds = true;
        }
        return stored;
    }
}

// The stored list within its bounds; one stored beyond them is written back trimmed.
std::vector<std::shared_ptr<MyMessageUnit>> storedList(base::UserDefaults& defaults)
{
    auto stored = readList(defaults);
    if (stored.beyondBounds)
        return storeList(defaults, stored.list);
    return std::move(stored.list);
}

std::vector<std::shared_ptr<MyMessageUnit>> storedList()
{
    return storedList(base::UserDefaults::standard());
}

std::vector<std::shared_ptr<MyMessageUnit>> storeList(const std::vector<std::shared_ptr<MyMessageUnit>>& list)
{
    return storeList(base::UserDefaults::standard(), list);
}

}

MyMessageUnit::MyMessageUnit()
{
    registerArchiveClass();
}

void MyMessageUnit::registerArchiveClass()
{
    MyCollectUnit::registerArchiveClass();
    static std::once_flag once;
    std::call_once(once, [] { base::KeyedArchive::registerClass<MyMessageUnit>("MyMessageUnit"); });
}

void MyMessageUnit::encodeWithCoder(base::KeyedArchiver& coder) const
{
    MyCollectUnit::encodeWithCoder(coder);
    coder.encode("content", content);
    coder.encode("mtype", mtype);
    coder.encode("isOpenMessage", isOpenMessage);
    coder.encode("url", url);
    coder.encode("isRead", isRead);
    coder.encode("mid", mid);
    coder.encode("userid", userid);
    if (!clearedBy.empty())
        coder.encode("clearedBy", joinedIds(clearedBy));
}

void MyMessageUnit::initWithCoder(const base::KeyedUnarchiver& coder)
{
    MyCollectUnit::initWithCoder(coder);
    content = coder.decodeString("content");
    mtype = coder.decodeString("mtype");
    isOpenMessage = coder.decodeBool("isOpenMessage");
    url = coder.decodeString("url");
    isRead = coder.decodeBool("isRead");
    mid = coder.decodeInt32("mid");
    userid = coder.decodeInt32("userid");
    clearedBy = splitIds(coder.decodeString("clearedBy"));
}

bool MyMessageUnit::belongsToUser(int32_t uid) const
{
    if (func.empty())
        return std::find(clearedBy.begin(), clearedBy.end(), uid) == clearedBy.end();
    return userid == uid;
}

std::vector<std::shared_ptr<MyMessageUnit>> MyMessageUnit::getAllMessage()
{
    std::lock_guard lock(storeMutex());
    return storedList();
}

void MyMessageUnit::trimStoredList()
{
    auto& context = base::ProcessContext::current();
    // The job holds what it uses, so that a process ending meanwhile leaves them to it.
    auto defaults = base::UserDefaults::standard().shared_from_this();
    auto store = context.sharedService<InboxStoreLock>();
    auto expected = std::make_shared<base::ExpectedPost>(base::RunLoop::mainShared()->expectPost());
    context.service<base::BackgroundQueue>().post([defaults, store, expected] {
        std::lock_guard lock(store->mutex);
        const auto stored = defaults->dataPrefix(kStoreKey, kMaxStoredBytes + 1);
        if (stored && stored->size() > kMaxStoredBytes)
            (void)storedList(*defaults);
        expected->release();
    });
}

bool MyMessageUnit::reSetMessageArray(const std::vector<std::shared_ptr<MyMessageUnit>>& list)
{
    std::lock_guard lock(storeMutex());
    (void)storeList(list);
    return true;
}

void MyMessageUnit::changeMessageArray(const std::function<void(std::vector<std::shared_ptr<MyMessageUnit>>&)>& change)
{
    std::lock_guard lock(storeMutex());
    auto list = storedList();
    change(list);
    (void)storeList(list);
}

std::string MyMessageUnit::storedContent(std::string_view content)
{
    return TextBounds::shown(content, kContentCharacters);
}

bool MyMessageUnit::isExistsInMessage(const MyMessageUnit& message)
{
    return isExistsIn(message, getAllMessage());
}

bool MyMessageUnit::isExistsIn(const MyMessageUnit& message, const std::vector<std::shared_ptr<MyMessageUnit>>& stored)
{
    const bool web = message.mtype == "web";
    // A message without id, or a web message without id or address, cannot be told apart from
    // others: it is never taken as known.
    if (message.strId.empty() && !(web && !message.url.empty()))
        return false;
    for (const auto& entry : stored) {
        if (entry->mtype != message.mtype)
            continue;
        bool same = (web && !message.url.empty() && !entry->url.empty())
            ? entry->url == message.url
            : !message.strId.empty() && entry->strId == message.strId;
        if (!same)
            continue;
        if (message.userid < 1 || entry->userid < 1 || message.userid == entry->userid)
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<MyMessageUnit>> MyMessageUnit::filterUserMsg(int32_t uid)
{
    auto list = getAllMessage();
    std::erase_if(list, [uid](const auto& message) { return !message->belongsToUser(uid); });
    return list;
}

void MyMessageUnit::setReadStatus(const MyMessageUnit& message)
{
    changeMessageArray([&](auto& list) {
        for (auto& stored : list) {
            // One message may be stored more than once: replace every entry, not only the first.
            if (isEntryOf(*stored, message))
                stored = std::make_shared<MyMessageUnit>(message);
        }
    });
}

void MyMessageUnit::setMessageReadStatusAction()
{
    int32_t uid = activeUserId();
    changeMessageArray([uid](auto& list) {
        for (auto& stored : list) {
            if (stored->belongsToUser(uid))
                stored->isRead = true;
        }
    });
}

void MyMessageUnit::deleteMsg(const MyMessageUnit& message)
{
    changeMessageArray([&](auto& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& stored) { return isEntryOf(*stored, message); });
        if (it != list.end())
            list.erase(it);
    });
}

void MyMessageUnit::clearUserMsg(int32_t uid)
{
    changeMessageArray([uid](auto& list) {
        std::erase_if(list, [uid](const auto& message) { return !message->func.empty() && message->userid == uid; });
        for (auto& message : list) {
            if (message->func.empty() && message->belongsToUser(uid))
                message->clearedBy.push_back(uid);
        }
    });
}

int32_t MyMessageUnit::getNotReadMessageNum()
{
    auto list = filterUserMsg(activeUserId());
    return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [](const auto& message) { return !message->isRead; }));
}

bool MyMessageUnit::msgUnreadExisted()
{
    return getNotReadMessageNum() > 0;
}
