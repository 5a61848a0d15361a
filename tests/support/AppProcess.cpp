/*
 * Imitates the end of one app process and the start of the next inside a single test program. One
 * function resets the app's process-wide objects, and the other makes the settings store load
 * again for a given home folder. Neither removes files from the home folder, so what one run saved
 * there is available to the next.
 */
#include "support/AppProcess.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Request/HttpMessage.h"
#include "Model/Request/LoginedController.h"
#include "Shell/AppDelegate.h"
#include "Shell/UpdateManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/AccelerationClient.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/ShareClient.h"
#include "platform/services/UserNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ScreenRegistry.h"

namespace testsupport {

void endAppProcess()
{
    AppDelegate::resetForTesting();
    UpdateManager::resetForTesting();
    services::AnalyticsClient::resetForTesting();
    services::ShareClient::resetForTesting();
    services::PushClient::resetForTesting();
    services::AccelerationClient::resetForTesting();
    services::UserNotifications::resetForTesting();
    ui::Application::resetForTesting();
    ui::ScreenRegistry::resetForTesting();
    ui::ImageCache::resetForTesting();
    base::NotificationCenter::resetDefaultForTesting();
    DataBaseOperations::resetForTesting();
    LoginedController::resetForTesting();
    // The inbox check is a hook set from outside, so it is cleared by hand.
    HttpMessage::setExistsInInbox(nullptr);
}

void openProcessSettings(const std::filesystem::path& home)
{
    // The store has to be asked for while the home is elsewhere, or it would never notice the move
    // away and back.
    base::Paths::setHome(home / "elsewhere");
    (void)base::UserDefaults::standard();
    base::Paths::setHome(home);
    (void)base::UserDefaults::standard();
}

}
