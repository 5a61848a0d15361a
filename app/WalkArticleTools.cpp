// The walk's steps through the article's bottom bar: the bar on the demo video article, a
// favourite added, the share sheet answered as a reader would, the video played in its row and
// full screen, and a picture opened in the gallery and zoomed back onto its place.
#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/LoginedController.h"
#include "Model/Request/MTRequest.h"
#include "News/Detail/Favourites.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/VideoCell.h"
#include "Shell/Base/MLNavigationController.h"
#include "Views/MPMediaPlayerView.h"
#include "Views/PlayerToolBarState.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/services/ShareClient.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"


namespace walkpart {

// Finger scrolls and row taps that keep clear of the bars over a scroll view (WalkArticle.cpp).

namespace {

// The demo article with a video.
constexpr const char* kVideoArticle = "1032";
// WeChat friends, as the reader picks it in the sheet.
constexpr int kPickedPlatform = services::ShareTypeWeixiSession;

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
    r.tapAwayPinGuide();
    auto bar = screen ? screen->noteToolBar() : nullptr;
    if (!bar || bar->state != 1) {
        step.shown = "no bar shown";
        return Result::Failed;
    }
    step.shown = base::Text::format("bar at y %.0f, %s comments, share %s", bar->frame().minY(),
        bar->commentNumLabel->text().c_str(), bar->shareButton->isEnabled() ? "on" : "off");
    return Result::Passed;
}

namespace {

// Whether the article is among the stored favourites, whoever kept it.
bool keptAsFavourite(const NewsDetailViewController& screen)
{
    return bool(Favourites::find(MyCollectUnit::getAllCollect(), screen.inputs.collecturl.empty() ? screen.detailAddress() : screen.inputs.collecturl));
}

// Waits until no notice stands on the window, so that the next one read is the next step's.
void waitForNoticeGone(WalkReader& r)
{
    r.waitFor([] {
        auto window = ui::Application::shared().topWindow();
        auto notice = window ? ui::Notice::noticeOn(*window) : nullptr;
        return !notice || !notice->isShowing();
    });
}

// The video player's tool bar shown, with a tap on the video when it has hidden itself.
bool showPlayerBar(WalkReader& r, MPMediaPlayerView& player)
{
    using Bar = PlayerToolBarState;
    r.waitFor([&player] { return player.toolBarStatus() == Bar::Shown || player.toolBarStatus() == Bar::Hidden; });
    if (player.toolBarStatus() == Bar::Hidden)
        r.tap(player);
    return r.waitFor([&player] { return player.toolBarStatus() == Bar::Shown; });
}

}

Result favouriteAdded(WalkReader& r, Step& step)
{
    auto screen = toolsArticle(r);
    auto bar = screen ? screen->noteToolBar() : nullptr;
    if (!bar) {
        step.shown = "no article";
        return Result::Failed;
    }
    // Favourites are a logged-in reader's: a reader who is not logged in is shown the login
    // screen by the tap, and the favourite follows the login.
    const bool keptBefore = keptAsFavourite(*screen);
    const bool wasLoggedIn = LoginedController::shareInstance().hasLogined();
    std::string done;
    if (!wasLoggedIn) {
        r.tap(*bar->collectButton);
        if (!logInWhenAsked(r, step, false, "for the favourite"))
            return Result::Failed;
        done = "logged in, ";
    }
    // A favourite kept on an earlier run: a tap takes it away first, so that the next one keeps it.
    if (keptBefore) {
        waitForNoticeGone(r);
        r.tap(*bar->collectButton);
        if (keptAsFavourite(*screen)) {
            step.shown = "a tap did not take the earlier favourite away";
            return Result::Failed;
        }
        done += "taken away, ";
    }
    if (wasLoggedIn || keptBefore) {
        waitForNoticeGone(r);
        r.tap(*bar->collectButton);
    }
    const auto stored = MyCollectUnit::getAllCollect();
    if (stored.empty() || stored[0]->collectUrl != screen->inputs.collecturl) {
        step.shown = done + "the article is not the first favourite";
        return Result::Failed;
    }
    step.facts.flags["logged in before"] = wasLoggedIn;
    step.facts.flags["kept before"] = keptBefore;
    step.shown = base::Text::format("%s%s first of %zu favourites, %s", done.c_str(), stored[0]->title.c_str(), stored.size(),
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
    waitForNoticeGone(r);
    return openShareSheet(r, step, [&] { r.tap(*screen->noteToolBar()->shareButton); }) ? Result::Passed : Result::Failed;
}

// The platform tapped in the sheet: the share answers, and the reward is asked.
Result shared(WalkReader& r, Step& step)
{
    auto screen = toolsArticle(r);
    const auto picked = services::ShareSheet::platformEntry(kPickedPlatform).title;
    const auto sheet = screen ? tapInShareSheet(r, step, picked) : std::nullopt;
    if (!sheet)
        return Result::Failed;
    bool rewarded = r.waitFor([screen] {
        auto window = ui::Application::shared().topWindow();
        auto notice = window ? ui::Notice::noticeOn(*window) : nullptr;
        return notice && notice->text() == "分享成功" && screen->shareFeedbackRequest;
    });
    if (!rewarded) {
        step.shown = "no reward asked";
        return Result::Failed;
    }
    step.shown = base::Text::format("%zu platforms and %s, shared to %s, reward %s", sheet->sheetPlatforms.size(),
        sheet->sheetItems.empty() ? "nothing" : sheet->sheetItems[0].title.c_str(), picked.c_str(),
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
    // The video row scrolled up by finger to the top, and its play mark tapped.
    auto& table = *screen->tableview;
    if (!r.scrollTo(table, { 0, table.rectForRowAtIndexPath({ 2, 1 }).minY() })) {
        step.shown = "the video row did not scroll into view";
        return Result::Failed;
    }
    auto row = std::dynamic_pointer_cast<VideoCell>(table.cellForRowAtIndexPath({ 2, 1 }));
    if (!row) {
        step.shown = "no video row on screen";
        return Result::Failed;
    }
    r.tap(*row->playbutton);
    bool playing = r.waitFor([screen] {
        return screen->mPlayView && screen->mPlayView->mPlayer && screen->mPlayView->toolBarStatus() != 0;
    });
    r.settle();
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
    auto player = screen ? screen->mPlayView : nullptr;
    if (!player) {
        step.shown = "no player";
        return Result::Failed;
    }
    if (player->superview() == screen->view()) {
        step.shown = "full screen already";
        return Result::Failed;
    }
    // The full-screen button on the player's tool bar.
    if (!showPlayerBar(r, *player)) {
        step.shown = "the player's tool bar did not show";
        return Result::Failed;
    }
    r.tap(*player->modelButton);
    r.waitFor("the player in full screen", [&] { return player->superview() == screen->view() && ui::Application::shared().isStatusBarHidden(); });
    r.settle();
    const bool full = player->superview() == screen->view() && ui::Application::shared().isStatusBarHidden();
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
    // The video leaves full screen by its button and is paused by its play button.
    if (auto player = screen->mPlayView) {
        if (player->superview() == screen->view()) {
            if (!showPlayerBar(r, *player)) {
                step.shown = "the player's tool bar did not show";
                return Result::Failed;
            }
            r.tap(*player->modelButton);
            r.waitFor("the player out of full screen", [&] { return player->superview() != screen->view(); });
            r.settle();
        }
        if (player->superview() && player->playButton->isOn()) {
            if (!showPlayerBar(r, *player)) {
                step.shown = "the player's tool bar did not show";
                return Result::Failed;
            }
            r.tap(*player->playButton);
        }
        if (player->superview() == screen->view() || (player->superview() && player->playButton->isOn())) {
            step.shown = "the video is still full screen or playing";
            return Result::Failed;
        }
    }
    // Picture 0 of the body scrolled by finger to the middle of the page, and tapped.
    auto picture = screen->bodyPicture(0);
    if (!picture) {
        step.shown = "no body picture";
        return Result::Failed;
    }
    auto& table = *screen->tableview;
    const ui::Rect place = table.convertRectFrom(picture->bounds(), picture.get());
    if (!r.scrollTo(table, { 0, place.midY() - table.bounds().height() / 2 })) {
        step.shown = "the picture did not scroll into view";
        return Result::Failed;
    }
    r.tap(*picture);
    auto navigation = r.homeNavigation();
    bool opened = r.waitFor([navigation] {
        return std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(navigation->viewControllers().back()) != nullptr;
    });
    if (!opened) {
        step.shown = "the tap on the picture opened no gallery";
        return Result::Failed;
    }
    auto gallery = std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(navigation->viewControllers().back());
    r.settle();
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
    // The close mark at the left of the gallery's bottom bar.
    const auto closeMark = ui::Image::named("关闭白_x");
    auto close = walkviews::findView<ui::Button>(gallery->view(), [&closeMark](ui::Button& button) {
        return button.backgroundImage() == closeMark;
    });
    if (!close) {
        step.shown = "no close button in the gallery";
        return Result::Failed;
    }
    r.tap(*close);
    auto screen = toolsArticle(r);
    bool back = r.waitFor([navigation, screen] { return navigation->viewControllers().back() == screen; });
    r.settle();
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
            { "shared", shared },
            { "video inline", videoInline },
            { "video full screen", videoFullScreen },
            { "picture in gallery", pictureInGallery },
            { "gallery zoomed back", galleryZoomedBack },
        },
    };
    return part;
}
}
