#include "Model/Entity/MyMessageUnit.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/UserDefaults.h"

#include <algorithm>
#include <charconv>
#include <mutex>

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
    return stored.strId == message.strId && stored.content == message.content && stored.userid == message.userid;
}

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

void storeList(const std::vector<std::shared_ptr<MyMessageUnit>>& list)
{
    auto& defaults = base::UserDefaults::standard();
    if (list.empty()) {
        defaults.remove(MyMessageUnit::kStoreKey);
    } else {
        MyMessageUnit::registerArchiveClass();
        const size_t kept = std::min(list.size(), MyMessageUnit::kMaxStored);
        const std::vector<std::shared_ptr<MyMessageUnit>> newest(list.begin(), list.begin() + ptrdiff_t(kept));
        defaults.set(MyMessageUnit::kStoreKey, base::KeyedArchive::archiveList(newest));
    }
    // A failed write keeps the list in memory; the next successful write carries it.
    (void)defaults.synchronize();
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
    registerArchiveClass();
    auto& defaults = base::UserDefaults::standard();
    auto bytes = defaults.data(kStoreKey);
    if (bytes.empty())
        return {};
    auto list = base::KeyedArchive::unarchiveList<MyMessageUnit>(bytes);
    // An empty list is never stored: stored bytes that give none are damaged.
    if (list.empty())
        defaults.keepAside(kStoreKey, "inbox");
    return list;
}

bool MyMessageUnit::reSetMessageArray(const std::vector<std::shared_ptr<MyMessageUnit>>& list)
{
    std::lock_guard lock(storeMutex());
    storeList(list);
    return true;
}

void MyMessageUnit::changeMessageArray(const std::function<void(std::vector<std::shared_ptr<MyMessageUnit>>&)>& change)
{
    std::lock_guard lock(storeMutex());
    auto list = getAllMessage();
    change(list);
    storeList(list);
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
