/*
 * Keeps one mutex-guarded list of observations that registering, removing and posting share.
 * Registering and posting first sweep out entries whose owner has ended, and posting then copies
 * the matching entries and calls them with the mutex released. A callback may therefore add,
 * remove or post itself, and what it adds waits for the next post.
 */
#include "platform/base/NotificationCenter.h"

#include "platform/base/ProcessContext.h"

#include <algorithm>

namespace base {

NotificationCenter& NotificationCenter::defaultCenter()
{
    return ProcessContext::current().service<NotificationCenter>();
}

void NotificationCenter::addObserver(const std::shared_ptr<const void>& owner, std::string name, const void* object, Callback callback)
{
    if (!owner)
        return;
    auto observation = std::make_shared<Observation>(Observation { owner, owner.get(), std::move(name), object, std::move(callback) });
    // Declared before the lock, so destroyed after it: the callbacks swept out end with the mutex
    // free. The other order could deadlock, as the mutex is not recursive.
    Observations orphans;
    std::lock_guard lock(m_mutex);
    orphans = takeLocked(isOrphan);
    m_observations.push_back(std::move(observation));
}

NotificationCenter::Observations NotificationCenter::takeLocked(const std::function<bool(const Observation&)>& matches)
{
    Observations taken;
    std::erase_if(m_observations, [&](const std::shared_ptr<Observation>& observation) {
        if (!matches(*observation))
            return false;
        observation->removed = true;
        taken.push_back(observation);
        return true;
    });
    return taken;
}

void NotificationCenter::removeObserver(const void* observer)
{
    removeObserver(observer, {}, nullptr);
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name, const void* object)
{
    Observations removed;
    std::lock_guard lock(m_mutex);
    // Empty and null are wildcards of the request only: removing "a" leaves the observer's
    // observation registered under the empty name, though that one hears "a" too.
    removed = takeLocked([&](const Observation& observation) {
        return observation.observer == observer && (name.empty() || observation.name == name)
            && (!object || observation.object == object);
    });
}

void NotificationCenter::post(std::string name, std::shared_ptr<void> object, Value userInfo)
{
    post(Notification { std::move(name), std::move(object), std::move(userInfo) });
}

void NotificationCenter::post(const Notification& notification)
{
    Observations receivers, orphans;
    {
        std::lock_guard lock(m_mutex);
        orphans = takeLocked(isOrphan);
        for (auto& observation : m_observations) {
            if (!observation->name.empty() && observation->name != notification.name)
                continue;
            if (observation->object && observation->object != notification.object.get())
                continue;
            receivers.push_back(observation);
        }
    }
    for (auto& observation : receivers) {
        std::shared_ptr<const void> owner;
        {
            std::lock_guard lock(m_mutex);
            // The flag is read under the mutex for each receiver because the copied list still
            // holds entries that an earlier callback or another thread has removed.
            if (observation->removed)
                continue;
            // The owner may have ended since the list was taken, even inside an earlier callback.
            owner = observation->owner.lock();
            if (!owner)
                continue;
        }
        observation->callback(notification);
    }
}

size_t NotificationCenter::observationCount() const
{
    std::lock_guard lock(m_mutex);
    // Orphans stay in the list until the next registration or post, so the list's size could be
    // too high.
    return static_cast<size_t>(std::count_if(m_observations.begin(), m_observations.end(),
        [](const std::shared_ptr<Observation>& observation) { return !observation->owner.expired(); }));
}

}
