#pragma once

#include <string>
#include <vector>

namespace services {

// A notification the app scheduled on the device itself.
struct LocalNotification {
    std::string alertBody;
    double fireDate = 0; // seconds since 1970
};

// What the device shows of the app's notifications outside it: the number badge on the app's
// icon and the local notifications still to fire. Main thread only.
class UserNotifications {
public:
    // The device's, for the process context.
    static UserNotifications& shared();

    int applicationIconBadgeNumber() const { return m_badge; }
    // A negative number counts as 0 (no badge).
    void setApplicationIconBadgeNumber(int number) { m_badge = number < 0 ? 0 : number; }

    void scheduleLocalNotification(LocalNotification notification);
    const std::vector<LocalNotification>& scheduledLocalNotifications() const { return m_scheduled; }
    void cancelAllLocalNotifications() { m_scheduled.clear(); }

private:
    int m_badge = 0;
    std::vector<LocalNotification> m_scheduled;
};

}
