// Opening what a news list shows: a tapped row, navigation block or carousel item, the push
// message that launched the app, and the counts the opened article reports back.

#include "News/Lists/HomeTableViewController.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Detail/ArticleInputs.h"
#include "News/Lists/ItemTarget.h"
#include "Shell/Base/AppRouter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PushTransition.h"

#include <algorithm>

namespace {

// Rows, navigation blocks and ads end in stretchWork, which remembers the item's funcstr, asks
// AppRouter for a target and opens it on the navigation stack of `par`. Push messages take a route
// of their own through targetForMessage and are filed in the inbox afterwards. The remembered
// funcstr ties the way back to the way out: new counts are taken only for that id. `par` is held
// weakly, so navigationOf gives null when the screen is gone or has no stack, and then nothing is
// pushed.
std::shared_ptr<ui::NavigationController> navigationOf(const std::weak_ptr<ui::ViewController>& owner)
{
    auto screen = owner.lock();
    return screen ? screen->navigationController() : nullptr;
}

}

void HomeTableViewController::stretchWork(const std::shared_ptr<NewsUnit>& item)
{
    if (!item)
        return;
    selectNewsId = item->funcstr;
    // Without an owner navigationOf(par) would be null below and the tap would open nothing.
    if (!par.lock())
        par = weak_from_this();
    ItemRouting::Opener opener;
    opener.delegate = std::dynamic_pointer_cast<ReloadNewsInfoDelegate>(shared_from_this());
    opener.newsStyle = newsstyle;
    auto router = AppRouter::current();
    if (!router)
        return;
    auto target = router->targetForItem(item, opener);
    // Runs before the stack is looked up, so a derived list can still change the target that is
    // about to be opened.
    prepareOpening(target);
    if (auto navigation = navigationOf(par))
        ItemRouting::open(target, *navigation);
}

void HomeTableViewController::showAddsInfo(const std::shared_ptr<NewsUnit>& item)
{
    stretchWork(item);
}

std::shared_ptr<ui::ViewController> HomeTableViewController::detailViewContorller()
{
    ArticleInputs inputs;
    inputs.funcString = "news";
    auto router = AppRouter::current();
    return router ? router->newArticle(inputs) : nullptr;
}

void HomeTableViewController::pushViewControllerAction(const std::shared_ptr<ui::ViewController>& controller)
{
    if (auto navigation = navigationOf(par)) {
        controller->setHidesBottomBarWhenPushed(true);
        ui::PushTransition::push(*navigation, controller);
    }
}

void HomeTableViewController::openPushMessage()
{
    // Until a load has finished the call leaves the message untouched, neither read nor filed.
    if (!getDataFinishedDidExcuted)
        return;
    auto router = AppRouter::current();
    auto message = router ? router->waitingPushMessage() : nullptr;
    if (!message || !message->isOpenMessage)
        return;
    message->isRead = true;
    MyMessageUnit::setReadStatus(*message);
    openPushMessageDetail(message);

    auto inbox = MyMessageUnit::getAllMessage();
    // A message counts as filed only when strId and mtype both match. The emptied strId then
    // serves as the mark that skips the filing below; a message that came without an id is skipped
    // the same way. This follows the opening, so targetForMessage still received the id.
    for (const auto& stored : inbox) {
        if (stored->strId == message->strId && stored->mtype == message->mtype) {
            message->strId.clear();
            break;
        }
    }
    if (!message->strId.empty()) {
        inbox.insert(inbox.begin(), message);
        MyMessageUnit::reSetMessageArray(inbox);
    }
}

void HomeTableViewController::openPushMessageDetail(const std::shared_ptr<MyMessageUnit>& message)
{
    auto navigation = navigationOf(par);
    auto router = AppRouter::current();
    if (!message || !navigation || !router)
        return;
    ItemRouting::open(router->targetForMessage(*message, message->title, par), *navigation);
}

void HomeTableViewController::reloadNewaInfoAction_goodNum_cmtNum(const std::string& id, const std::string& goodNum, const std::string& cmtNum)
{
    if (id != selectNewsId)
        return;
    std::shared_ptr<NewsUnit> item;
    // Style 2 keeps its items in rollArray. For other styles listArray mixes kinds of rows, and
    // get_if passes over those that are not news.
    if (topForumunit && topForumunit->style == 2) {
        auto found = std::ranges::find_if(rollArray, [&](const auto& unit) { return unit && unit->funcstr == id; });
        if (found != rollArray.end())
            item = *found;
    } else {
        for (const auto& row : listArray) {
            auto* news = std::get_if<std::shared_ptr<NewsUnit>>(&row);
            if (news && *news && (*news)->funcstr == id) {
                item = *news;
                break;
            }
        }
    }
    if (!item || (item->cmtnum == cmtNum && item->good == goodNum))
        return;
    // The row shares this object, so changing it here and reloading is enough; no page is fetched.
    item->cmtnum = cmtNum;
    item->good = goodNum;
    reloadData();
}
