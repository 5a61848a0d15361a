#include "News/Lists/BupViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/ModelArchiveClasses.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/UserDefaults.h"

#include <algorithm>
#include <cstddef>

namespace {

// Rows of the channel table with this position are news channels; the others are menu entries.
constexpr int kNewsChannelPosition = 1;

bool holdsChannel(const std::vector<std::shared_ptr<NewsCatogoryEntity>>& list, const std::string& cid)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& channel) { return channel->cid == cid; });
}

// Where a newly arrived default channel goes in a list of n channels: its disporder, but never
// past the last entry (so it lands before it); a negative disporder counts as past every index.
size_t insertionIndex(int32_t disporder, size_t n)
{
    if (n == 0)
        return 0;
    if (disporder < 0)
        return n - 1;
    return std::min(static_cast<size_t>(disporder), n - 1);
}

}

std::string BupViewController::subscribeKey(int forumdatatype)
{
    return std::string(kSubscribeKeyPrefix) + std::to_string(forumdatatype);
}

std::vector<std::shared_ptr<NewsCatogoryEntity>> BupViewController::storedSubscribe(int forumdatatype)
{
    registerModelArchiveClasses();
    auto bytes = base::UserDefaults::standard().data(subscribeKey(forumdatatype));
    if (bytes.empty())
        return {};
    return base::KeyedArchive::unarchiveList<NewsCatogoryEntity>(bytes);
}

std::vector<std::shared_ptr<NewsCatogoryEntity>> BupViewController::readSubscribe(int forumdatatype)
{
    auto stored = storedSubscribe(forumdatatype);
    if (!stored.empty())
        return stored;

    auto defaults = DataBaseOperations::shareInst().getDefaultSubscribeAction();
    std::stable_sort(defaults.begin(), defaults.end(),
        [](const auto& a, const auto& b) { return a->disporder < b->disporder; });
    for (auto& channel : defaults)
        channel->subscribed = true;
    return defaults;
}

void BupViewController::saveSubscribeForum_forumdatatype(const std::vector<std::shared_ptr<NewsCatogoryEntity>>& list,
    int forumdatatype)
{
    if (list.empty())
        return;
    registerModelArchiveClasses();
    auto& defaults = base::UserDefaults::standard();
    defaults.set(subscribeKey(forumdatatype), base::KeyedArchive::archiveList(list));
    // A failed write keeps the list in memory; the next successful write carries it.
    (void)defaults.synchronize();
}

bool BupViewController::adjustData(int forumdatatype)
{
    auto stored = storedSubscribe(forumdatatype);
    if (stored.empty())
        return false;

    auto& database = DataBaseOperations::shareInst();
    const auto channels = database.getNewsCatogoryAction(kNewsChannelPosition);

    // Channels that still exist keep their place and their archived fields; only the name
    // follows the server.
    std::vector<std::shared_ptr<NewsCatogoryEntity>> merged;
    for (auto& record : stored) {
        auto match = std::find_if(channels.begin(), channels.end(),
            [&](const auto& channel) { return channel->cid == record->cid; });
        if (match == channels.end())
            continue;
        record->typeName = (*match)->typeName;
        merged.push_back(record);
    }

    // Default channels that the previous synchronisation did not know yet. One the list already
    // holds (as after a lost record of known channels) stays where the user put it.
    for (const auto& channel : channels) {
        if (channel->is_menu != 1 || database.isExistsLastCategoryAction(channel->cid))
            continue;
        if (holdsChannel(merged, channel->cid))
            continue;
        merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(insertionIndex(channel->disporder, merged.size())),
            channel);
    }

    saveSubscribeForum_forumdatatype(merged, forumdatatype);
    return true;
}

void BupViewController::filterSubscribed(int forumdatatype)
{
    (void)adjustData(forumdatatype);

    auto& database = DataBaseOperations::shareInst();
    const auto channels = database.getNewsCatogoryAction(kNewsChannelPosition);
    // All or nothing: a half-written record would make known channels count as new next time.
    (void)database.inTransaction([&](SqlDatabase&) {
        database.clearNewsLastCategoryAction();
        for (const auto& channel : channels)
            database.addNewsLastCategoryAction(channel->cid);
        return true;
    });
}

std::vector<std::shared_ptr<NewsCatogoryEntity>> BupViewController::filterWaitSubscribed(int forumdatatype) const
{
    const auto subscribed = readSubscribe(forumdatatype);
    auto channels = DataBaseOperations::shareInst().getNewsCatogoryAction(kNewsChannelPosition);
    std::erase_if(channels, [&](const auto& channel) { return holdsChannel(subscribed, channel->cid); });
    return channels;
}
