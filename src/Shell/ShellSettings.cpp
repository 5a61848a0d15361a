#include "Shell/ShellSettings.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Request/HttpNewsList.h"
#include "Model/Util/ListPageStore.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/LaunchSettingsKeys.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/PushClient.h"
#include "platform/ui/ImageCache.h"

bool ShellSettings::cityChosenByHand()
{
    return base::UserDefaults::standard().boolValue(kCityChosenByHandKey);
}

bool ShellSettings::pushIsOn()
{
    return base::UserDefaults::standard().string(LaunchSettingsKeys::kPushMessageKey) == "yes";
}

void ShellSettings::setPush(bool on)
{
    base::UserDefaults::standard().set(LaunchSettingsKeys::kPushMessageKey, on ? "yes" : "no");
    if (!on) {
        services::PushClient::shared().unregisterForRemoteNotifications();
        return;
    }
    if (auto router = AppRouter::current())
        router->pushSwitchedOn();
}

void ShellSettings::removeCachedListPages()
{
    auto& defaults = base::UserDefaults::standard();
    ListPageStore::shared().removeAll();
    defaults.remove(HttpNewsList::kCacheKey);
    defaults.remove(kListDetailCacheKey);
    (void)defaults.synchronize();
}

void ShellSettings::clearCaches()
{
    auto& images = ui::ImageCache::shared();
    images.clearDisk();
    images.clearMemory();
    auto& database = DataBaseOperations::shareInst();
    database.clearAllAskCatsInfoAction();
    database.clearDetailAction();
    database.clearAllNewsListAction();
    database.clearAllPaperAreaInfoAction();
    database.clearAllPaperListInfoAction();
    // The file gives back the space of what was cleared, on the database's background queue.
    database.compactLater();
    removeCachedListPages();
}
