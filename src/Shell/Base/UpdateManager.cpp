#include "Shell/Base/UpdateManager.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/FlashUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/CategoryReply.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/AppState.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/AccelerationClient.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// The position of news channels in the channel table.
constexpr int32_t kChannelPosition = 1;

}

std::shared_ptr<UpdateManager> UpdateManager::sharedManager()
{
    return base::ProcessContext::current().sharedService<UpdateManager>();
}

UpdateManager::UpdateManager() = default;

// A check or synchronisation still under way holds only a weak reference to the manager, and a
// manager that is gone is not called.
UpdateManager::~UpdateManager() = default;

void UpdateManager::tell(std::vector<Completion>& waiters, bool value)
{
    for (auto& waiter : std::exchange(waiters, {})) {
        if (waiter)
            waiter(value);
    }
}

void UpdateManager::needUpdate(Completion finish)
{
    addFinishWaiter(std::move(finish));
    getdata();
}

void UpdateManager::addFinishWaiter(Completion finish)
{
    if (finish)
        m_finishWaiters.push_back(std::move(finish));
}

void UpdateManager::getdata()
{
    if (!httpupdate) {
        httpupdate = std::make_shared<HttpUpdate>();
        httpupdate->setReplyHandlers(
            shared_from_this(), [](UpdateManager& self, HttpBase&) { self.checkFinished(); },
            [](UpdateManager& self, HttpBase&) { self.checkFailed(); });
    }
    httpupdate->url = ApiConfig::operation("news.php", "check").add("city", "").str();
    SystemUtils::Params params = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        params.insert_or_assign(key, std::move(value));
    httpupdate->startAFAsynHttpFormData(params);
}

void UpdateManager::checkFinished()
{
    auto self = shared_from_this();

    const auto& flashes = httpupdate->flashArray;
    if (flashes.size() >= 2) {
        double height = ui::Screen::main().bounds().height();
        bool firstSize = std::fabs(height - kFirstFlashScreenHeight) < std::numeric_limits<double>::epsilon();
        flashUnit = flashes[firstSize ? 0 : 1];
    }

    auto& defaults = base::UserDefaults::standard();
    services::AccelerationClient::shared().setProxyEnabled(defaults.boolValue(HttpUpdate::kCdnKey));

    double updateDate = httpupdate->update_date;
    if (defaults.doubleValue(kUpdateKey) != updateDate) {
        defaults.set(kUpdateKey, updateDate);
        // A failed write keeps the value in memory; the next successful write carries it.
        (void)defaults.synchronize();
        topClassNeedUpdate = true;
    } else {
        // Without channels there is no way into the app: the time stamp cannot say they are
        // current (it may be missing, unusable, or stored by a run whose channels never came).
        topClassNeedUpdate = DataBaseOperations::shareInst().getNewsCatogoryAction(kChannelPosition).empty();
    }
    tell(m_finishWaiters, topClassNeedUpdate);
}

void UpdateManager::checkFailed()
{
    auto self = shared_from_this();
    tell(m_finishWaiters, true);
}

void UpdateManager::updateTopForumsData(Completion topForumsFinish)
{
    if (topForumsFinish)
        m_topForumsWaiters.push_back(std::move(topForumsFinish));
    const int number = ++m_topForumsRequests;
    m_categoryRequest = std::make_shared<MTRequest>();
    m_categoryRequest->method = "POST";
    m_categoryRequest->replyLimit = ApiConfig::maxChannelReplyBytes;
    m_categoryRequest->URL = ApiConfig::operation("news.php", "class").str();
    // A failed channel request changes nothing but the outcome it leaves, and tells the waiters
    // so that a screen waiting for the channels can stop waiting.
    m_categoryRequest->setReplyHandlers(
        shared_from_this(),
        [number](UpdateManager& self, const std::string& data) {
            self.m_lastTopForums = { .request = number };
            self.categoriesReplied(data);
        },
        [number](UpdateManager& self, int error) {
            self.m_lastTopForums = { .request = number, .error = error };
            auto keep = self.shared_from_this();
            tell(self.m_topForumsWaiters, false);
        });
    m_categoryRequest->sendAsynchRequest();
}

void UpdateManager::categoriesReplied(const std::string& data)
{
    auto self = shared_from_this();
    const auto reply = CategoryReply::parse(data);
    if (!reply) {
        tell(m_topForumsWaiters, false);
        return;
    }
    const bool channelsStored = reply->store();
    m_lastTopForums.readable = true;
    m_lastTopForums.stored = channelsStored;

    if (channelsStored) {
        if (auto router = AppRouter::current())
            router->channelTableStored();
        tell(m_topForumsWaiters, true);
    }

    auto& state = AppState::shared();
    if (reply->city)
        state.city = *reply->city;
    state.categoryLoaded = true;
    if (reply->county)
        state.county = *reply->county;
    if (state.city.empty())
        state.city = kDefaultCity;

    base::NotificationCenter::defaultCenter().post(kCategoryFinishedNotification);
}
