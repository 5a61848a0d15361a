#pragma once

#include "platform/base/Value.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace services {

// The key of the launch options under which the platform hands the payload of the push
// notification that launched the app.
inline constexpr const char* LaunchOptionsRemoteNotificationKey = "remoteNotification";

// What the app asks to be allowed to show for a notification (bits).
enum RemoteNotificationType : unsigned {
    RemoteNotificationTypeNone = 0,
    RemoteNotificationTypeBadge = 1 << 0,
    RemoteNotificationTypeSound = 1 << 1,
    RemoteNotificationTypeAlert = 1 << 2,
};

// The push service's settings for this app, read from a property list among the resources.
struct PushConfiguration {
    std::string appKey;
    std::string channel;
    bool production = false;

    bool operator==(const PushConfiguration&) const = default;
};

// The push-notification client. Nothing here reaches a push service: the client keeps what the
// app tells it (registration, configuration, device token, tags, alias) so that the app can read
// it back. Tests derive a recording client and install it in the process context. Main thread only.
class PushClient {
public:
    // The service's connection events, posted on the default notification centre without object.
    static constexpr const char* NetworkDidSetupNotification = "services.push.networkDidSetup";
    static constexpr const char* NetworkDidCloseNotification = "services.push.networkDidClose";
    static constexpr const char* NetworkDidRegisterNotification = "services.push.networkDidRegister";
    static constexpr const char* NetworkDidLoginNotification = "services.push.networkDidLogin";
    static constexpr const char* NetworkDidReceiveMessageNotification = "services.push.networkDidReceiveMessage";

    // The resource that holds the configuration: "PushConfig.plist", a dictionary with the texts
    // "APP_KEY" and "CHANNEL" and the boolean "APS_FOR_PRODUCTION".
    static constexpr const char* ConfigurationResource = "PushConfig";

    virtual ~PushClient() = default;

    // The process context's client.
    static PushClient& shared();

    // Reads a configuration file; nothing when it is missing, broken, or has no application key.
    static std::optional<PushConfiguration> readConfiguration(const std::filesystem::path& file);

    // Asks the platform for permission to show notifications of these kinds.
    virtual void registerForRemoteNotificationTypes(unsigned types, std::vector<std::string> categories = {});
    bool isRegisteredForRemoteNotifications() const { return m_registered; }
    // Stops the delivery of notifications to this app until it registers again.
    virtual void unregisterForRemoteNotifications() { m_registered = false; }
    unsigned registeredTypes() const { return m_types; }
    const std::vector<std::string>& registeredCategories() const { return m_categories; }

    // Sets the client up with the configuration resource and the launch options (none when the app
    // was already running). False, and the client stays unconfigured, when the resource is missing
    // or broken.
    virtual bool setupWithOption(const std::optional<base::Value::Dictionary>& launchOptions);
    bool isSetUp() const { return m_configuration.has_value(); }
    const std::optional<PushConfiguration>& configuration() const { return m_configuration; }
    const std::optional<base::Value::Dictionary>& launchOptions() const { return m_launchOptions; }

    // The token the platform gave for this device.
    void registerDeviceToken(std::string token);
    const std::string& deviceToken() const { return m_deviceToken; }

    // Called later on the main run loop with 0 (success), the tags and the alias as kept.
    using TagsAliasCallback = std::function<void(int code, const std::set<std::string>& tags, const std::string& alias)>;
    // Replaces the device's tags, its alias, or both.
    void setTags_alias(std::set<std::string> tags, std::string alias, TagsAliasCallback callback = {});
    void setTags(std::set<std::string> tags, TagsAliasCallback callback = {});
    void setAlias(std::string alias, TagsAliasCallback callback = {});
    // Nothing until the first call that sets them.
    const std::optional<std::set<std::string>>& tags() const { return m_tags; }
    const std::optional<std::string>& alias() const { return m_alias; }

    // The app hands every received notification to the client, which would count it as
    // delivered with the service; here there is no service to tell.
    virtual void handleRemoteNotification(base::Value payload);

private:
    void report(TagsAliasCallback callback);

    unsigned m_types = RemoteNotificationTypeNone;
    std::vector<std::string> m_categories;
    bool m_registered = false;
    std::optional<PushConfiguration> m_configuration;
    std::optional<base::Value::Dictionary> m_launchOptions;
    std::string m_deviceToken;
    std::optional<std::set<std::string>> m_tags;
    std::optional<std::string> m_alias;
};

}
