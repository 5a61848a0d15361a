/*
 * Counts registrations and set-ups and passes each on to the base client, so the base behaviour
 * still takes place, while notifications handed over are only stored.
 */
#pragma once

#include "platform/services/PushClient.h"

#include <vector>

namespace testsupport {

// A push client that counts the app's registrations and set-ups and keeps the notifications the
// app handed over.
class RecordingPushClient final : public services::PushClient {
public:
    void registerForRemoteNotificationTypes(unsigned types, std::vector<std::string> categories = {}) override
    {
        ++m_registrations;
        PushClient::registerForRemoteNotificationTypes(types, std::move(categories));
    }
    bool setupWithOption(const std::optional<base::Value::Dictionary>& launchOptions) override
    {
        // Counted before the base call, so an attempt is included whatever the base returns.
        ++m_setups;
        return PushClient::setupWithOption(launchOptions);
    }
    void handleRemoteNotification(base::Value payload) override { m_handed.push_back(std::move(payload)); }

    int registrationCount() const { return m_registrations; }
    int setupCount() const { return m_setups; }

private:
    int m_registrations = 0;
    int m_setups = 0;
    std::vector<base::Value> m_handed;
};

}
