#include "platform/services/UserNotifications.h"

#include <memory>
#include <utility>

namespace services {

namespace {

std::unique_ptr<UserNotifications>& sharedNotifications()
{
    static std::unique_ptr<UserNotifications> notifications;
    return notifications;
}

}

UserNotifications& UserNotifications::shared()
{
    auto& notifications = sharedNotifications();
    if (!notifications)
        notifications = std::make_unique<UserNotifications>();
    return *notifications;
}

void UserNotifications::resetForTesting()
{
    sharedNotifications().reset();
}

void UserNotifications::scheduleLocalNotification(LocalNotification notification)
{
    m_scheduled.push_back(std::move(notification));
}

}
