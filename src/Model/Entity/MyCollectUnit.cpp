/*
 * Keeps the reader's collected items as one keyed archive in the settings and converts single
 * items to and from it. Each read decodes the whole list and each write replaces it. The two
 * writers take the same mutex and pass through storeList; getAllCollect takes no lock, which lets
 * changeCollectArray call it while holding the mutex.
 */
#include "Model/Entity/MyCollectUnit.h"

#include "platform/base/KeyedArchive.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/UserDefaults.h"

#include <mutex>

namespace {

// Serialises the process's writes of the list, each with the read it is based on.
struct CollectStoreLock {
    std::mutex mutex;
};

std::mutex& storeMutex()
{
    // Both writers get their mutex here, so they exclude each other and not just themselves.
    return base::ProcessContext::current().service<CollectStoreLock>().mutex;
}

// Expects the caller to hold storeMutex, as it takes no lock itself.
void storeList(const std::vector<std::shared_ptr<MyCollectUnit>>& list)
{
    auto& defaults = base::UserDefaults::standard();
    // An empty list is stored as no key at all, which getAllCollect reads back as an empty list.
    if (list.empty()) {
        defaults.remove(MyCollectUnit::kStoreKey);
        return;
    }
    MyCollectUnit::registerArchiveClass();
    defaults.set(MyCollectUnit::kStoreKey, base::KeyedArchive::archiveList(list));
}

}

MyCollectUnit::MyCollectUnit()
{
    registerArchiveClass();
}

void MyCollectUnit::registerArchiveClass()
{
    // Runs once however many items are made; the lambda must not construct an item, since the
    // constructor leads back to this flag.
    static std::once_flag once;
    std::call_once(once, [] { base::KeyedArchive::registerClass<MyCollectUnit>("MyCollectUnit"); });
}

void MyCollectUnit::encodeWithCoder(base::KeyedArchiver& coder) const
{
    coder.encode("collectUrl", collectUrl);
    coder.encode("shareUrl", shareUrl);
    coder.encode("title", title);
    coder.encode("type", type);
    coder.encode("time", time);
    coder.encode("picurl", picurl);
    coder.encode("location", location);
    coder.encode("date", date);
    coder.encode("good", good);
    coder.encode("cmtnum", cmtnum);
    coder.encode("showdate", showdate);
    coder.encode("show_cmtnum", show_cmtnum);
    coder.encode("show_cmtnum_0", show_cmtnum_0);
    coder.encode("show_good", show_good);
    coder.encode("show_good_0", show_good_0);
    coder.encode("colorindex", colorindex);
    coder.encode("iconStr", iconStr);
    coder.encode("strId", strId);
    coder.encode("func", func);
    coder.encode("saleType", saleType);
    coder.encode("paperDate", paperDate);
    coder.encode("paperBanci", paperBanci);
}

void MyCollectUnit::initWithCoder(const base::KeyedUnarchiver& coder)
{
    collectUrl = coder.decodeString("collectUrl");
    shareUrl = coder.decodeString("shareUrl");
    title = coder.decodeString("title");
    type = coder.decodeString("type");
    // This is the field that holds a date value, while date below is plain text, so their decoders
    // are not interchangeable.
    time = coder.decodeDate("time");
    picurl = coder.decodeString("picurl");
    location = coder.decodeString("location");
    date = coder.decodeString("date");
    good = coder.decodeString("good");
    cmtnum = coder.decodeString("cmtnum");
    showdate = coder.decodeInt32("showdate");
    show_cmtnum = coder.decodeInt32("show_cmtnum");
    show_cmtnum_0 = coder.decodeInt32("show_cmtnum_0");
    show_good = coder.decodeInt32("show_good");
    show_good_0 = coder.decodeInt32("show_good_0");
    colorindex = coder.decodeInt32("colorindex");
    iconStr = coder.decodeString("iconStr");
    strId = coder.decodeString("strId");
    func = coder.decodeString("func");
    saleType = coder.decodeString("saleType");
    paperDate = coder.decodeString("paperDate");
    paperBanci = coder.decodeString("paperBanci");
}

std::vector<std::shared_ptr<MyCollectUnit>> MyCollectUnit::getAllCollect()
{
    // Nothing may have constructed an item yet in this run, so the class is registered before
    // decoding.
    registerArchiveClass();
    auto bytes = base::UserDefaults::standard().data(kStoreKey);
    if (bytes.empty())
        return {};
    return base::KeyedArchive::unarchiveList<MyCollectUnit>(bytes);
}

// Replaces the stored list without looking at it. To edit what is stored, use changeCollectArray,
// which also covers the read with the lock. The answer is true for every list, an empty one
// included.
bool MyCollectUnit::reSetCollectArray(const std::vector<std::shared_ptr<MyCollectUnit>>& list)
{
    std::lock_guard lock(storeMutex());
    storeList(list);
    return true;
}

void MyCollectUnit::changeCollectArray(const std::function<void(std::vector<std::shared_ptr<MyCollectUnit>>&)>& change)
{
    // Held from the read to the write, so two changes cannot start from the same list and drop one
    // another's items. The mutex is not recursive: the callback must not call changeCollectArray
    // or reSetCollectArray, or it would block on itself.
    std::lock_guard lock(storeMutex());
    auto list = getAllCollect();
    // The callback edits the list in place; if it throws, the lock is released and the stored list
    // stays as it was.
    change(list);
    storeList(list);
}
