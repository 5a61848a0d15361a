// The walk's steps through the article's bottom bar: the bar on the demo video article, a
// favourite added, the share sheet answered as a reader would, the video played in its row and
// full screen, and a picture opened in the gallery and zoomed back onto its place.
#include "app/WalkParts.h"

#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/LoginedController.h"
#include "Model/Request/MTRequest.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/VideoCell.h"
#include "Shell/MLNavigationController.h"
#include "Views/MPMediaPlayerView.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/Text.h"
#include "platform/services/ShareClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

// The demo article with a video.
constexpr const char* kVideoArticle = "1032";
// WeChat friends, as the reader picks it in the sheet.
constexpr int kPickedPlatform = services::ShareTypeWeixiSession;

// A share client whose sheet waits for the walk to pick a platform, as the reader would.
class WalkShareClient final : public services::ShareClient {
public:
    std::vector<Request> sheets;
    std::vector<Completion> completions;

    void pick(services::ShareResult result)
    {
        deliver(std::move(completions.front()), std::move(result));
        completions.erase(completions.begin());
    }

protected:
    void send(Request request, Completion completion) override
    {
        sheets.push_back(std::move(request));
        completions.push_back(std::move(completion));
    }
};

}

struct ToolsWalk {
    std::shared_ptr<NewsDetailViewController> screen;
};

std::shared_ptr<NewsDetailViewController> toolsArticle(WalkReader& r)
{
    return r.slot<ToolsWalk>() ? r.slot<ToolsWalk>()->screen : nullptr;
}

Result articleToolBar(WalkReader& r, Step& step)
{
    Result opened = openArticle(r, step, kVideoArticle, false);
    if (opened != Result::Passed)
        return opened;
    auto navigation = r.homeNavigation();
    auto screen = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->viewControllers().back());
    r.slot<ToolsWalk>() = std::make_shared<ToolsWalk>(ToolsWalk { screen });
    // The first article shows the pinch guide over the window; the reader taps it away.
    if (screen && screen->pinGuideView)
        screen->hidePinGuideView();
    auto bar = screen ? screen->noteToolBar() : nullptr;
    if (!bar || bar->state != 1) {
        step.shown = "no bar shown";
        return Result::Failed;
    }
    step.shown = base::Text::format("bar at y %.0f, %s comments, share %s", bar->frame().minY(),
        bar->commentNumLabel->text().c_str(), bar->shareButton->isEnabled() ? "on" : "off");
    return Result::Passed;
}

Result favouriteAdded(WalkReader& r, Step& step)
{
    auto screen = toolsArticle(r);
    if (!screen) {
        step.shown = "no article";
        return Result::Failed;
    }
    // Favourites are a logged-in reader's: the walk's reader counts as logged in for this step.
    auto& login = LoginedController::shareInstance();
    const bool wasLoggedIn = login.hasLogined();
    login.setLoginedState(true);
    screen->noteToolBar()->collectButton->sendActions(ui::ControlEvent::TouchUpInside);
    const auto stored = MyCollectUnit::getAllCollect();
    login.setLoginedState(wasLoggedIn);
    if (stored.empty() || stored[0]->collectUrl != screen->collecturl) {
        step.shown = "the article is not the first favourite";
        return Result::Failed;
    }
    step.shown = base::Text::format("%s first of %zu favourites, %s", stored[0]->title.c_str(), stored.size(),
        stored[0]->type.c_str());
    return Result::Passed;
}

Result shareSheet(WalkReader& r, Step& step)
{
    auto screen = toolsArticle(r);
    if (!screen) {
        step.shown = "no article";
        return Result::Failed;
    }
    auto& context = base::ProcessContext::current();
    auto original = context.sharedService<services::ShareClient>();
    auto client = std::make_shared<WalkShareClient>();
    context.install<services::ShareClient>(client);
    screen->noteToolBar()->shareButton->sendActions(ui::ControlEvent::TouchUpInside);
    context.install<services::ShareClient>(original);
    if (client->sheets.size() != 1) {
        step.shown = "no share sheet";
        return Result::Failed;
    }
    const auto sheet = client->sheets[0];
    services::ShareResult picked;
    picked.platform = kPickedPlatform;
    picked.state = services::ShareState::Success;
    client->pick(picked);
    bool rewarded = r.waitFor([screen] {
        auto window = ui::Application::shared().topWindow();
        auto notice = window ? ui::Notice::noticeOn(*window) : nullptr;
        return notice && notice->text() == "分享成功" && screen->shareFeedbackRequest;
    });
    if (!rewarded) {
        step.shown = "no reward asked";
        return Result::Failed;
    }
    step.shown = base::Text::format("%zu platforms and %s, shared to %d, reward %s", sheet.sheetPlatforms.size(),
        sheet.sheetItems.empty() ? "nothing" : sheet.sheetItems[0].title.c_str(), kPickedPlatform,
        screen->shareFeedbackRequest->params().at("share_type").c_str());
    return Result::Passed;
}

Result videoInline(WalkReader& r, Step& step)
{
    auto screen = toolsArticle(r);
    if (!screen || screen->tableview->numberOfRowsInSection(2) != 3) {
        step.shown = "no video row";
        return Result::Failed;
    }
    screen->tableview->scrollToRowAtIndexPath({ 2, 1 }, ui::TableViewScrollPosition::Top, false);
    screen->tableview->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<VideoCell>(screen->tableview->cellForRowAtIndexPath({ 2, 1 }));
    if (!row) {
        step.shown = "no video row on screen";
        return Result::Failed;
    }
    row->playbutton->sendActions(ui::ControlEvent::TouchUpInside);
    bool playing = r.waitFor([screen] {
        return screen->mPlayView && screen->mPlayView->mPlayer && screen->mPlayView->toolBarStatus() != 0;
    });
    r.waitSeconds(1.0);
    if (!playing) {
        step.shown = "the video did not start";
        return Result::Failed;
    }
    const ui::Rect at = screen->mPlayView->frame();
    step.shown = base::Text::format("playing in the table at %.0f,%.0f %.0fx%.0f", at.minX(), at.minY(), at.width(), at.height());
    return Result::Passed;
}

Result videoFullScreen(WalkReader& r, Step& step)
{
    auto screen = toolsArticle(r);
    if (!screen || !screen->mPlayView) {
        step.shown = "no player";
        return Result::Failed;
    }
    screen->mPlayView->modelButtonAction(*screen->mPlayView->modelButton);
    r.waitSeconds(0.5);
    const bool full = screen->mPlayView->superview() == screen->view() && ui::Application::shared().isStatusBarHidden();
    step.shown = base::Text::format("full screen %s, status bar %s", full ? "on" : "off",
        ui::Application::shared().isStatusBarHidden() ? "hidden" : "shown");
    return full ? Result::Passed : Result::Failed;
}

Result pictureInGallery(WalkReader& r, Step& step)
{
    auto screen = toolsArticle(r);
    if (!screen) {
        step.shown = "no article";
        return Result::Failed;
    }
    // The video leaves full screen and stops first.
    if (screen->mPlayView) {
        if (screen->mPlayView->superview() == screen->view())
            screen->mPlayView->modelButtonAction(*screen->mPlayView->modelButton);
        r.waitSeconds(0.4);
        screen->mPlayView->stopMediaAction();
        screen->mPlayView->removeFromSuperview();
        screen->mPlayView = nullptr;
    }
    screen->tableview->setContentOffset({ 0, 0 });
    screen->tableview->layoutIfNeeded();
    // Picture 0 of the body, where the body laid it out.
    auto picture = screen->bodyPicture(0);
    if (!picture) {
        step.shown = "no body picture";
        return Result::Failed;
    }
    screen->weixinLargePhotoAnimation(picture);
    auto navigation = r.homeNavigation();
    bool opened = r.waitFor([navigation] {
        return std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(navigation->viewControllers().back()) != nullptr;
    });
    if (!opened) {
        step.shown = "no gallery";
        return Result::Failed;
    }
    auto gallery = std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(navigation->viewControllers().back());
    r.waitSeconds(1.0);
    step.shown = base::Text::format("gallery at picture %lld of %lld", static_cast<long long>(gallery->currentIndex() + 1),
        static_cast<long long>(gallery->photoCount()));
    return Result::Passed;
}

Result galleryZoomedBack(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto gallery = navigation ? std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(navigation->viewControllers().back()) : nullptr;
    if (!gallery) {
        step.shown = "no gallery";
        return Result::Failed;
    }
    gallery->goback();
    auto screen = toolsArticle(r);
    bool back = r.waitFor([navigation, screen] { return navigation->viewControllers().back() == screen; });
    r.waitSeconds(0.6);
    auto dragBack = std::dynamic_pointer_cast<MLNavigationController>(navigation);
    step.facts.flags["back on the article"] = back;
    step.facts.flags["drag-back"] = dragBack && dragBack->canDragBack;
    step.shown = base::Text::format("%s, drag-back %s", back ? "back on the article" : "still in the gallery",
        dragBack && dragBack->canDragBack ? "on" : "off");
    return back ? Result::Passed : Result::Failed;
}

const WalkPart& toolsPart()
{
    static const WalkPart part {
        .name = "tools",
        .description = "the article's bottom bar, a favourite, a share with its reward, the video inline and full screen, a body picture in the gallery and back",
        .steps = {
            { "article tool bar", articleToolBar },
            { "favourite added", favouriteAdded },
            { "share sheet", shareSheet },
            { "video inline", videoInline },
            { "video full screen", videoFullScreen },
            { "picture in gallery", pictureInGallery },
            { "gallery zoomed back", galleryZoomedBack },
        },
    };
    return part;
}
}
