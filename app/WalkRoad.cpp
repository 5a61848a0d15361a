// The reader's main road after the home's first list: a swipe to the local channel, its first
// news row opened, the article's pictures in the gallery, a favourite (after a login), a comment
// posted on its comment page, back by drag; the local channel's area head, another city chosen in
// the picker and the lists reloaded for it; the left drawer with its settings panel and about
// page, its news search and a result, a web page from that article's link; the right drawer with
// night mode switched on and off; back home.
//
// With the server out of reach each step shows what the app shows from its stored copies, or its
// error view, and the road goes on.
#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Account/LoginViewController.h"
#include "Model/Entity/AreaInfoEntity.h"
#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpNewsComment.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/HttpNewsList.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/ArticleLoader.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/DetailTextView.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/NoteToolBar.h"
#include "News/Detail/WriteCommentView.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/HomeViewController.h"
#include "News/Lists/ItemlistViewController.h"
#include "Shell/AppState.h"
#include "Shell/ChooseLocationViewController.h"
#include "Shell/Gps.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/MLNavigationController.h"
#include "Shell/RightDrawerViewController.h"
#include "Shell/SidraController.h"
#include "Shell/SystemSettingsView.h"
#include "Shell/UpdateManager.h"
#include "Views/PercentActivityView.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "Views/WaitSingleError.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

using walkviews::findView;
using walkviews::firstLink;
using walkviews::homeOf;
using walkviews::kSlide;
using walkviews::topAs;

// The reader the walk logs in as (the demo server's).
constexpr const char* kReaderPhone = "13900000001";
constexpr const char* kReaderPassword = "demo1234";
// What the reader searches for.
constexpr const char* kSearchWords = "图书馆";
// How many characters of the body an article step shows.
constexpr size_t kBodyWords = 12;
// Where the body-font slider is moved to.
constexpr double kSliderPosition = 75;

// The middle of a table row in window coordinates.
ui::Point rowMiddle(ui::TableView& table, ui::IndexPath path)
{
    const ui::Rect row = table.convertRectTo(table.rectForRowAtIndexPath(path), nullptr);
    return { row.midX(), row.midY() };
}

// The first row of a list that shows a news item: its index path in the list layout.
std::optional<ui::IndexPath> firstNewsRow(HomeTableViewController& list)
{
    for (size_t i = 0; i < list.listArray.size(); ++i) {
        auto* item = std::get_if<std::shared_ptr<NewsUnit>>(&list.listArray[i]);
        if (item && *item && (*item)->func == "news" && !(*item)->isNav)
            return ui::IndexPath { 1, int(i) };
    }
    return std::nullopt;
}

// The area the local channel's head shows: the county, or the city without one.
std::string areaShown()
{
    const auto& state = AppState::shared();
    return state.county.empty() ? state.city : state.county;
}

// The local channel's area head on the list's table: the view holding the "更多地区 点此切换"
// label; its button shows the area.
constexpr const char* kAreaHeadText = "更多地区 点此切换";

std::shared_ptr<ui::Button> areaHeadButton(HomeTableViewController& list)
{
    auto label = findView<ui::Label>(list.tableView, [](ui::Label& label) { return label.text() == kAreaHeadText; });
    auto head = label ? label->superview() : nullptr;
    if (!head)
        return nullptr;
    for (const auto& view : head->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
            return button;
    }
    return nullptr;
}

}

namespace {

struct RoadWalk {
    std::shared_ptr<NewsDetailViewController> article; // the article of the local channel
    std::shared_ptr<HomeTableViewController> searchList; // the drawer's news search
    std::shared_ptr<NewsDetailViewController> result; // the search result opened
    std::string postedComment = "泉水边的老街更有味道了，周末带家人去走走。";
    std::string areaBefore; // the local channel's area before the city changed
    std::optional<double> localRequestedAt; // when the local list last asked the server
};

Result waitForArticle(WalkReader& r, Step& step, const std::shared_ptr<NewsDetailViewController>& screen)
{
    // Done with the server's reply, or with its failure over whatever was stored.
    const bool answered = r.waitFor([screen] {
        const auto& request = screen->loader() ? screen->loader()->request() : nullptr;
        return request && (request->fromServer || request->resultCode != 0) && screen->ndUnit()
            && screen->tableview->numberOfSections() > 0;
    });
    const bool failed = !answered || screen->loader()->request()->resultCode != 0;
    if (!answered && !screen->ndUnit()) {
        step.shown = "no article";
        return Result::Failed;
    }
    r.settleAfterPush();
    r.tapAwayPinGuide();
    if (!screen->ndUnit()) {
        step.shown = "no stored copy: the error view";
        return Result::WentOn;
    }
    // The title and the body's first words, as a reader sees them.
    auto text = findView<DetailTextView>(screen->view(), [](DetailTextView& view) { return bool(view.attributedText()); });
    std::string words = text ? base::Text::trim(text->attributedText()->string()) : std::string();
    if (base::Text::length(words) > kBodyWords)
        words = base::Text::cut(words, kBodyWords) + "…";
    step.shown = screen->ndUnit()->title + (failed ? " from the stored copy" : "") + " / " + (words.empty() ? "no body text" : words);
    return failed ? Result::WentOn : Result::Passed;
}

Result listArticle(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    auto list = home ? home->page(size_t(home->topscrview->selectedIndex)) : nullptr;
    auto row = list ? firstNewsRow(*list) : std::nullopt;
    if (!row) {
        step.shown = "no news row on the selected channel";
        return Result::Failed;
    }
    auto& table = *list->tableView;
    table.scrollToRowAtIndexPath(*row, ui::TableViewScrollPosition::Middle, false);
    table.layoutIfNeeded();
    r.tap(rowMiddle(table, *row));
    auto screen = topAs<NewsDetailViewController>(navigation);
    if (!screen) {
        step.shown = "the tap opened no article";
        return Result::Failed;
    }
    r.slot<RoadWalk>() = std::make_shared<RoadWalk>();
    r.slot<RoadWalk>()->article = screen;
    Result shown = waitForArticle(r, step, screen);
    if (shown != Result::Failed && screen->ndUnit())
        step.shown = list->topForumunit->typeName + " row " + std::to_string(row->row + 1) + ": " + step.shown;
    return shown;
}

Result articlePictures(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article : nullptr;
    auto picture = screen ? screen->bodyPicture(0) : nullptr;
    if (!picture) {
        step.shown = "no body picture";
        return screen && screen->ndUnit() ? Result::Failed : Result::WentOn;
    }
    // A tap on the picture in the body.
    screen->tableview->scrollRectToVisible(screen->tableview->convertRectFrom(picture->bounds(), picture.get()), false);
    screen->weixinLargePhotoAnimation(picture);
    auto navigation = r.homeNavigation();
    std::shared_ptr<PlexoPhotoScrollViewController> gallery;
    if (!r.waitFor([&] { return bool(gallery = topAs<PlexoPhotoScrollViewController>(navigation)); })) {
        step.shown = "no gallery";
        return Result::Failed;
    }
    r.waitSeconds(1.0);
    step.shown = base::Text::format("the gallery at picture %lld of %lld", static_cast<long long>(gallery->currentIndex() + 1),
        static_cast<long long>(gallery->photoCount()));
    return Result::Passed;
}

}

bool logInOnLoginScreen(WalkReader& r, std::string& failure)
{
    auto navigation = r.homeNavigation();
    if (!r.waitFor([navigation] { return bool(topAs<LoginViewController>(navigation)); })) {
        failure = "no login screen";
        return false;
    }
    auto screen = topAs<LoginViewController>(navigation);
    // The login screen's request, as the reader fills in the demo reader's phone and password.
    struct Answer {
        bool answered = false;
    };
    auto answer = std::make_shared<Answer>();
    auto login = std::make_shared<LoginHttp>();
    login->url = ApiConfig::apiUrl("user.php?m=login");
    login->setReplyHandlers<Answer>(answer, [](Answer& a, HttpBase&) { a.answered = true; }, [](Answer& a, HttpBase&) { a.answered = true; });
    auto fields = WalkReader::requestFields();
    fields["username"] = kReaderPhone;
    fields["password"] = kReaderPassword;
    login->startAFAsynHttpFormData(fields);
    if (!r.waitFor([answer] { return answer->answered; }) || !login->data || !LoginHttp::resetActiveUser({ login->data })) {
        failure = login->errorMsg.empty() ? "the login failed" : "the login failed: " + login->errorMsg;
        navigation->popViewControllerAnimated(false);
        return false;
    }
    LoginedController::shareInstance().setLoginedState(true);
    // The login screen tells its opener, then closes itself.
    if (auto opener = screen->delegate.lock())
        opener->succesChangeAccount();
    navigation->popViewControllerAnimated(false);
    return true;
}

namespace {

Result roadFavourite(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article : nullptr;
    auto navigation = r.homeNavigation();
    if (!screen || !navigation) {
        step.shown = "no article";
        return Result::Failed;
    }
    // Out of the gallery, zoomed back onto the body.
    if (auto gallery = topAs<PlexoPhotoScrollViewController>(navigation)) {
        gallery->goback();
        r.waitFor([navigation, screen] { return navigation->topViewController() == screen; });
        r.waitSeconds(0.6);
    }
    auto bar = screen->noteToolBar();
    if (!bar || !screen->ndUnit()) {
        step.shown = "no tool bar";
        return Result::WentOn;
    }
    // A favourite already (from an earlier walk): the reader leaves it.
    if (screen->iscollect) {
        step.shown = base::Text::format("a favourite already, of %zu", MyCollectUnit::getAllCollect().size());
        return Result::Passed;
    }
    // A reader who is not logged in is asked to log in first; the favourite follows.
    std::string login;
    bar->collectButton->sendActions(ui::ControlEvent::TouchUpInside);
    if (!LoginedController::shareInstance().hasLogined()) {
        std::string failure;
        if (!logInOnLoginScreen(r, failure)) {
            step.shown = failure;
            return Result::WentOn;
        }
        login = "logged in, ";
    }
    const auto stored = MyCollectUnit::getAllCollect();
    if (stored.empty() || stored[0]->collectUrl != screen->collecturl) {
        step.shown = login + "the article is not the first favourite";
        return Result::Failed;
    }
    step.shown = base::Text::format("%sfirst of %zu favourites", login.c_str(), stored.size());
    return Result::Passed;
}

Result roadCommentPage(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article : nullptr;
    auto page = screen ? screen->commentPage : nullptr;
    if (!page) {
        step.shown = "no comment page";
        return screen && screen->ndUnit() ? Result::Failed : Result::WentOn;
    }
    // A swipe to the second page; the comment page loaded 1.0 s after the article.
    screen->scrlView->setContentOffset({ screen->scrlView->bounds().width(), 0 });
    screen->scrlView->delegate()->scrollViewDidEndDecelerating(*screen->scrlView);
    const bool answered = r.waitFor([page] {
        auto request = page->listRequest();
        return request && (!request->json.empty() || request->resultCode != 0);
    });
    r.waitSeconds(0.5);
    if (!answered || page->listRequest()->resultCode != 0) {
        step.shown = base::Text::format("no comments from the server; %zu stored", page->state.latest.size());
        return Result::WentOn;
    }
    step.shown = base::Text::format("%zu hot, %zu latest, count %lld", page->state.hot.size(), page->state.latest.size(),
        static_cast<long long>(page->state.cmtnum));
    return Result::Passed;
}

Result roadCommentPosted(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article : nullptr;
    auto page = screen ? screen->commentPage : nullptr;
    if (!page) {
        step.shown = "no comment page";
        return Result::WentOn;
    }
    // The input panel, the reader's words, "发送".
    page->commentWithOpen(true);
    auto host = page->panelHost();
    auto panel = host ? host->panel() : nullptr;
    if (!panel) {
        step.shown = "no input panel";
        return Result::Failed;
    }
    const std::string text = r.slot<RoadWalk>()->postedComment;
    panel->commentTextView()->setText(text);
    panel->textViewDidChange(*panel->commentTextView());
    r.waitSeconds(0.4);
    // An earlier step's notice goes first, so that the post's own is the one read.
    auto window = ui::Application::shared().topWindow();
    r.waitFor([window] {
        auto shown = window ? ui::Notice::noticeOn(*window) : nullptr;
        return !shown || !shown->isShowing();
    });
    const int64_t before = page->state.cmtnum;
    panel->sendComment();
    auto posted = [page, text] {
        for (const auto& comment : page->state.latest) {
            if (comment->content == text)
                return comment;
        }
        return std::shared_ptr<NewsCommentUnit>();
    };
    // The post's answer shows as a notice; a page with the comment follows 1.0 s after a success.
    std::string notice;
    r.waitFor([&] {
        auto shown = window ? ui::Notice::noticeOn(*window) : nullptr;
        if (shown && shown->isShowing())
            notice = shown->text();
        return !notice.empty();
    });
    if (!base::RunLoop::main().runUntil([&] { return page->state.cmtnum > before && posted(); }, 3.0)) {
        step.shown = "the comment is not on the page: " + (notice.empty() ? std::string("no answer") : notice);
        if (host->isOpen())
            host->close(0.25);
        return Result::WentOn;
    }
    r.waitSeconds(0.5);
    page->tableView->setContentOffset({ 0, 0 });
    step.shown = base::Text::format("\"%s\" by %s, count %lld", text.c_str(), posted()->username.c_str(),
        static_cast<long long>(page->state.cmtnum));
    return Result::Passed;
}

Result backByDrag(WalkReader& r, Step& step)
{
    auto navigation = std::dynamic_pointer_cast<MLNavigationController>(r.homeNavigation());
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->article : nullptr;
    if (!navigation || !screen || navigation->topViewController() != screen) {
        step.shown = "no article on top";
        return Result::Failed;
    }
    // Back to the article's first page, then a rightward pull from near the left edge, let go
    // past half the screen.
    screen->scrlView->setContentOffset({ 0, 0 });
    screen->scrlView->delegate()->scrollViewDidEndDecelerating(*screen->scrlView);
    r.waitSeconds(0.2);
    const ui::Point down { 30, 300 };
    {
        ui::TouchDispatcher finger(r.app()->window);
        finger.touchesBegan({ { 1, down } });
        for (double x = down.x + 10; x <= 230; x += 20)
            finger.touchesMoved({ { 1, { x, down.y } } });
        finger.touchesEnded({ { 1, { 230, down.y } } });
    }
    auto home = homeOf(navigation);
    if (!r.waitFor([&] { return navigation->topViewController() == home; })) {
        step.shown = base::Text::format("still %zu screens after the drag", navigation->viewControllers().size());
        return Result::Failed;
    }
    r.waitSeconds(kSlide);
    step.shown = "back on the home";
    return Result::Passed;
}

Result localChannel(WalkReader& r, Step& step)
{
    auto home = homeOf(r.homeNavigation());
    if (!home) {
        step.shown = "no home";
        return Result::Failed;
    }
    // The reader taps the local channel's tab.
    size_t local = home->subscribeArray().size();
    for (size_t i = 0; i < home->subscribeArray().size(); ++i) {
        if (home->subscribeArray()[i]->typeName == "本地")
            local = i;
    }
    if (local == home->subscribeArray().size()) {
        step.shown = "no local channel";
        return Result::Failed;
    }
    home->topScrollViewDidSelectedNewItem(int(local));
    r.waitSeconds(0.4);
    auto list = home->page(local);
    if (!list || !waitForPage(r, *home, local)) {
        step.shown = "no local list";
        return Result::Failed;
    }
    auto& table = *list->tableView;
    table.setContentOffset({ 0, 0 });
    table.layoutIfNeeded();
    if (!r.slot<RoadWalk>())
        r.slot<RoadWalk>() = std::make_shared<RoadWalk>();
    auto head = areaHeadButton(*list);
    if (!head) {
        step.shown = "no area head";
        return Result::Failed;
    }
    r.slot<RoadWalk>()->areaBefore = head->currentTitle();
    step.shown = base::Text::format("%s: %zu rows, the area head %s", list->topForumunit->typeName.c_str(), list->listArray.size(),
        r.slot<RoadWalk>()->areaBefore.empty() ? "without an area" : r.slot<RoadWalk>()->areaBefore.c_str());
    return list->listArray.empty() ? Result::WentOn : Result::Passed;
}

Result fontSlider(WalkReader& r, Step& step)
{
    Result shown = settingsPanel(r, step);
    if (shown != Result::Passed)
        return shown;
    auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(r.app()->drawerController->leftDrawerViewController());
    auto slider = left->settingsView ? left->settingsView->slider() : nullptr;
    if (!slider) {
        step.shown = "no font slider";
        return Result::Failed;
    }
    // The reader drags the slider's thumb, then lets go.
    const double before = slider->value();
    slider->setValue(kSliderPosition);
    slider->sendActions(ui::ControlEvent::ValueChanged);
    slider->sendActions(ui::ControlEvent::TouchUpInside);
    const int size = SystemSettingsView::detailFontForSliderValue(slider->value());
    step.shown = base::Text::format("设置: body font slider %.0f -> %.0f (%d pt)", before, slider->value(), size);
    return Result::Passed;
}

Result drawerSearch(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    auto navigation = r.homeNavigation();
    auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController());
    // Back from the about page, and the left drawer opened again.
    navigation->popToRootViewControllerAnimated(false);
    bool opened = false;
    drawer->toggleDrawerSide(ui::DrawerSide::Left, true, [&opened](bool) { opened = true; });
    r.waitFor([&] { return opened; });
    left->tableView_didSelectRowAtIndexPath(*left->tableViewRoof, { 0, LeftDrawerViewController::SearchRow });
    std::shared_ptr<ItemlistViewController> screen;
    if (!r.waitFor([&] { return drawer->openSide() == ui::DrawerSide::None && (screen = topAs<ItemlistViewController>(navigation)); })) {
        step.shown = "no search screen";
        return Result::Failed;
    }
    r.settleAfterPush();
    auto list = screen->contentNewsView;
    if (!list || !list->searchBar) {
        step.shown = "no search bar";
        return Result::Failed;
    }
    r.slot<RoadWalk>()->searchList = list;
    list->searchBar->setText(kSearchWords);
    list->searchBarSearchButtonClicked(*list->searchBar);
    if (!r.waitFor([list] { return list->getDataFinishedDidExcuted || list->waitviewrequestfail; }) || list->listArray.empty()) {
        step.shown = std::string("no results for ") + kSearchWords + (list->waitviewrequestfail ? ": the error view" : "");
        return Result::WentOn;
    }
    r.waitSeconds(0.3);
    auto* first = std::get_if<std::shared_ptr<NewsUnit>>(&list->listArray.front());
    step.shown = base::Text::format("%zu results for %s: ", list->listArray.size(), kSearchWords) + (first && *first ? (*first)->title : std::string());
    return Result::Passed;
}

Result searchResult(WalkReader& r, Step& step)
{
    auto list = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->searchList : nullptr;
    auto row = list ? firstNewsRow(*list) : std::nullopt;
    if (!row) {
        step.shown = "no result to open";
        return Result::WentOn;
    }
    auto& table = *list->tableView;
    table.layoutIfNeeded();
    r.tap(rowMiddle(table, *row));
    auto screen = topAs<NewsDetailViewController>(r.homeNavigation());
    if (!screen) {
        step.shown = "the tap opened no article";
        return Result::Failed;
    }
    r.slot<RoadWalk>()->result = screen;
    return waitForArticle(r, step, screen);
}

Result linkedWebPage(WalkReader& r, Step& step)
{
    auto screen = r.slot<RoadWalk>() ? r.slot<RoadWalk>()->result : nullptr;
    auto address = screen && screen->ndUnit() ? firstLink(screen->ndUnit()->text) : std::nullopt;
    if (!address) {
        step.shown = "no article with a link";
        return screen && screen->ndUnit() ? Result::Failed : Result::WentOn;
    }
    // The text view hands a tapped link to the article, which opens the in-app web page.
    auto text = findView<DetailTextView>(screen->view(), [](DetailTextView&) { return true; });
    if (!text) {
        step.shown = "no text view";
        return Result::Failed;
    }
    screen->textView_shouldInteractWithURL_inRange(*text, address->second, {});
    auto navigation = r.homeNavigation();
    std::shared_ptr<CustomWebViewController> page;
    if (!r.waitFor([&] { return bool(page = topAs<CustomWebViewController>(navigation)); })) {
        step.shown = "no web page";
        return Result::Failed;
    }
    // Done when the page loaded or failed to.
    r.settleAfterPush();
    r.waitFor([page] { return page->webView && !page->webView->isLoading(); });
    const bool loaded = page->webView && !page->webView->request().url.empty();
    if (!loaded || page->titleLabel->text().empty()) {
        step.shown = "the page did not load; the title stays \"" + page->titleLabel->text() + "\"";
        return Result::WentOn;
    }
    const std::string& url = page->webView->request().url;
    const size_t path = url.find('/', url.find("//") + 2);
    step.shown = "\"" + page->titleLabel->text() + "\" at " + url.substr(path, url.find('?', path) - path);
    return Result::Passed;
}

Result nightMode(WalkReader& r, Step& step, bool on)
{
    auto right = std::dynamic_pointer_cast<RightDrawerViewController>(r.app()->drawerController->rightDrawerViewController());
    if (!right) {
        step.shown = "no right drawer";
        return Result::Failed;
    }
    right->tableView_didSelectRowAtIndexPath(*right->tableview, { 0, RightDrawerViewController::NightRow });
    const std::string mode = base::UserDefaults::standard().string(RightDrawerViewController::kDayAndNightModeKey);
    auto shade = right->nightWindow() ? right->nightWindow()->viewWithTag(RightDrawerViewController::kNightOverlayTag) : nullptr;
    step.shown = base::Text::format("%s, the shade %s", mode.c_str(), shade ? "over the window" : "gone");
    return (mode == "night") == on && bool(shade) == on ? Result::Passed : Result::Failed;
}

Result backHome(WalkReader& r, Step& step)
{
    auto drawer = r.app()->drawerController;
    bool closed = false;
    drawer->closedDrawerWithFullCloseAnimation_completion(true, [&closed](bool) { closed = true; });
    r.waitFor([&] { return closed; });
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    if (!home || navigation->topViewController() != home || drawer->openSide() != ui::DrawerSide::None) {
        step.shown = "not back on the home";
        return Result::Failed;
    }
    const size_t selected = size_t(home->topscrview->selectedIndex);
    auto list = home->page(selected);
    step.shown = base::Text::format("the home: %s, %zu rows", list ? list->topForumunit->typeName.c_str() : "no list",
        list ? list->listArray.size() : 0);
    return Result::Passed;
}

Result areaPicker(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    auto list = home ? home->page(size_t(home->topscrview->selectedIndex)) : nullptr;
    auto head = list ? areaHeadButton(*list) : nullptr;
    if (!head) {
        step.shown = "no area head";
        return Result::Failed;
    }
    r.tap(head->convertRectTo(head->bounds(), nullptr).center());
    std::shared_ptr<ChooseLocationViewController> picker;
    if (!r.waitFor([&] { return bool(picker = topAs<ChooseLocationViewController>(navigation)); })) {
        step.shown = "the area head opened no picker";
        return Result::Failed;
    }
    // Done with a reply or a failure of the city request.
    const bool answered = r.waitFor([&] { return picker->model && (picker->model->findArea || picker->waitviewrequestfail); });
    r.settleAfterPush();
    if (!answered || !picker->model || picker->model->leftArray.size() < 2) {
        step.shown = "no cities to choose from: " + std::string(ChooseLocationViewController::kFailureText);
        return Result::WentOn;
    }
    // Another city than the marked one, then its first county.
    auto& model = *picker->model;
    const size_t city = model.showLeftIndex == 0 ? 1 : 0;
    picker->tableView_didSelectRowAtIndexPath(*picker->leftTable, { 0, int(city) });
    if (!r.waitFor([&] { return !model.counties().empty() || picker->waitviewrequestfail; }) || model.counties().empty()) {
        step.shown = model.leftArray[city]->name + ": no counties";
        return Result::WentOn;
    }
    picker->tableView_didSelectRowAtIndexPath(*picker->rightTable, { 0, 0 });
    r.waitSeconds(0.2);
    step.shown = base::Text::format("%zu cities; chose %s, %s", model.leftArray.size(), model.chooseCity.c_str(), model.chooseCounty.c_str());
    return Result::Passed;
}

Result cityChanged(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    auto picker = topAs<ChooseLocationViewController>(navigation);
    if (!picker || !home) {
        step.shown = "no picker";
        return Result::Failed;
    }
    const bool chosen = picker->model && !picker->model->chooseCity.empty();
    const size_t selected = size_t(home->topscrview->selectedIndex);
    auto manager = UpdateManager::sharedManager();
    const int channelRequests = manager->topForumsRequestCount();
    // "完成": the choice becomes the app's area and the picker closes; the home asks for the
    // channels and the list in view again, for the new area.
    const double committedAt = base::RunLoop::main().now();
    picker->rightbuttonClicked();
    if (!r.waitFor([&] { return navigation->topViewController() == home; })) {
        step.shown = "the picker did not close";
        return Result::Failed;
    }
    const std::string area = areaShown();
    if (!chosen) {
        step.shown = "no other area chosen; the area head " + area;
        return Result::WentOn;
    }
    // Done when the channel request has ended, and the list in view asked again after "完成" and
    // its progress strip is gone: the server's rows, or the stored ones after a failure.
    const bool answered = r.waitFor([&] {
        const auto& outcome = manager->lastTopForumsOutcome();
        auto list = home->page(selected);
        return manager->topForumsRequestCount() > channelRequests && outcome.request == manager->topForumsRequestCount() && list
            && list->latestFreshDate >= committedAt && (!list->percentActiveView || !list->percentActiveView->superview());
    });
    r.waitSeconds(kSlide);
    auto list = home->page(selected);
    auto head = list ? areaHeadButton(*list) : nullptr;
    if (!answered || !list || !head || head->currentTitle() != area) {
        step.shown = "the lists did not reload for " + area;
        return Result::Failed;
    }
    list->tableView->setContentOffset({ 0, 0 });
    std::string first;
    if (auto row = firstNewsRow(*list))
        first = std::get<std::shared_ptr<NewsUnit>>(list->listArray[size_t(row->row)])->title;
    const bool fromServer = list->getdataFromNetwork;
    const std::string before = r.slot<RoadWalk>()->areaBefore.empty() ? "without an area" : r.slot<RoadWalk>()->areaBefore;
    step.shown = base::Text::format("the area head %s -> %s; %s: ", before.c_str(), area.c_str(),
                     list->topForumunit->typeName.c_str())
        + (fromServer ? first : "the stored rows");
    // The choice is stored at once; a later location fix of the left drawer takes its place.
    const auto& defaults = base::UserDefaults::standard();
    step.shown += base::Text::format("; stored %s, %s", defaults.string(LeftDrawerViewController::kSelectedCityKey).c_str(),
        defaults.string(Gps::kCurrentSubLocationKey).c_str());
    return fromServer ? Result::Passed : Result::WentOn;
}

Result nightModeOn(WalkReader& r, Step& step)
{
    return nightMode(r, step, true);
}

Result nightModeOff(WalkReader& r, Step& step)
{
    return nightMode(r, step, false);
}

}

const WalkPart& mainPart()
{
    static const WalkPart part {
        .name = "main",
        .description = "the reader's road: a swipe to the second channel, its first row opened, the article's pictures, a favourite after a login, "
                       "a comment posted, back by drag, another city chosen, the drawers' screens, a search and a web page, night mode",
        .steps = {
            { "second channel", nextChannel },
            { "list article", listArticle },
            { "article pictures", articlePictures },
            { "favourite", roadFavourite },
            { "comment page", roadCommentPage },
            { "comment posted", roadCommentPosted },
            { "back by drag", backByDrag },
            { "local channel", localChannel },
            { "area picker", areaPicker },
            { "city changed", cityChanged },
            { "left drawer", leftDrawerMenu },
            { "font slider", fontSlider },
            { "about page", aboutPage },
            { "news search", drawerSearch },
            { "search result", searchResult },
            { "linked web page", linkedWebPage },
            { "right drawer", rightDrawerMenu },
            { "night mode on", nightModeOn },
            { "night mode off", nightModeOff },
            { "back home", backHome },
        },
        .afterLaunch = addLaunchScreenSteps,
    };
    return part;
}

}
