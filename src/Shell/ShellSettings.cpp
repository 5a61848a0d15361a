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
    // One transaction, so that the tap waits for the database's worker once at most; a large
    // table is set aside at once and its rows deleted, and their space given back, on that worker.
    (void)database.inTransaction([&](SqlDatabase&) {
        database.clearAllAskCatsInfoAction();
        database.clearDetailAction();
        database.clearAllNewsListAction();
        database.clearAllPaperAreaInfoAction();
        database.clearAllPaperListInfoAction();
        return true; // what was cleared stays cleared
    });
    removeCachedListPages();
}
