#include "platform/base/NotificationCenter.h"

#include "platform/base/ProcessContext.h"

#include <algorithm>

namespace base {

NotificationCenter& NotificationCenter::defaultCenter()
{
    return ProcessContext::current().service<NotificationCenter>();
}

void NotificationCenter::addObserver(const void* observer, std::string name, const void* object, Callback callback)
{
    auto observation = std::make_shared<Observation>(Observation { observer, std::move(name), object, std::move(callback) });
    std::lock_guard lock(m_mutex);
    m_observations.push_back(std::move(observation));
}

void NotificationCenter::removeObserver(const void* observer)
{
    removeObserver(observer, {}, nullptr);
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name, const void* object)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observations, [&](const std::shared_ptr<Observation>& observation) {
        bool matches = observation->observer == observer
            && (name.empty() || observation->name == name)
            && (!object || observation->object == object);
        if (matches)
            observation->removed = true;
        return matches;
    });
}

void NotificationCenter::post(std::string name, std::shared_ptr<void> object, Value userInfo)
{
    post(Notification { std::move(name), std::move(object), std::move(userInfo) });
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<std::shared_ptr<Observation>> receivers;
    {
        std::lock_guard lock(m_mutex);
        for (auto& observation : m_observations) {
            if (!observation->name.empty() && observation->name != notification.name)
                continue;
            if (observation->object && observation->object != notification.object.get())
                continue;
            receivers.push_back(observation);
        }
    }
    for (auto& observation : receivers) {
        {
            std::lock_guard lock(m_mutex);
            if (observation->removed)
                continue;
        }
        observation->callback(notification);
    }
}

size_t NotificationCenter::observationCount() const
{
    std::lock_guard lock(m_mutex);
    return m_observations.size();
}

}
