// The article's bottom bar, favourites and sharing.

#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/MTRequest.h"
#include "News/Detail/ArticleShare.h"
#include "News/Detail/Favourites.h"
#include "News/Detail/NewsCommentViewController.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppRouter.h"
#include "Views/HorizonLine.h"
#include "platform/base/Device.h"
#include "platform/services/ShareClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Sets up the bottom bar, keeps the favourite and shares the article. setToolView builds the bar
// once from the screen's inputs, and applyArticleToBar adjusts it when a reply has come.
// Favourites are found by the address from identity(), and isCollectOrNot refreshes iscollect and
// collectColorIndex, which the bar and addCollect use. An action that needs a login goes through
// pushLoginScreen, which leaves a code in m_loader to resume by. share takes its content from the
// favourite the screen was opened from, or else from the article, and reports a success to the
// server.
constexpr double kNoticeSeconds = 2.0;
// What a login resumes: the comment input, the favourite.
constexpr int kResumeComment = 0;
constexpr int kResumeFavourite = 7;

void noticeOnTopWindow(const std::string& text)
{
    // Shown on the window and not on this screen's view, so a notice that comes after the screen
    // has closed, as after sharing, can still be seen.
    if (auto window = ui::Application::shared().topWindow())
        ui::Notice::showText(window, text, kNoticeSeconds);
}

bool loggedIn()
{
    return AccountService::shared().isLoggedIn();
}

}

std::shared_ptr<NoteToolBar> NewsDetailViewController::noteToolBar() const
{
    // Null until setToolView has made the bar, so methods that can run before it test the result.
    return std::dynamic_pointer_cast<NoteToolBar>(qoToolbar);
}

// --- The bar ---

void NewsDetailViewController::setToolView()
{
    // Only the building is skipped on a later call. The settings below are applied each time, so
    // calling again refreshes the bar.
    if (!qoToolbar) {
        auto bar = NoteToolBar::load();
        qoToolbar = bar;
        view()->addSubview(bar);
        bar->delegate = std::static_pointer_cast<NewsDetailViewController>(shared_from_this());
        bar->showFromView_Animated_completion(view(), false);
        // The bar keeps this place rather than following the view's bottom edge.
        bar->placeAtBottomOf(*view());
        const ui::Rect f = bar->frame();
        if (hasStatusStrip(base::Device::systemVersion())) {
            auto line = std::make_shared<HorizonLine>(ui::Rect { 0, 0, f.width(), 1 });
            line->setLineColor(ui::Color::fromRGB255(118, 118, 118));
            bar->addSubview(line);
        }
    }
    auto bar = noteToolBar();
    if (inputs.showPaper) {
        bar->commentview->setFrame({ 55, 9, 160, 30 });
        bar->shareButton->setHidden(true);
        // Favourite, like and the right button close up against the right edge, clear of the
        // wider comment entry.
        bar->placeTrailingButtons();
    }
    // Without an id there is no article to act on, so the bar's article buttons are turned off.
    if (inputs.strId.empty()) {
        for (const auto& button : { bar->collectButton, bar->goodButton, bar->shareButton, bar->commentButton, bar->commentBtn })
            button->setEnabled(false);
    }
    bar->collectColorIndex = collectColorIndex;
    bar->setCollectedState(iscollect);
    if (inputs.openedFromMyMsg) {
        for (const auto& button : { bar->shareButton, bar->collectButton, bar->goodButton })
            button->setEnabled(false);
    }
}

// After each reply: sharing and the comment entry as the article allows, the count, the like.
void NewsDetailViewController::applyArticleToBar(const NewsDetailUnit& article)
{
    auto bar = noteToolBar();
    if (!bar)
        return;
    // Repeats the limits set in setToolView, because this call would otherwise turn the button on
    // again. An article with share at 1 but opened from a message, or without an id, keeps it off.
    bar->shareButton->setEnabled(article.share == 1 && !inputs.openedFromMyMsg && !inputs.openedFromSystemMsg && !inputs.strId.empty());
    bar->commentview->setHidden(article.comment != 1 || inputs.openedFromMyMsg || inputs.openedFromSystemMsg);
    bar->setCommentsState(article.cmtnum);
    bar->setGoodState(article.remark == "good");
    if (inputs.openedFromMyMsg || inputs.openedFromSystemMsg) {
        bar->collectButton->setEnabled(false);
        bar->goodButton->setEnabled(false);
    }
}

void NewsDetailViewController::commentWithOpen(bool open)
{
    // Before the article has arrived no login is asked for here. openCommentView still makes its
    // own check of the stored setting.
    if (ndUnit() && ndUnit()->cmtlogin != 0)
        login();
    else
        openComments(open);
}

void NewsDetailViewController::login()
{
    if (loggedIn())
        openComments(true);
    else
        pushLoginScreen(kResumeComment);
}

void NewsDetailViewController::pushLoginScreen(int resumeCode)
{
    // The code is stored before the login screen opens, so it is already in place when
    // succesChangeAccount asks m_loader what to resume.
    m_loader->setGotoLoginType(resumeCode);
    auto router = AppRouter::current();
    if (auto navigation = navigationController(); navigation && router)
        router->openLogin(*navigation, std::dynamic_pointer_cast<LoginViewControllerDelegate>(shared_from_this()));
}

void NewsDetailViewController::openRightSide()
{
    slideToRightDrawer();
}

// --- Favourites ---

std::string NewsDetailViewController::identity()
{
    // Worked out once and then kept in the inputs, so looking up, adding and removing all use the
    // same key.
    if (inputs.collecturl.empty())
        inputs.collecturl = detailAddress();
    return inputs.collecturl;
}

bool NewsDetailViewController::isCollectOrNot()
{
    // A logged-out reader has no favourites here, whatever the stored list holds.
    if (!loggedIn()) {
        iscollect = false;
        return false;
    }
    const auto list = MyCollectUnit::getAllCollect();
    if (auto found = Favourites::find(list, identity())) {
        iscollect = true;
        collectColorIndex = found->colorindex;
        return true;
    }
    auto tabs = tabBarController();
    // A new favourite takes its colour from the selected tab, or from index 0 without a tab bar.
    // It is set even though nothing was found, so that addCollect has it ready.
    collectColorIndex = Favourites::colourIndexForTab(tabs ? static_cast<int>(tabs->selectedIndex()) : 0);
    iscollect = false;
    return false;
}

void NewsDetailViewController::collect()
{
    bool collected = !isCollectOrNot();
    if (collected)
        addCollect();
    else
        deleteCollect();
    if (!m_gallery->showCollected(collected))
        if (auto bar = noteToolBar())
            bar->setCollectedState(collected);
    if (commentPage)
        commentPage->resetCommentState(collected);
}

void NewsDetailViewController::addCollect()
{
    if (!loggedIn()) {
        pushLoginScreen(kResumeFavourite);
        return;
    }
    // This copy keeps the article alive while articleRecord reads it through a raw pointer.
    auto article = ndUnit();
    if (!article)
        return;
    auto record = Favourites::articleRecord({ .collecturl = identity(), .article = article.get(), .item = inputs.newsunit.get(),
                                                .strId = inputs.strId, .collectColorIndex = collectColorIndex,
                                                .showPaper = inputs.showPaper, .newsStyle = inputs.newsStyle,
                                                .paperTime = inputs.paperTime, .paperbanci = inputs.paperbanci },
        inputs.collectUnit);
    MyCollectUnit::changeCollectArray([&](Favourites::List& list) { Favourites::add(list, record); });
    iscollect = true;
    noticeOnTopWindow("收藏成功");
}

void NewsDetailViewController::deleteCollect()
{
    // An article opened from a favourite is removed by that record's own address, since one worked
    // out from the article could differ and match nothing. Storing it in the inputs makes later
    // lookups use it too.
    if (inputs.collectUnit)
        inputs.collecturl = inputs.collectUnit->collectUrl;
    const std::string key = identity();
    MyCollectUnit::changeCollectArray([&](Favourites::List& list) { Favourites::remove(list, key); });
    iscollect = false;
    noticeOnTopWindow("取消收藏");
}

// --- Sharing ---

namespace {

// A favourite the article was opened from, when it carries its own address.
const MyCollectUnit* sourceFavourite(const std::shared_ptr<MyCollectUnit>& unit)
{
    // The pointer is borrowed from the unit, so it is good only as long as the shared pointer
    // passed in keeps that unit alive.
    return unit && !unit->collectUrl.empty() ? unit.get() : nullptr;
}

// The reply sent the article's summary as a null (the record holds it as an empty text).
bool abstractIsNull(const std::string& reply)
{
    // Parsing is told not to throw. Malformed text gives a value that is no object, and the answer
    // is then false, as it is for a missing description. Only an explicit null, as in
    // {"variable":{"description":null}}, gives true.
    auto parsed = nlohmann::json::parse(reply, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("variable") || !parsed["variable"].is_object())
        return false;
    const auto& article = parsed["variable"];
    return article.contains("description") && article["description"].is_null();
}

// The share picture's address: the favourite's, else the list item's.
std::optional<std::string> pictureSource(const std::shared_ptr<MyCollectUnit>& collectUnit, const std::shared_ptr<NewsUnit>& item)
{
    // The favourite's picture is taken even if empty, without falling back to the list item. No
    // value at all means there was neither.
    if (auto favourite = sourceFavourite(collectUnit))
        return favourite->picurl;
    if (item)
        return item->thumbImgaeUrl;
    return std::nullopt;
}

}

std::string NewsDetailViewController::shareImgUrl() const
{
    return ArticleShare::pictureFor(pictureSource(inputs.collectUnit, inputs.newsunit), ApiConfig::server());
}

std::string NewsDetailViewController::shareQQZoneImgUrl() const
{
    return ArticleShare::pictureFor(pictureSource(inputs.collectUnit, inputs.newsunit), ApiConfig::server(), true);
}

void NewsDetailViewController::share()
{
    auto article = ndUnit();
    if (!article)
        return;
    ArticleShare::Inputs in;
    // Title and address come from the same source, so a favourite's title is never paired with the
    // article's own address.
    if (auto favourite = sourceFavourite(inputs.collectUnit)) {
        in.title = favourite->title;
        in.url = favourite->shareUrl;
    } else {
        in.title = article->title;
        in.url = article->url;
    }
    // After a null summary the field keeps its initial state and is not set from the article's
    // empty text. Without a request to look at, the article's text is used.
    if (!m_loader->request() || !abstractIsNull(m_loader->request()->json))
        in.abstract = article->abstract;
    in.picture = shareImgUrl();
    in.qzonePicture = shareQQZoneImgUrl();
    services::ShareContent content = ArticleShare::build(in, description);

    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The share sheet may finish after the screen has closed, so its callbacks look the screen up
    // again and skip the screen's part if it is gone.
    auto self = [weak] { return std::static_pointer_cast<NewsDetailViewController>(weak.lock()); };
    services::ShareClient::SheetItem copyLink { "复制链接", "copylink", [self] {
                                                   if (auto screen = self())
                                                       screen->copyLinkAction();
                                               } };
    services::ShareClient::shared().showShareActionSheet(std::move(content), ArticleShare::sheetPlatforms(), { copyLink },
        [self](const services::ShareResult& result) {
            // A cancelled or failed share ends without a notice and is not reported to the server.
            if (result.state != services::ShareState::Success)
                return;
            if (auto screen = self())
                screen->shareFeedbackAction(ArticleShare::rewardName(result.platform));
            noticeOnTopWindow("分享成功");
        });
}

void NewsDetailViewController::copyLinkAction()
{
    if (auto article = ndUnit())
        ui::Pasteboard::general().setString(article->url);
    noticeOnTopWindow("复制成功");
}

void NewsDetailViewController::shareFeedbackAction(const std::string& shareType)
{
    // Held in a member so that the request lives on after this method returns. Another share puts
    // a new request in its place.
    shareFeedbackRequest = std::make_shared<MTRequest>();
    shareFeedbackRequest->method = "POST";
    shareFeedbackRequest->replyLimit = ApiConfig::maxActionReplyBytes;
    shareFeedbackRequest->URL = ApiConfig::server() + "/kavu/user.php";
    shareFeedbackRequest->paramsFromDictionary(
        { { "m", "integral" }, { "act", "share" }, { "share_type", shareType }, { "func", inputs.funcString } });
    // The reply changes nothing; a failure tells the reader.
    shareFeedbackRequest->setReplyHandlers<ui::ViewController>(shared_from_this(),
        [](ui::ViewController&, const std::string&) { },
        [](ui::ViewController& screen, int) { ui::Notice::showText(screen.view(), "连接失败，请检查网络"); });
    shareFeedbackRequest->sendAsynchRequest();
}
