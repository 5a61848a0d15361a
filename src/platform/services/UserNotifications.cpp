/*
 * Keeps scheduled notifications in the order of the calls, neither sorted by date nor checked for
 * duplicates.
 */
#include "platform/services/UserNotifications.h"

#include "platform/base/ProcessContext.h"

#include <utility>

namespace services {

UserNotifications& UserNotifications::shared()
{
    return base::ProcessContext::current().service<UserNotifications>();
}

void UserNotifications::scheduleLocalNotification(LocalNotification notification)
{
    m_scheduled.push_back(std::move(notification));
}

}
