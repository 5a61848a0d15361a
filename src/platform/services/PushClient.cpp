/*
 * Keeps the app's push settings in memory and reads its configuration from a property list among
 * the resources. setupWithOption() loads that configuration, while the other setters store what
 * they are given without checking that setup ran. Those for tags and alias end in report(), which
 * posts the stored values back with code 0.
 */
#include "platform/services/PushClient.h"

#include "platform/base/Paths.h"
#include "platform/base/RunLoop.h"
#include "platform/services/PropertyList.h"

#include "platform/base/ProcessContext.h"

namespace services {

PushClient& PushClient::shared()
{
    return base::ProcessContext::current().service<PushClient>();
}

std::optional<PushConfiguration> PushClient::readConfiguration(const std::filesystem::path& file)
{
    auto list = PropertyList::readFile(file);
    // Points into `list`, which therefore has to stay alive until the last lookup; a root that is
    // no dict gives null.
    const auto* dictionary = list ? list->asDictionary() : nullptr;
    if (!dictionary)
        return std::nullopt;
    // A key that is absent or not a string reads as empty. That is fatal only for APP_KEY, which
    // is checked below.
    auto text = [&](const char* key) -> std::string {
        auto it = dictionary->find(key);
        const std::string* value = it == dictionary->end() ? nullptr : it->second.asString();
        return value ? *value : std::string();
    };
    PushConfiguration configuration;
    configuration.appKey = text("APP_KEY");
    configuration.channel = text("CHANNEL");
    auto production = dictionary->find("APS_FOR_PRODUCTION");
    if (production != dictionary->end()) {
        // A flag of another type, such as a string, leaves the default in place.
        if (const bool* flag = production->second.asBool())
            configuration.production = *flag;
    }
    if (configuration.appKey.empty())
        return std::nullopt;
    return configuration;
}

void PushClient::registerForRemoteNotificationTypes(unsigned types, std::vector<std::string> categories)
{
    m_types = types;
    m_categories = std::move(categories);
    m_registered = true;
}

bool PushClient::setupWithOption(const std::optional<base::Value::Dictionary>& launchOptions)
{
    m_launchOptions = launchOptions;
    auto file = base::Paths::resource(ConfigurationResource, "plist");
    // A failed setup also drops the configuration of an earlier one, while the launch options are
    // kept either way.
    m_configuration = file ? readConfiguration(*file) : std::nullopt;
    return m_configuration.has_value();
}

void PushClient::registerDeviceToken(std::string token)
{
    m_deviceToken = std::move(token);
}

void PushClient::setTags_alias(std::set<std::string> tags, std::string alias, TagsAliasCallback callback)
{
    m_tags = std::move(tags);
    m_alias = std::move(alias);
    report(std::move(callback));
}

void PushClient::setTags(std::set<std::string> tags, TagsAliasCallback callback)
{
    // The alias stays as it was, and the callback receives it along with the new tags.
    m_tags = std::move(tags);
    report(std::move(callback));
}

void PushClient::setAlias(std::string alias, TagsAliasCallback callback)
{
    m_alias = std::move(alias);
    report(std::move(callback));
}

void PushClient::report(TagsAliasCallback callback)
{
    if (!callback)
        return;
    // The values as they stand now, as the service would confirm them.
    auto tags = m_tags.value_or(std::set<std::string>());
    // A value that was never set is reported as empty.
    auto alias = m_alias.value_or(std::string());
    // The task owns its copies, so two setTags() calls in a row each report their own tags.
    base::RunLoop::main().post([callback = std::move(callback), tags = std::move(tags), alias = std::move(alias)] {
        callback(0, tags, alias);
    });
}

void PushClient::handleRemoteNotification(base::Value /*payload*/)
{
}

}
