/*
 * Carries out the navigation that screens ask for: it makes the target screen, fills it, and
 * pushes or presents it on the controller it was handed. Items, messages and favourites go through
 * ItemRouting, which chooses the screen. Calls about the drawer, the home, the click log, the
 * launch ad and push reach the running AppDelegate instead. That delegate is looked up anew on
 * each call, and without one these calls do nothing or return null or 0.
 */
#include "Shell/App/MainRouter.h"

#include "Account/AddInfoViewController.h"
#include "Account/LoginViewController.h"
#include "Account/RegistrationViewController.h"
#include "Community/MyQuestionViewController.h"
#include "Community/PostTieViewController.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/BupViewController.h"
#include "News/Lists/ItemlistViewController.h"
#include "Paper/PaperHomeViewController.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/App/ItemRouting.h"
#include "Shell/App/SidraController.h"
#include "Shell/ChooseLocationViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/ScreenRegistry.h"

#include <string_view>
#include <utility>

namespace {

// Null both when there is no delegate and when the delegate has no drawer, so the four drawer
// methods below need only one test.
std::shared_ptr<SidraController> drawerFrame()
{
    auto app = AppDelegate::shared();
    return app ? app->drawerController() : nullptr;
}

// Shared by the pushed and the presented page. It fills in the content only; the bottom bar and
// isPresent depend on how the page is shown and are left to the caller.
std::shared_ptr<CustomWebViewController> webPageScreen(const AppRouter::WebPage& page)
{
    auto screen = std::make_shared<CustomWebViewController>();
    screen->showUrl = page.url;
    screen->shareTitle = page.shareTitle;
    screen->shareIconUrl = page.shareIconUrl;
    screen->ndate = page.date;
    screen->func = page.func;
    screen->urlType = page.urlType;
    return screen;
}

}

// The login screen comes from the storyboard's registry rather than a constructor. If the scene
// isn't found, nothing is pushed.
void MainRouter::openLogin(ui::NavigationController& navigation, std::weak_ptr<LoginViewControllerDelegate> delegate)
{
    auto found = ui::ScreenRegistry::shared().instantiateViewController(std::string(kStoryboard), LoginViewController::kSceneId);
    if (!found)
        return;
    // An expired delegate is not stored, so whatever the scene came with stays in place. The cast
    // decides only about the delegate: the screen found is pushed even if it is of another class.
    if (auto login = std::dynamic_pointer_cast<LoginViewController>(found.object); login && !delegate.expired())
        login->delegate = std::move(delegate);
    navigation.pushViewController(found.object, true);
}

void MainRouter::openProfileCompletion(ui::NavigationController& navigation)
{
    navigation.pushViewController(std::make_shared<AddInfoViewController>(), true);
}

// Makes the article without showing it, for callers that place it themselves. The inputs are
// copied, so later changes to the caller's struct don't reach the screen; articleInputs() is the
// way to those.
std::shared_ptr<ui::ViewController> MainRouter::newArticle(const ArticleInputs& inputs)
{
    auto article = std::make_shared<NewsDetailViewController>();
    article->inputs = inputs;
    return article;
}

void MainRouter::openArticle(ui::NavigationController& navigation, const ArticleInputs& inputs)
{
    auto article = newArticle(inputs);
    article->setHidesBottomBarWhenPushed(true);
    ui::PushTransition::push(navigation, article);
}

// Gives direct access to the inputs inside the screen, or null if the screen is not an article.
// The pointer owns nothing: it is valid only while the screen lives, and writing through it
// changes the screen.
ArticleInputs* MainRouter::articleInputs(ui::ViewController& screen)
{
    auto* article = dynamic_cast<NewsDetailViewController*>(&screen);
    return article ? &article->inputs : nullptr;
}

void MainRouter::openWebPage(ui::NavigationController& navigation, const WebPage& page)
{
    auto screen = webPageScreen(page);
    screen->setHidesBottomBarWhenPushed(true);
    navigation.pushViewController(screen, true);
}

void MainRouter::presentWebPage(ui::ViewController& presenter, const WebPage& page)
{
    auto screen = webPageScreen(page);
    // Set before the page is shown, so that it knows from the start that it was presented.
    // openWebPage() leaves the flag at its default.
    screen->isPresent = true;
    presenter.presentViewController(screen, true);
}

void MainRouter::openComments(ui::NavigationController& navigation, const std::string& newsId, const std::string& func,
    int colorIndex, std::shared_ptr<NewsDetailUnit> head)
{
    auto page = std::make_shared<NewsCommentViewController>();
    page->newsid = newsId;
    page->func = func;
    page->collectColorIndex = colorIndex;
    // Loads the page's view: the id and func must be set before.
    page->setNdUnit(std::move(head));
    page->setHidesBottomBarWhenPushed(true);
    ui::PushTransition::push(navigation, page);
}

// Loaded from its layout by name; if that fails the call ends without pushing anything.
void MainRouter::openRegistration(ui::NavigationController& navigation)
{
    if (auto found = ui::ScreenRegistry::shared().loadViewController(RegistrationViewController::kLayoutName))
        navigation.pushViewController(found.object, true);
}

void MainRouter::openItem(ui::NavigationController& navigation, std::shared_ptr<NewsUnit> item)
{
    // The default Opener means that the article's newsStyle, delegate and notice mark come from
    // Opener's own defaults. An unknown func yields an empty target, which is still passed to
    // open().
    ItemRouting::open(ItemRouting::forItem(item, {}), navigation);
}

void MainRouter::openInboxMessage(ui::NavigationController& navigation, const MyMessageUnit& message,
    std::weak_ptr<ui::ViewController> topicOwner)
{
    // The content serves as the web page's title, and `true` marks the inbox. For a web message
    // "Road closed" is then both the share title and the first field of the click log.
    ItemRouting::open(ItemRouting::forMessage(message, message.content, std::move(topicOwner), true), navigation);
}

// Returns the target instead of opening it, so the caller does the push and decides about the
// click log.
ItemRouting::Target MainRouter::targetForItem(const std::shared_ptr<NewsUnit>& item, const ItemRouting::Opener& opener)
{
    return ItemRouting::forItem(item, opener);
}

// Leaves fromInbox at false, unlike openInboxMessage(): a web page's log then carries the
// message's title, and an article gets no item dated as the message.
ItemRouting::Target MainRouter::targetForMessage(const MyMessageUnit& message, const std::string& webTitle,
    std::weak_ptr<ui::ViewController> topicOwner)
{
    return ItemRouting::forMessage(message, webTitle, std::move(topicOwner));
}

ItemRouting::Target MainRouter::targetForFavourite(const std::shared_ptr<MyCollectUnit>& favourite)
{
    return ItemRouting::forFavourite(favourite);
}

void MainRouter::openPaper(ui::NavigationController& navigation)
{
    ui::PushTransition::push(navigation, std::make_shared<PaperHomeViewController>());
}

// Presents the composer over `presenter`, while its answers go to `opener`, which may be a
// different screen. The opener is passed weakly, so this call doesn't keep it alive.
void MainRouter::presentQuestionComposer(ui::ViewController& presenter, const std::string& cid, std::weak_ptr<ui::ViewController> opener)
{
    auto composer = std::make_shared<PostTieViewController>();
    composer->postType = 0;
    composer->currentCid = cid;
    composer->delegate = std::move(opener);
    presenter.presentViewController(composer, true);
}

void MainRouter::openMyQuestions(ui::NavigationController& navigation)
{
    navigation.pushViewController(std::make_shared<MyQuestionViewController>(), true);
}

void MainRouter::openAreaPicker(ui::NavigationController& navigation)
{
    auto picker = std::make_shared<ChooseLocationViewController>();
    picker->setHidesBottomBarWhenPushed(true);
    navigation.pushViewController(picker, true);
}

// The same picker class as openAreaPicker(). The choosePersonArea flag and the delegate are what
// make it choose an area for the profile, so both are set before the push.
void MainRouter::openProfileAreaPicker(ui::NavigationController& navigation, std::weak_ptr<ChoosePersonAreaDelegate> delegate)
{
    auto picker = std::make_shared<ChooseLocationViewController>();
    picker->choosePersonArea = true;
    picker->delegate = std::move(delegate);
    navigation.pushViewController(picker, true);
}

// The search is the single-list screen working on a category made here, not on one from the
// channel table. The screen is returned unpushed for the caller to place.
std::shared_ptr<ui::ViewController> MainRouter::newsSearchScreen()
{
    auto category = std::make_shared<NewsCatogoryEntity>();
    category->cid = "-1";
    category->typeName = "新闻搜索";
    category->style = 0;
    auto list = std::make_shared<ItemlistViewController>();
    list->categoryEntity = std::move(category);
    list->showOneView = true;
    return list;
}

// Without a drawer the answer is 0, which the caller can't tell from a drawer whose mask is 0.
unsigned MainRouter::drawerGestureMask() const
{
    auto drawer = drawerFrame();
    return drawer ? drawer->openDrawerGestureModeMask() : 0;
}

void MainRouter::setDrawerGestureMask(unsigned mask)
{
    if (auto drawer = drawerFrame())
        drawer->setOpenDrawerGestureModeMask(mask);
}

// Lets a screen pass its own pan on to the drawer, which handles it as if it had received the
// gesture itself.
void MainRouter::drawerPanned(ui::PanGestureRecognizer& recognizer)
{
    if (auto drawer = drawerFrame())
        drawer->panGestureCallback(recognizer);
}

// `closed` is tied to the drawer's closing animation: with no drawer there is nothing to close and
// it isn't called.
void MainRouter::closeDrawer(std::function<void()> closed)
{
    if (auto drawer = drawerFrame()) {
        // The drawer's completion takes a bool that callers of closeDrawer() don't see, so a
        // wrapper drops it. The wrapper also tests `closed`, because calling an empty
        // std::function throws.
        drawer->closedDrawerWithFullCloseAnimation_completion(true, [closed = std::move(closed)](bool) {
            if (closed)
                closed();
        });
    }
}

std::shared_ptr<ui::NavigationController> MainRouter::homeNavigationController() const
{
    auto app = AppDelegate::shared();
    return app ? app->homeNavigationController() : nullptr;
}

std::shared_ptr<HomeScreen> MainRouter::homeScreen() const
{
    auto app = AppDelegate::shared();
    return app ? app->homeScreen() : nullptr;
}

// The delegate keeps one slot for these requests, so each click logged here replaces the request
// of the one before.
void MainRouter::logClick(const std::string& title, const std::string& func, const std::string& funcStr)
{
    if (auto app = AppDelegate::shared())
        app->feedBackADAction_func_funcStr(title, func, funcStr);
}

// Only reads the message the delegate holds; it is not taken away, so a second call can return the
// same one.
std::shared_ptr<MyMessageUnit> MainRouter::waitingPushMessage() const
{
    auto app = AppDelegate::shared();
    return app ? app->mymessageunit() : nullptr;
}

void MainRouter::launchAdDone()
{
    if (auto app = AppDelegate::shared())
        app->hideAd();
}

// Works without the delegate: the subscription filter is a static call that needs no screen to be
// open.
void MainRouter::channelTableStored()
{
    // The home's subscription is list type 0.
    BupViewController::filterSubscribed(0);
}

// Passes nullopt for the service's optional argument, as the caller here has no value to give.
void MainRouter::pushSwitchedOn()
{
    if (auto app = AppDelegate::shared())
        app->initPushService(std::nullopt);
}
