#include "News/Detail/NewsDetailViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/ArticleBodyColumn.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NoteToolBar.h"
#include "News/Detail/VideoCell.h"
#include "Shell/Base/AppState.h"
#include "Shell/Base/MLNavigationController.h"
#include "Views/MPMediaPlayerView.h"
#include "Views/PlexoPhotoView.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/AnimationRecorder.h"
#include "support/PlexoPhotoScrollViewControllerTestApi.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <numbers>

namespace {

struct NewsDetailViewControllerPicturesTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    std::shared_ptr<testsupport::AnimationRecorder> animations = testsupport::AnimationRecorder::installOnCurrentProcess();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<MLNavigationController> navigation
        = std::make_shared<MLNavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<NewsDetailViewController> screen = std::make_shared<NewsDetailViewController>();

    NewsDetailViewControllerPicturesTest()
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen->inputs.strId = "7";
    }

    void open(nlohmann::json variable)
    {
        navigation->pushViewController(screen, false);
        process.runUntilIdle();
        variable.update({ { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" } }, true);
        ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
        process.runUntilIdle();
    }

    // The address a gallery page was asked to load (its download).
    std::string loaded(int64_t index)
    {
        // Downloads under way fail first, so that the page asks afresh.
        while (transport.pendingCount() > 0)
            EXPECT_TRUE(transport.respond(404));
        process.runUntilIdle();
        const size_t before = transport.requests().size();
        auto page = PlexoPhotoView::initWithFrame({ 0, 0, 320, 568 });
        screen->gallery()->imageAtIndex_photoView(index, *page);
        process.runUntilIdle();
        return transport.requests().size() > before ? transport.last().url : "";
    }

    bool dragBackPan() const { return navigation->recognizer != nullptr; }

    static void signIn()
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = 42;
        user->username = "小明";
        ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
        LoginedController::shareInstance().setLoginedState(true);
    }

    // A picture group with `comments` comments, read in its gallery.
    std::shared_ptr<PlexoPhotoScrollViewController> openGroup(int comments = 4)
    {
        open({ { "cmtnum", comments }, { "picsgroup", { { { "url", "http://g/0.jpg" }, { "alt", "一" } } } } });
        return screen->gallery()->groupGallery();
    }
};

const nlohmann::json kPictures = { "http://x/0.jpg", "http://x/1.jpg", "http://x/2.jpg" };

}

TEST_F(NewsDetailViewControllerPicturesTest, PlainModeGivesTheBodyPicturesWithoutCaptions)
{
    open({ { "img", kPictures }, { "text", "一[QOIMG]二" } });
    const auto& source = *screen->gallery();
    EXPECT_FALSE(source.groupMode());
    EXPECT_EQ(screen->gallery()->numberOfPhotos(), 3);
    EXPECT_EQ(loaded(2), "http://x/2.jpg");
    EXPECT_EQ(screen->gallery()->imageDescriptionAtIndex(0), "");
    EXPECT_EQ(screen->gallery()->detailBigTitleAtIndex(0), "");
}

TEST_F(NewsDetailViewControllerPicturesTest, GroupModeGivesTheGroupsPicturesCaptionsAndTitle)
{
    open({ { "img", kPictures }, { "picsgroup", { { { "url", "http://g/0.jpg" }, { "alt", "说明" } } } } });
    EXPECT_TRUE(screen->gallery()->groupMode());
    EXPECT_EQ(screen->gallery()->numberOfPhotos(), 1);
    EXPECT_EQ(loaded(0), "http://g/0.jpg");
    EXPECT_EQ(screen->gallery()->imageDescriptionAtIndex(-1), "说明"); // below 0 is the first
    EXPECT_EQ(screen->gallery()->detailBigTitleAtIndex(0), "标题");
}

TEST_F(NewsDetailViewControllerPicturesTest, APaperPictureRowOpensTheGalleryAtItsRowWithTheRecordsAddresses)
{
    screen->inputs.showPaper = true;
    screen->inputs.funcString = "paper";
    open({ { "img", { { { "url", "http://p/0.jpg" }, { "width", 300 }, { "height", 200 } },
                        { { "url", "http://p/1.jpg" }, { "width", 300 }, { "height", 200 } } } } });
    screen->tableview->layoutIfNeeded();
    screen->tableView_didSelectRowAtIndexPath(*screen->tableview, { 1, 1 });
    process.advance(0.5);
    process.runUntilIdle();
    auto gallery = std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->currentIndex(), 1);
    EXPECT_EQ(loaded(1), "http://p/1.jpg");
    EXPECT_FALSE(navigation->canDragBack);
}

TEST_F(NewsDetailViewControllerPicturesTest, ABodyPictureZoomsIntoTheGalleryAndBackOntoItsPlace)
{
    open({ { "img", kPictures }, { "text", "一[QOIMG]二[QOIMG]三[QOIMG]" } });
    // The body lays its pictures out under their tags; a tap on the third opens the gallery.
    auto third = screen->bodyPicture(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->tag(), ArticleBodyColumn::kPictureTag + 2);
    ASSERT_FALSE(third->gestureRecognizers().empty());
    screen->body()->onPictureTap(2);
    ASSERT_FALSE(animations->entries().empty());
    EXPECT_DOUBLE_EQ(animations->entries().back().duration, 0.5);
    process.advance(0.5);
    process.runUntilIdle();
    auto gallery = std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->currentIndex(), 2);
    EXPECT_FALSE(navigation->canDragBack);

    // The way back: the full-window picture shrinks onto the third body picture's place.
    auto backdrop = std::make_shared<ui::View>(window->bounds());
    auto fake = std::make_shared<ui::ImageView>(window->bounds());
    backdrop->addSubview(fake);
    window->addSubview(backdrop);
    screen->gallery()->photoDidClicked_photoIndex_fakeImgView(*gallery, 2, fake);
    EXPECT_EQ(navigation->viewControllers().back(), screen);
    const ui::Rect place = third->convertRectTo(third->bounds(), window.get());
    EXPECT_FALSE(place.isEmpty());
    EXPECT_NE(place, screen->bodyPicture(0)->convertRectTo(screen->bodyPicture(0)->bounds(), window.get()));
    EXPECT_TRUE(navigation->canDragBack);
    EXPECT_EQ(fake->frame(), place);
    EXPECT_EQ(backdrop->alpha(), 0);
    process.advance(0.5);
    process.runUntilIdle();
    EXPECT_EQ(backdrop->superview(), nullptr);
    EXPECT_EQ(fake->superview(), nullptr);
}

TEST_F(NewsDetailViewControllerPicturesTest, APictureGroupOpensInTheGroupGalleryAndItsWayBackLeavesTheArticleAlone)
{
    open({ { "picsgroup", { { { "url", "http://g/0.jpg" }, { "alt", "一" } }, { { "url", "http://g/1.jpg" }, { "alt", "二" } } } } });
    auto gallery = std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery, screen->gallery()->groupGallery());
    EXPECT_TRUE(gallery->showGroupPic);
    EXPECT_TRUE(screen->gallery()->groupMode());
    EXPECT_EQ(gallery->photoCount(), 2);
    navigation->canDragBack = false;
    screen->gallery()->photoDidClicked_photoIndex_fakeImgView(*gallery, 0, std::make_shared<ui::ImageView>(ui::Rect {}));
    EXPECT_EQ(navigation->viewControllers().back(), gallery);
    EXPECT_FALSE(navigation->canDragBack);
}

// The stored copy is drawn while the article is itself being pushed; its gallery used to be pushed
// then and lost under the article.
TEST_F(NewsDetailViewControllerPicturesTest, AStoredPictureGroupOpensItsGalleryOnTopOfTheArticleBeingPushed)
{
    const nlohmann::json reply = { { "variable", { { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" },
                                                     { "picsgroup", { { { "url", "http://g/0.jpg" }, { "alt", "一" } } } } } } };
    ASSERT_TRUE(DataBaseOperations::shareInst().addnewDetailInfoAction_aid_content_comment("news", "7", reply.dump(), std::nullopt));
    navigation->pushViewController(screen, false);
    process.runUntilIdle();
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    auto gallery = std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery, screen->gallery()->groupGallery());
    EXPECT_EQ(gallery->view()->window(), window);
}

TEST_F(NewsDetailViewControllerPicturesTest, TheVideoPlaysInItsRowAndSwitchesToFullScreenAndBack)
{
    open({ { "video", { { "img", "http://v/still.jpg" }, { "file", "http://v/movie.mp4" } } }, { "text", "正文" } });
    ASSERT_EQ(screen->tableview->numberOfRowsInSection(2), 3);
    auto row = std::dynamic_pointer_cast<VideoCell>(screen->tableView_cellForRowAtIndexPath(*screen->tableview, { 2, 1 }));
    ASSERT_TRUE(row);

    row->playbutton->sendActions(ui::ControlEvent::TouchUpInside);
    const ui::Rect rowRect = screen->tableview->rectForRowAtIndexPath({ 2, 1 });
    const ui::Rect embedded { 10, rowRect.minY() + 10, 300, 228 };
    EXPECT_EQ(screen->videoPlayEmbeddedRect, embedded);
    // The still picture lies exactly under the player: none of it shows around the video.
    const ui::Rect poster = row->imgview->frame();
    EXPECT_EQ((ui::Rect { poster.minX(), rowRect.minY() + poster.minY(), poster.width(), poster.height() }), embedded);
    EXPECT_EQ(row->playbutton->center(), poster.center());
    auto first = screen->mPlayView;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->superview().get(), screen->tableview.get());
    EXPECT_EQ(first->frame(), embedded);

    // A second play replaces the first player at the same place.
    screen->playVideo();
    EXPECT_NE(screen->mPlayView, first);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(screen->mPlayView->frame(), embedded);

    screen->changeViewFrameAction(true);
    EXPECT_EQ(screen->mPlayView->superview().get(), screen->view().get());
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
    EXPECT_TRUE(screen->statusBarHidden);
    EXPECT_FALSE(dragBackPan());
    EXPECT_EQ(screen->mPlayView->transform(), ui::AffineTransform::makeRotation(std::numbers::pi / 2));
    EXPECT_DOUBLE_EQ(animations->lastChange(screen->mPlayView.get(), "frame")->duration, 0.3);
    process.advance(0.3);
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());

    screen->changeViewFrameAction(false);
    process.advance(0.3);
    EXPECT_EQ(screen->mPlayView->superview().get(), screen->tableview.get());
    EXPECT_EQ(screen->mPlayView->frame(), embedded);
    EXPECT_EQ(screen->mPlayView->transform(), ui::AffineTransform::identity());
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    EXPECT_TRUE(dragBackPan());
}

// The group gallery's like, its comment panel and its comment link act on the article: the like
// is sent and its answer shown on the gallery's button, the panel's text is posted and the panel
// emptied, and the comment page the link pushes, with its bar on the screen's bottom, answers a
// reply with its own panel.
TEST_F(NewsDetailViewControllerPicturesTest, TheGroupGallerysLikeCommentAndCommentLinkActOnTheArticle)
{
    // The tab container's screens are taller than the screen.
    navigation->view()->setFrame({ 0, 0, 320, 1024 });
    signIn();
    auto gallery = openGroup();
    ASSERT_TRUE(gallery);
    testsupport::PlexoPhotoScrollViewControllerTestApi inside(*gallery);

    inside.toolButtons()[4]->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_NE(transport.last().url.find("m=remark"), std::string::npos);
    EXPECT_EQ(transport.last().field("remark"), "good");
    ASSERT_TRUE(transport.respondLatest(200, R"({"status":"success"})"));
    process.runUntilIdle();
    EXPECT_EQ(inside.goodButton()->image(), ui::Image::named("grouppic_good_al"));

    gallery->showCommentViewAction();
    auto panel = gallery->popview();
    ASSERT_TRUE(panel);
    panel->commentTextView()->setText("好图片");
    panel->sendComment();
    EXPECT_EQ(transport.last().field("content"), "好图片");
    EXPECT_EQ(transport.last().field("newsid"), "7");
    ASSERT_TRUE(transport.respondLatest(200, R"({"status":"success","msg":"评论成功","comment_data_id":"c9"})"));
    process.runUntilIdle();
    EXPECT_EQ(panel->commentTextView()->text(), "");

    inside.commentLinkButton()->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1.0);
    process.runUntilIdle();
    auto page = screen->commentPage;
    ASSERT_TRUE(page);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_TRUE(page->showGroupPics);
    ASSERT_TRUE(page->noteToolBar());
    EXPECT_EQ(page->view()->window(), window);
    const auto bar = page->noteToolBar();
    EXPECT_EQ(bar->convertRectTo(bar->bounds(), window.get()).maxY(), 568);
    // The page's reload after the post brings the new count to its bar and to the gallery.
    size_t reload = transport.requests().size();
    while (reload > 0 && transport.requests()[reload - 1].url.find("m=comment&newsid=7") == std::string::npos)
        --reload;
    ASSERT_GT(reload, 0u);
    const nlohmann::json posted { { "id", "c9" }, { "username", "小明" }, { "content", "好图片" }, { "support", "0" },
        { "status", 1 }, { "is_support", 0 }, { "addtime", "2016-03-05 08:07:09" } };
    ASSERT_TRUE(transport.respondTo(reload - 1, 200, nlohmann::json { { "variable", { { "cmtnum", 5 }, { "data", { posted } } } } }.dump()));
    process.runUntilIdle();
    EXPECT_EQ(bar->commentNumLabel->text(), "5");
    EXPECT_EQ(inside.commentNumLabel()->text(), "5 评");

    auto reply = std::make_shared<NewsCommentUnit>();
    reply->sortid = "c3";
    reply->username = "老街坊";
    page->clickToCommentAction(reply);
    ASSERT_TRUE(page->panelHost());
    EXPECT_TRUE(page->panelHost()->isOpen());
    EXPECT_EQ(page->panelHost()->panel()->window(), window);
    page->sendComment("同意");
    EXPECT_EQ(transport.last().field("pre_comment"), "c3");
}

// An article that asks for a login to comment opens the gallery's own panel for a logged-in
// reader, not the article's beneath the gallery.
TEST_F(NewsDetailViewControllerPicturesTest, ALoggedInCommentFromTheGroupGalleryOpensTheGallerysPanel)
{
    signIn();
    open({ { "cmtlogin", 1 }, { "picsgroup", { { { "url", "http://g/0.jpg" }, { "alt", "一" } } } } });
    auto gallery = screen->gallery()->groupGallery();
    ASSERT_TRUE(gallery);
    screen->gallery()->doCommentAction();
    ASSERT_TRUE(gallery->popview());
    EXPECT_EQ(gallery->popview()->window(), window);
    EXPECT_FALSE(screen->panelHost() && screen->panelHost()->isOpen());
}

// The favourite button on the bar of the comment page pushed from the group gallery stores and
// removes the article's favourite, and its star follows each tap.
TEST_F(NewsDetailViewControllerPicturesTest, TheGroupCommentPagesStarFollowsEachFavouriteTap)
{
    MyCollectUnit::registerArchiveClass();
    signIn();
    auto gallery = openGroup();
    ASSERT_TRUE(gallery);
    testsupport::PlexoPhotoScrollViewControllerTestApi(*gallery).commentLinkButton()->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1.0);
    process.runUntilIdle();
    ASSERT_TRUE(screen->commentPage);
    const auto bar = screen->commentPage->noteToolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->collectButton->image(), ui::Image::named("detail_collect_no"));

    bar->collectButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(MyCollectUnit::getAllCollect().size(), 1u);
    EXPECT_EQ(bar->collectButton->image(), ui::Image::named("detail_collect_yes"));

    bar->collectButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(MyCollectUnit::getAllCollect().empty());
    EXPECT_EQ(bar->collectButton->image(), ui::Image::named("detail_collect_no"));
}

// The comment page's count after a post reaches the gallery standing for the article.
TEST_F(NewsDetailViewControllerPicturesTest, TheCommentCountReachesTheGroupGallery)
{
    auto gallery = openGroup(4);
    ASSERT_TRUE(gallery);
    testsupport::PlexoPhotoScrollViewControllerTestApi inside(*gallery);
    EXPECT_EQ(inside.commentNumLabel()->text(), "4 评");
    screen->updateCommentsNumber(5);
    EXPECT_EQ(inside.commentNumLabel()->text(), "5 评");
}

// Going off screen (another screen pushed over the article) stops the video, shows the status
// bar again and takes the pinch guide away, and leaves the drag-back to the screen that comes.
TEST_F(NewsDetailViewControllerPicturesTest, GoingOffScreenStopsTheVideoAndRestoresTheStatusBarButKeepsTheDragBack)
{
    open({ { "video", { { "img", "http://v/still.jpg" }, { "file", "http://v/movie.mp4" } } }, { "text", "正文" } });
    ASSERT_TRUE(screen->pinGuideView);
    auto guide = screen->pinGuideView;
    ASSERT_TRUE(guide->superview());
    screen->playVideo();
    auto player = screen->mPlayView;
    ASSERT_TRUE(player);
    screen->changeStatusBarAction(false);
    ASSERT_TRUE(dragBackPan());

    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    process.runUntilIdle();
    EXPECT_EQ(screen->mPlayView, nullptr);
    EXPECT_EQ(player->superview(), nullptr);
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    EXPECT_EQ(guide->superview(), nullptr);
    EXPECT_TRUE(dragBackPan());
}

// The article ends once the reader has left its group gallery: the gallery's flag goes with it,
// so the next article is shown.
TEST_F(NewsDetailViewControllerPicturesTest, TheArticlesEndClearsTheGroupGalleryFlag)
{
    ASSERT_TRUE(openGroup());
    EXPECT_TRUE(AppState::shared().inGroupPic);
    (void)navigation->popToRootViewControllerAnimated(false);
    process.runUntilIdle();
    std::weak_ptr<NewsDetailViewController> gone = screen;
    screen.reset();
    process.runUntilIdle();
    ASSERT_TRUE(gone.expired());
    EXPECT_FALSE(AppState::shared().inGroupPic);
}

// Escape in the window is the group gallery's open panel's close; the gallery and the draft stay.
TEST_F(NewsDetailViewControllerPicturesTest, EscapeClosesTheGroupGallerysOpenPanelAndKeepsItsDraft)
{
    auto gallery = openGroup();
    ASSERT_TRUE(gallery);
    gallery->showCommentViewAction();
    auto panel = gallery->popview();
    ASSERT_TRUE(panel && panel->commentTextView()->isFirstResponder());
    panel->commentTextView()->insertText("好图片");

    EXPECT_TRUE(gallery->accessibilityPerformEscape());
    EXPECT_FALSE(panel->commentTextView()->isFirstResponder());
    process.advance(1.0);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->commentTextView()->text(), "好图片");
    EXPECT_EQ(screen->navigationController()->topViewController(), gallery);
    // Closed, the group's gallery goes back as other screens do.
    EXPECT_FALSE(gallery->accessibilityPerformEscape());
}
