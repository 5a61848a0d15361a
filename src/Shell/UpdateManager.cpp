#include "Shell/UpdateManager.h"

#include "platform/base/ProcessContext.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/EntityJson.h"
#include "Model/Entity/FlashUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Request/MTRequest.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "News/Lists/BupViewController.h"
#include "Shell/AppDelegate.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/AccelerationClient.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <limits>
#include <mutex>

using base::Json;

namespace {

// Positions of the channel table: news channels and left-menu entries.
constexpr int32_t kChannelPosition = 1;
constexpr int32_t kMenuPosition = 0;
// The list type of the home's subscription.
constexpr int kHomeSubscription = 0;

std::vector<std::shared_ptr<NewsCatogoryEntity>> categories(const nlohmann::json& variable, std::string_view key,
    const std::string& imageBase, int32_t position)
{
    return EntityJson::records(Json::array(variable, key), [&](const nlohmann::json& item) {
        return NewsCatogoryEntity::fromJson(item, imageBase, position);
    });
}

// A reply member that is a text, or nothing (absent, or of another kind).
const std::string* textMember(const nlohmann::json& object, std::string_view key)
{
    const nlohmann::json* value = Json::member(object, key);
    return value && value->is_string() ? value->get_ptr<const std::string*>() : nullptr;
}

}

std::shared_ptr<UpdateManager> UpdateManager::sharedManager()
{
    return base::ProcessContext::current().sharedService<UpdateManager>();
}

UpdateManager::UpdateManager() = default;

// A check or synchronisation still under way holds only a weak reference to the manager, and a
// manager that is gone is not called.
UpdateManager::~UpdateManager() = default;

void UpdateManager::needUpdate()
{
    getdata();
}

void UpdateManager::getdata()
{
    if (!httpupdate) {
        httpupdate = std::make_shared<HttpUpdate>();
        httpupdate->delegate = weak_from_this();
    }
    httpupdate->url = ApiConfig::apiUrl("news.php?m=check&city=");
    SystemUtils::Params params = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        params.insert_or_assign(key, std::move(value));
    httpupdate->startAFAsynHttpFormData(params);
}

void UpdateManager::getdataDidFinished(const std::shared_ptr<HttpBase>& request)
{
    if (!request || request != httpupdate)
        return;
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
        topClassNeedUpdate = false;
    }

    // A copy: the block may replace itself.
    if (auto block = finish)
        block(topClassNeedUpdate);
}

void UpdateManager::getdataDidFailed(const std::shared_ptr<HttpBase>& request)
{
    if (!request || request != httpupdate)
        return;
    auto self = shared_from_this();
    if (auto block = finish)
        block(true);
}

void UpdateManager::updateTopForumsData()
{
    if (categoryRequest) {
        categoryRequest->ignoreReply();
        categoryRequest.reset();
    }
    const int number = ++m_topForumsRequests;
    categoryRequest = std::make_shared<MTRequest>();
    categoryRequest->method = "POST";
    categoryRequest->URL = ApiConfig::apiUrl("news.php?m=class");
    // A failed channel request changes nothing but the outcome it leaves, and tells the
    // completion so that a screen waiting for the channels can stop waiting.
    categoryRequest->setReplyHandlers(
        shared_from_this(),
        [number](UpdateManager& self, const std::string& data) {
            self.m_lastTopForums = { .request = number };
            self.categoriesReplied(data);
        },
        [number](UpdateManager& self, int error) {
            self.m_lastTopForums = { .request = number, .error = error };
            self.topForumsFailed();
        });
    categoryRequest->sendAsynchRequest();
}

void UpdateManager::categoriesReplied(const std::string& data)
{
    auto reply = Json::parse(data);
    const nlohmann::json* variable = reply ? Json::object(*reply, "variable") : nullptr;
    if (!variable) {
        topForumsFailed();
        return;
    }
    auto self = shared_from_this();

    const std::string imageBase = Json::textOr(*variable, "imgurl");
    // A channel without an id cannot be listed or subscribed: it is skipped, and a list of
    // only such entries counts as no channels.
    auto channels = categories(*variable, "class_news", imageBase, kChannelPosition);
    std::erase_if(channels, [](const auto& channel) { return channel->cid.empty(); });
    const auto menus = categories(*variable, "left_menus", imageBase, kMenuPosition);

    // The reply replaces the table in one transaction, so that an interrupted write leaves the
    // previous channels. A reply without channels keeps the stored ones; its menu entries still
    // replace the stored entries rather than being added to them a second time.
    bool channelsStored = false;
    if (!channels.empty() || !menus.empty()) {
        auto& database = DataBaseOperations::shareInst();
        bool committed = database.inTransaction([&](SqlDatabase&) {
            auto kept = channels.empty() ? database.getNewsCatogoryAction(kChannelPosition) : channels;
            // Every write answers whether it landed (a read-only database, a repeated id): unless
            // all did, the previous table stays rather than a part of the new one.
            bool written = database.clearNewsCatogoryAction();
            for (const auto& channel : kept) {
                channel->position = kChannelPosition;
                written = written && database.addNewNewsCatogoryAction(*channel);
            }
            for (const auto& menu : menus)
                written = written && database.addNewNewsCatogoryAction(*menu);
            return written;
        });
        channelsStored = committed && !channels.empty();
    }
    m_lastTopForums.readable = true;
    m_lastTopForums.stored = channelsStored;

    if (channelsStored) {
        BupViewController::filterSubscribed(kHomeSubscription);
        if (auto block = topForumsFinish)
            block(true);
    }

    if (auto app = AppDelegate::shared()) {
        if (const std::string* city = textMember(*variable, "city"))
            app->city = *city;
        app->categoryLoaded = true;
        if (const std::string* county = textMember(*variable, "county"))
            app->county = *county;
        if (app->city.empty())
            app->city = kDefaultCity;
    }

    base::NotificationCenter::defaultCenter().post(kCategoryFinishedNotification);
}

void UpdateManager::topForumsFailed()
{
    auto self = shared_from_this();
    if (auto block = topForumsFinish)
        block(false);
}
