// What the topic page opens: its items by their func, the counts an article reports back, the
// topic's comment page, the links of its rich text, and the share of the topic with its reward.

#include "Special/SpecialViewController.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/MTRequest.h"
#include "Model/Util/DataTime.h"
#include "News/Detail/ArticleShare.h"
#include "News/Detail/ArticleInputs.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Lists/ItemTarget.h"
#include "Shell/Base/AppRouter.h"
#include "Special/TopicLinks.h"
#include "Special/TopicOpening.h"
#include "Special/TopicShare.h"
#include "platform/base/Text.h"
#include "platform/services/ShareClient.h"
#include "platform/ui/NavigationController.h"

void SpecialViewController::prepareOpening(ItemRouting::Target& target)
{
    // An article knows the topic it was opened from.
    auto router = AppRouter::current();
    // Only a screen for which the router has article inputs is changed; any other target passes
    // through untouched.
    if (auto* article = router && target.screen ? router->articleInputs(*target.screen) : nullptr) {
        article->fromSubject = true;
        article->subid = topicId();
    }
}

void SpecialViewController::reloadNewaInfoAction_goodNum_cmtNum(const std::string& id, const std::string& goodNum, const std::string& cmtNum)
{
    // The remembered selection goes in with the reported id and counts, and null means there is no
    // item to update. The table is then left alone instead of being reloaded for nothing.
    auto item = TopicOpening::changedByCounts(sectionArray(), selectSection, selectNewsId, id, goodNum, cmtNum);
    if (!item)
        return;
    item->good = goodNum;
    item->cmtnum = cmtNum;
    reloadData();
}

void SpecialViewController::commentMoreButttonClicked()
{
    // The navigation is taken from the page's owner, held weakly in par, and not from the page
    // itself as for links. If the owner is gone, nothing opens.
    auto owner = par.lock();
    auto navigation = owner ? owner->navigationController() : nullptr;
    auto router = AppRouter::current();
    if (!navigation || !router)
        return;
    auto unit = std::make_shared<NewsDetailUnit>();
    unit->title = stitle();
    // The conditional yields a temporary; binding it to a const reference keeps it alive to the
    // end of the function.
    const auto& request = m_loader ? m_loader->request() : nullptr;
    // The update time is a text and is turned into a number first. Without a request the date is
    // built from 0.
    unit->time = DataTime::getStringFromDate(base::Date { request ? base::Text::doubleValue(request->update) : 0 });
    unit->src = "";
    router->openComments(*navigation, topicId(), "zt", 100, unit);
}

// --- Links of the rich text ---

bool SpecialViewController::webView_shouldStartLoadWithRequest_navigationType(ui::WebView&, const ui::WebRequest& request, ui::WebViewNavigationType)
{
    // The return value decides whether the web view loads the address itself: true only for links
    // handled in place.
    switch (TopicLinks::handling(request.url)) {
    case TopicLinks::Handling::AppScheme:
        openUrlScheme(request.url);
        return false;
    // Returns false even when there is no navigation or router, so a web page never replaces the
    // rich text inside its row.
    case TopicLinks::Handling::WebPage: {
        auto navigation = navigationController();
        if (auto router = AppRouter::current(); navigation && router)
            router->openWebPage(*navigation, { .url = request.url, .func = "", .urlType = 2 });
        return false;
    }
    case TopicLinks::Handling::InPlace:
        break;
    }
    return true;
}

// Every destination needs the navigation, so its absence ends the call early. The router is
// checked case by case, because a topic is pushed without it.
void SpecialViewController::openUrlScheme(const std::string& url)
{
    using Kind = TopicLinks::Destination::Kind;
    auto navigation = navigationController();
    auto router = AppRouter::current();
    if (!navigation)
        return;
    const auto destination = TopicLinks::destination(url);
    switch (destination.kind) {
    case Kind::Nothing:
        return;
    case Kind::Register:
        if (router)
            router->openRegistration(*navigation);
        return;
    case Kind::Login:
        // Nothing waits for this login.
        if (router)
            router->openLogin(*navigation, {});
        return;
    // The new topic page is stacked on this one and needs only an item with the topic's id. The
    // item is set before the push, so the page has it by the time it is shown.
    case Kind::Topic: {
        auto item = std::make_shared<NewsUnit>();
        item->funcstr = destination.id;
        auto topic = std::make_shared<SpecialViewController>();
        topic->newsunit = item;
        topic->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(topic, true);
        return;
    }
    // The link brings only an id and a title, so the item is put together here with func "list"
    // before the router opens it like a listed one.
    case Kind::List: {
        auto item = std::make_shared<NewsUnit>();
        item->func = "list";
        item->funcstr = destination.id;
        item->title = destination.title;
        if (router)
            router->openItem(*navigation, item);
        return;
    }
    // The id goes in twice, as strId and inside the item, because the article's inputs have both.
    case Kind::Article: {
        auto item = std::make_shared<NewsUnit>();
        item->funcstr = destination.id;
        if (router)
            router->openArticle(*navigation, { .strId = destination.id, .funcString = "news", .newsunit = item, .newsStyle = 0 });
        return;
    }
    }
}

// --- Sharing ---

std::string SpecialViewController::shareImgUrl() const
{
    // Only the thumb is filled in; the other inputs keep their defaults.
    TopicShare::Inputs in;
    in.thumb = thumbImgUrl();
    return TopicShare::picture(in, ApiConfig::server());
}

void SpecialViewController::rightbuttonClicked()
{
    const auto& request = m_loader ? m_loader->request() : nullptr;
    // Without a request the url is left empty, and TopicShare::content() gets it that way together
    // with the server.
    const TopicShare::Inputs in { .title = stitle(), .abstract = abstract(), .url = request ? request->url : std::string(), .thumb = thumbImgUrl() };
    // The share may end after the page has closed, so the callback holds the page weakly. Casting
    // an expired, null pointer gives null again: the reward request is then skipped, but the
    // notice of success still shows.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    services::ShareClient::shared().showShareActionSheet(TopicShare::content(in, ApiConfig::server()), ArticleShare::sheetPlatforms(), {},
        [weak](const services::ShareResult& result) {
            // A cancelled or failed share sends nothing and says nothing.
            if (result.state != services::ShareState::Success)
                return;
            if (auto page = std::static_pointer_cast<SpecialViewController>(weak.lock()))
                page->shareFeedbackAction(ArticleShare::rewardName(result.platform));
            CommentPanelHost::notice("分享成功");
        });
}

// Called only after a successful share, with the platform's reward name. The request is kept in a
// member so that it outlives this call; another share puts a new one in its place.
void SpecialViewController::shareFeedbackAction(const std::string& shareType)
{
    m_shareFeedback = std::make_shared<MTRequest>();
    m_shareFeedback->method = "POST";
    m_shareFeedback->replyLimit = ApiConfig::maxActionReplyBytes;
    m_shareFeedback->URL = ApiConfig::server() + "/kavu/user.php";
    m_shareFeedback->paramsFromDictionary(TopicShare::rewardFields(shareType));
    // The reply changes nothing, and a failure says nothing.
    m_shareFeedback->setReplyHandlers<ui::ViewController>(shared_from_this(), [](ui::ViewController&, const std::string&) { });
    m_shareFeedback->sendAsynchRequest();
}
